/*
 * Runs the parameter dialog as a function of one message, keeping its state in the tool's instance
 * data. Attaching a pane fills the edits from that data, and leaving an edit brings its text back,
 * limited to the field's range. Detaching forgets the pane and the window.
 */
#include "plugin/NotePaperDialog.h"

#include <algorithm>

#include "plugin/NotePaperStrings.h"

namespace {

// The neutral entry must stay first, as the lookup falls back to element 0.
const NotePaperDialogTemplate kTemplates[] = {
    {LANG_NEUTRAL_ID, "Note Paper", 136, 34,
        {{IDC_NOTEPAPER_LEVEL, "Levels :", "2..32", 2108}, {IDC_NOTEPAPER_RELIEF, "Relief :", "0..16", 2109},
            {IDC_NOTEPAPER_GRAIN, "Grain :", "0..32", 2110}}},
    {LANG_RUSSIAN_ID, "Бумага для заметок", 136, 34,
        {{IDC_NOTEPAPER_LEVEL, "&Уровней:", "2..32", 2108}, {IDC_NOTEPAPER_RELIEF, "&Рельеф:", "0..16", 2109},
            {IDC_NOTEPAPER_GRAIN, "&Зернистость:", "0..32", 2110}}},
};

// An edit's text as an unsigned number: digits, optionally surrounded by blanks, that fit.
bool ReadUnsigned(const CString& text, DWORD& value)
{
    size_t i = 0, end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    if (i == end)
        return false;
    uint64_t v = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + uint64_t(text[i] - '0');
        // Tested after each digit, so v stays below about 4.3e10 and cannot wrap in 64 bits;
        // "4294967296" is refused.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    value = DWORD(v);
    return true;
}

CString UnsignedText(DWORD v)
{
    return FormatString("%u", unsigned(v));
}

} // namespace

const NotePaperDialogTemplate& NotePaperDialogTemplateFor(WORD language)
{
    for (const NotePaperDialogTemplate& t : kTemplates)
        if (t.language == language)
            return t;
    return kTemplates[0];
}

intptr_t NotePaperDialogMessage(NotePaperData& data, IToolDialogWindow* window, UINT message, WPARAM wParam,
    LPARAM lParam, const NotePaperDialogHost& host)
{
    switch (message) {
    case TOOL_DIALOG_ATTACH: {
        // Kept because later commands and help requests need this pane's id offset again.
        data.pane = reinterpret_cast<QVPANE>(lParam);
        data.dialog = window;
        const int shift = host.idShift(host.context, data.pane);
        if (window) {
            window->SetItemText(IDC_NOTEPAPER_LEVEL + shift, UnsignedText(data.level));
            window->SetItemText(IDC_NOTEPAPER_RELIEF + shift, UnsignedText(data.relief));
            window->SetItemText(IDC_NOTEPAPER_GRAIN + shift, UnsignedText(data.grain));
        }
        return 1;
    }
    case TOOL_DIALOG_DETACH:
        data.pane = nullptr;
        data.dialog = nullptr;
        return 1;
    case WM_COMMAND: {
        const int shift = host.idShift(host.context, data.pane);
        // Control ids are offset per pane: with a shift of 100, an incoming 1102 is matched as
        // 1002.
        const int control = LoWord(wParam) - shift;
        DWORD* field = control == IDC_NOTEPAPER_LEVEL ? &data.level
            : control == IDC_NOTEPAPER_RELIEF        ? &data.relief
            : control == IDC_NOTEPAPER_GRAIN         ? &data.grain
                                                     : nullptr;
        if (!field)
            return 0;
        // Other notifications of these edits count as handled but change nothing, so half-typed
        // text is never clamped.
        if (HiWord(wParam) != EN_KILLFOCUS || !window)
            return 1;
        CString text;
        DWORD value = 0;
        if (window->GetItemText(LoWord(wParam), text) && ReadUnsigned(text, value)) {
            // Level 1 becomes 2 and level 40 becomes 32, while relief 20 becomes 16. Only level
            // has a lower bound above 0.
            if (control == IDC_NOTEPAPER_LEVEL)
                *field = std::clamp<DWORD>(value, 2, 32);
            else
                *field = std::min<DWORD>(value, control == IDC_NOTEPAPER_RELIEF ? 16 : 32);
        }
        // Written back in either case: refused text gives way to the value still held, an
        // out-of-range number to its clamped one.
        window->SetItemText(LoWord(wParam), UnsignedText(*field));
        return 1;
    }
    case WM_HELP: {
        const auto* info = reinterpret_cast<const ToolHelpInfo*>(lParam);
        if (!info || info->contextType != HELPINFO_WINDOW)
            return 0;
        const int shift = host.idShift(host.context, data.pane);
        const int control = info->controlId - shift;
        if (control != IDC_NOTEPAPER_LEVEL && control != IDC_NOTEPAPER_RELIEF && control != IDC_NOTEPAPER_GRAIN)
            return 0;
        // The ids carry the pane's shift, since that is how the controls are numbered on screen.
        const DWORD pairs[] = {DWORD(IDC_NOTEPAPER_LEVEL + shift), 2108, DWORD(IDC_NOTEPAPER_RELIEF + shift), 2109,
            DWORD(IDC_NOTEPAPER_GRAIN + shift), 2110, 0, 0};
        host.contextHelp(host.context, info->item, pairs);
        return 0;
    }
    default:
        return 0;
    }
}
