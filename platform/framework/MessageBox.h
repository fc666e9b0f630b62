#pragma once
// Message boxes go through an installed prompter, so that tests script the answers
// and a run without a window never decides anything silently in the affirmative.
#include <memory>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_OKCANCEL = 0x01;
constexpr UINT MB_YESNOCANCEL = 0x03;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
// The button set is the low nibble of the type; the icon the next one.
constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // Shows `text` with the buttons and icon of `type`; returns the button chosen.
    virtual int Prompt(const CString& text, UINT type) = 0;
};

// Installs the prompter used by AfxMessageBox (nullptr restores the default one).
// The caller keeps ownership and must outlive its installation.
void SetPrompter(IPrompter* prompter);
// The installed prompter, or the default one when none is installed. Never null.
IPrompter* GetPrompter();

// The default prompter: writes the text to stderr and takes the cautious answer
// (IDOK for MB_OK, IDCANCEL where there is a Cancel button, IDNO for Yes/No).
class CStderrPrompter : public IPrompter {
public:
    int Prompt(const CString& text, UINT type) override;
    // The answer taken for `type` when nobody is asked.
    static int CautiousAnswer(UINT type);
};

int AfxMessageBox(const CString& text, UINT type = MB_OK);
