// A settings file as the profile layer reads it: every section the text names is read,
// then a value written must read back as written.
#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "platform/win/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString file = fuzz::WriteScratch("Frel30.INI", {data, size});
    CProfile& profile = CProfile::ForFile(file);
    const CString text(reinterpret_cast<const char*>(data), size);
    // The sections the text names, and a few keys of the program's own.
    for (size_t open = text.find('['); open != CString::npos && open < 4096; open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open);
        if (close == CString::npos) break;
        const CString section = text.substr(open + 1, close - open - 1);
        for (const auto& [key, value] : profile.GetProfileSection(section)) {
            profile.GetProfileInt(section, key, 7);
            char buffer[16];
            profile.GetProfileString(section, key, "", buffer, sizeof buffer);
        }
    }
    profile.GetProfileInt("MISC", "AUTOPLAY", 1);
    // The last bytes as a value, without what no value can hold.
    CString value = text.substr(text.size() - std::min<size_t>(text.size(), 12));
    value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }),
                value.end());
    if (profile.WriteProfileString("FUZZ", "KEY", value) && profile.GetProfileString("FUZZ", "KEY", "?") != value)
        fuzz::Broken("a value written does not read back");
    return 0;
}
