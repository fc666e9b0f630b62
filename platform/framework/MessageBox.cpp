/*
 * Sends message boxes to the installed prompter, falling back to one that answers without asking.
 */
#include "platform/framework/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<IPrompter*> g_prompter{nullptr};

CStderrPrompter& DefaultPrompter()
{
    // Created on first use, so a message box works even while other static objects are being
    // built.
    static CStderrPrompter prompter;
    return prompter;
}
}

void SetPrompter(IPrompter* prompter) { g_prompter.store(prompter); }

IPrompter* GetPrompter()
{
    IPrompter* p = g_prompter.load();
    return p ? p : &DefaultPrompter();
}

int CStderrPrompter::CautiousAnswer(UINT type)
{
    // The icon bits are dropped first: MB_YESNO | MB_ICONQUESTION is 0x24, masked to 0x04, giving
    // IDNO.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

int CStderrPrompter::Prompt(const CString& text, UINT type)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    return CautiousAnswer(type);
}

int AfxMessageBox(const CString& text, UINT type) { return GetPrompter()->Prompt(text, type); }
