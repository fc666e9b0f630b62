/*
 * Holds the plug-in's texts in one table, handed whole to the host or searched by id and language.
 * Both languages share the same ids.
 */
#include "plugin/NotePaperStrings.h"

namespace {

// The null text of the closing entry ends the search, so no entry before it may have one. Entries
// 200 to 300 spell the names of exported functions, so renaming an export means changing both
// languages here.
const ToolStringEntry kStrings[] = {
    {LANG_NEUTRAL_ID, 100, "zu_NotePaper"},
    {LANG_NEUTRAL_ID, 101, "Effects"},
    {LANG_NEUTRAL_ID, 102, "&Note Paper"},
    {LANG_NEUTRAL_ID, 103, "Note Paper effect"},
    {LANG_NEUTRAL_ID, 104, "Processing..."},
    {LANG_NEUTRAL_ID, 200, "ToolHelp"},
    {LANG_NEUTRAL_ID, 201, "ToolInit"},
    {LANG_NEUTRAL_ID, 202, "ToolTerminate"},
    {LANG_NEUTRAL_ID, 204, "ToolSetParameter"},
    {LANG_NEUTRAL_ID, 205, "ToolProcessBegin"},
    {LANG_NEUTRAL_ID, 206, "ToolPreprocessRow"},
    {LANG_NEUTRAL_ID, 208, "ToolProcessEnd"},
    {LANG_NEUTRAL_ID, 300, "NotePaperDlgProc"},
    {LANG_NEUTRAL_ID, 10000, "ib_notepap"},
    {LANG_NEUTRAL_ID, 20000, "191"},

    {LANG_RUSSIAN_ID, 100, "zu_NotePaper"},
    {LANG_RUSSIAN_ID, 101, "&Эффекты"},
    {LANG_RUSSIAN_ID, 102, "&Note Paper"},
    {LANG_RUSSIAN_ID, 103, "Note Paper effect"},
    {LANG_RUSSIAN_ID, 104, "Processing..."},
    {LANG_RUSSIAN_ID, 200, "ToolHelp"},
    {LANG_RUSSIAN_ID, 201, "ToolInit"},
    {LANG_RUSSIAN_ID, 202, "ToolTerminate"},
    {LANG_RUSSIAN_ID, 204, "ToolSetParameter"},
    {LANG_RUSSIAN_ID, 205, "ToolProcessBegin"},
    {LANG_RUSSIAN_ID, 206, "ToolPreprocessRow"},
    {LANG_RUSSIAN_ID, 208, "ToolProcessEnd"},
    {LANG_RUSSIAN_ID, 300, "NotePaperDlgProc"},
    {LANG_RUSSIAN_ID, 10000, "ib_notepap"},
    {LANG_RUSSIAN_ID, 20000, "191"},

    {0, 0, nullptr},
};

} // namespace

const ToolStringEntry* NotePaperStringTable()
{
    return kStrings;
}

const char* NotePaperString(UINT id, WORD language)
{
    const char* neutral = nullptr;
    for (const ToolStringEntry* e = kStrings; e->text; ++e) {
        if (e->id != id)
            continue;
        // An exact match wins at once, while a neutral one is only remembered because the wanted
        // language may follow. Id 101 gives "&Эффекты" for 0x419 and "Effects" for 0x409.
        if (e->language == language)
            return e->text;
        if (e->language == LANG_NEUTRAL_ID)
            neutral = e->text;
    }
    return neutral;
}
