#pragma once
// The main window's auto-save timer (id 1309): while "AUTOSAVE"/"USE" is on, every
// "AUTOSAVE"/"MIN" minutes each open project writes its auto-save file.
#include <QObject>
#include <functional>
#include <vector>

class CProfile;
class CFrelDoc;
class QTimer;

class CAutoSaveTimer : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned kTimerId = 1309;
    // `documents`: the open projects, construction template's first.
    using DocumentSource = std::function<std::vector<CFrelDoc*>()>;

    CAutoSaveTimer(CProfile& profile, DocumentSource documents, QObject* parent = nullptr);

    // Stops the running timer, keeps the values, restarts it when on and writes both
    // keys.
    void SetAutoSave(bool on, int minutes);
    bool IsOn() const { return m_bOn; }
    int GetMinutes() const { return m_nMinutes; }
    // The running timer's id, 0 when none runs.
    unsigned GetTimerId() const;
    // The interval in use: a stored count below 1 counts as 1 minute.
    int IntervalMs() const;
    // What one tick does: every open project writes its auto-save file.
    void Tick();
    // No more ticks (the program is ending); the settings stay.
    void Stop();
    QTimer* GetTimer() const { return m_pTimer; }

private:
    void Start();

    CProfile& m_profile;
    DocumentSource m_documents;
    QTimer* m_pTimer;
    bool m_bOn;
    int m_nMinutes;
};
