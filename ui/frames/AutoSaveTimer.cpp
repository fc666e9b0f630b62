/*
 * Loads the auto-save switch and interval from the profile and runs a repeating timer that has
 * each open document write its auto-save file. The document list is requested anew at each tick,
 * so no document pointers are kept between ticks.
 */
#include "ui/frames/AutoSaveTimer.h"

#include <QTimer>
#include <algorithm>

#include "platform/framework/Exception.h"
#include "platform/win/Profile.h"
#include "project/FrelDoc.h"

namespace {
constexpr char kSection[] = "AUTOSAVE";
constexpr int kMsPerMinute = 60 * 1000;
// QTimer takes an int of milliseconds: beyond this many minutes it would overflow.
constexpr int kMaxMinutes = INT32_MAX / kMsPerMinute;
}

CAutoSaveTimer::CAutoSaveTimer(CProfile& profile, DocumentSource documents, QObject* parent)
    : QObject(parent), m_profile(profile), m_documents(std::move(documents)), m_pTimer(new QTimer(this))
{
    m_bOn = m_profile.GetProfileInt(kSection, "USE", 1) != 0;
    m_nMinutes = m_profile.GetProfileInt(kSection, "MIN", 5);
    connect(m_pTimer, &QTimer::timeout, this, &CAutoSaveTimer::Tick);
    if (m_bOn) Start();
}

// Only the interval is clamped; m_nMinutes keeps the value as given. 0 minutes gives 60000 ms, and
// 40000 is cut to 35791 minutes, or 2147460000 ms, which still fits an int.
int CAutoSaveTimer::IntervalMs() const { return std::clamp(m_nMinutes, 1, kMaxMinutes) * kMsPerMinute; }

unsigned CAutoSaveTimer::GetTimerId() const { return m_pTimer->isActive() ? kTimerId : 0; }

void CAutoSaveTimer::Start() { m_pTimer->start(IntervalMs()); }

void CAutoSaveTimer::Stop() { m_pTimer->stop(); }

void CAutoSaveTimer::SetAutoSave(bool on, int minutes)
{
    m_pTimer->stop();
    m_bOn = on;
    m_nMinutes = minutes;
    if (m_bOn) Start();
    m_profile.WriteProfileInt(kSection, "USE", m_bOn ? 1 : 0);
    m_profile.WriteProfileInt(kSection, "MIN", m_nMinutes);
}

void CAutoSaveTimer::Tick()
{
    for (CFrelDoc* doc : m_documents()) {
        // A timer slot is an entry point: nothing may escape into Qt.
        try {
            doc->WriteAutoSave();
        } catch (CException* e) {
            // Framework exceptions are thrown as pointers and must be deleted. The loop then goes
            // on, so one failing document does not keep the others from being written.
            e->Delete();
        } catch (const std::exception&) {
        }
    }
}
