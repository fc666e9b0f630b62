/*
 * Drives an optional progress window while a file is read: Begin creates it, Step updates it and
 * reports cancelling, End destroys it.
 */
#include "media/FileProgress.h"

#include "platform/win/MessagePump.h"

namespace {
FileProgressWindowFactory& Factory()
{
    // Built on first use, so a factory may be installed even during static initialisation.
    static FileProgressWindowFactory factory;
    return factory;
}

CString FileNameOf(const CString& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == CString::npos ? path : path.substr(slash + 1);
}
}

void SetFileProgressWindowFactory(FileProgressWindowFactory factory) { Factory() = std::move(factory); }

CFileProgress::CFileProgress(const CString& path, BOOL cancelAllowed)
    : m_strName(FileNameOf(path)), m_bCancelAllowed(cancelAllowed)
{
}

CFileProgress::~CFileProgress() { End(); }

void CFileProgress::Begin()
{
    // A second Begin first closes the window of the one before.
    End();
    if (!Factory()) return;
    m_pWindow = Factory()();
    if (m_pWindow) m_pWindow->Create(m_strName, m_bCancelAllowed);
}

void CFileProgress::End()
{
    if (!m_pWindow) return;
    m_pWindow->Destroy();
    m_pWindow.reset();
}

BOOL CFileProgress::Step(int position, int range)
{
    if (m_pWindow) {
        m_pWindow->SetRange(0, range);
        m_pWindow->SetPos(position);
    }
    // Keeps the window responsive and lets its Cancel button be pressed.
    PumpWaitingMessages();
    // Without a window the answer is TRUE, so reading goes on.
    return m_pWindow && m_pWindow->Cancelled() ? FALSE : TRUE;
}
