#pragma once
// The colour-scheme file "frel.cs" as the colour dialog reads and writes it whole:
// the magic number, the adaptive flag, the scheme count, the colours per scheme
// (written as 13), then each scheme as a length byte, its name and its colours.
#include <array>
#include <vector>

#include "app/InterfaceColors.h"

struct ColorScheme {
    CString name;
    std::array<COLORREF, kInterfaceColorCount> colors{};
};

class CColorSchemeFile {
public:
    // Missing: no such file; Unreadable: there but not a scheme file (no magic
    // number, damaged, or not readable).
    enum class ReadResult { Read, Missing, Unreadable };
    // The longest name the length byte can carry.
    static constexpr size_t kMaxNameBytes = 255;

    // Fills `adaptive` and `schemes` only when the whole file was read.
    static ReadResult Read(const CString& path, BOOL& adaptive, std::vector<ColorScheme>& schemes);
    // The file's bytes; names longer than kMaxNameBytes are cut.
    static std::vector<BYTE> Format(BOOL adaptive, const std::vector<ColorScheme>& schemes);
    // Replaces the file at once; false when it could not be written.
    static bool Write(const CString& path, BOOL adaptive, const std::vector<ColorScheme>& schemes);
};
