/*
 * Locates the help files beside the host program and settles the resource language, from a forced
 * setting or else the locale.
 */
#include "plugin/NotePaperHelp.h"

#include <cstdlib>

#include "platform/win/Folders.h"
#include "platform/win/Profile.h"

namespace {

bool HostHelpPath(QVPTOOL tool, const char* file, CString& path)
{
    if (!QvGetMainWnd(tool))
        return false;
    path = GetProgramFolder() + file; // the folder ends in '/'
    return true;
}

// The system's language from the locale: Russian or the neutral one.
WORD SystemLanguage()
{
    // The first non-empty variable decides: "ru_RU.UTF-8" gives 0x419, while "C" or nothing set
    // gives 0x409.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return (v[0] == 'r' && v[1] == 'u') ? WORD(0x419) : WORD(0x409);
    }
    return 0x409;
}

} // namespace

bool GetContextHelpPath(CString& path, QVPTOOL tool)
{
    return HostHelpPath(tool, "Qvcnt.HLP", path);
}

bool GetManualHelpPath(QVPTOOL tool, CString& path)
{
    return HostHelpPath(tool, "KELO.HLP", path);
}

WORD ResourceLanguageFrom(int language, int subLanguage, WORD systemLanguage)
{
    // Cutting to 16 bits makes -1 count as not set, like 0xFFFF.
    const WORD lang = WORD(language), sub = WORD(subLanguage);
    if (lang == 0xFFFF && sub == 0xFFFF)
        return systemLanguage;
    // A forced sub-language without a language forces the neutral one.
    if (lang == 0xFFFF)
        return 0;
    if (sub == 0xFFFF)
        return lang;
    // The sub-language sits above the ten bits of the language: 0x19 with sub-language 1 gives
    // 0x419.
    return WORD(lang | ((sub & 0xFF) << 10));
}

WORD GetResourceLanguage()
{
    // Initialised on the first call, so later edits of the INI file have no effect in this
    // process.
    static const WORD language = [] {
        CProfile& ini = CProfile::ForFile(GetProgramFolder() + "ZULANGSP.INI");
        return ResourceLanguageFrom(ini.GetProfileInt("FORCELANGUAGE", "LANGUAGE", 0xFFFF),
            ini.GetProfileInt("FORCELANGUAGE", "SUBLANGUAGE", 0xFFFF), SystemLanguage());
    }();
    return language;
}

bool ShowToolHelp(void*, const CString&, UINT, const void*)
{
    return false;
}
