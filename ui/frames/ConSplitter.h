#pragma once
// The construction window's splitter: the video strips above, the sound strips
// below; the sound row can be collapsed to its scroll bar and its bar then stays put.
#include <QSplitter>

class CConSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit CConSplitter(QWidget* parent = nullptr);

    // Hiding keeps row 1's height for the next showing.
    void ShowSoundRow(bool show);
    bool IsSoundRowShown() const { return m_bSoundRowShown; }
    int GetSavedSoundHeight() const { return m_nSavedHeight; }
    // What the collapsed sound row keeps: a horizontal scroll bar and one pixel.
    int CollapsedHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Collapse();
    void Expand();
    void SetRows(int video, int videoMin, int sound, int soundMin);

    bool m_bSoundRowShown = true;
    int m_nSavedHeight = 0;
};
