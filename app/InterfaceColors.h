#pragma once
// The 13 interface colours every timeline, bin and palette window draws with:
// derived from the system window colour (the adaptive scheme) or taken from a
// scheme saved in the colour-scheme file. The application object owns one.
#include <array>
#include <functional>

#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

constexpr int kInterfaceColorCount = 13;
constexpr DWORD kColorSchemeMagic = 0x12345678;

class CInterfaceColors {
public:
    // The system window colour; by default the system's COLOR_WINDOW.
    using WindowColorSource = std::function<COLORREF()>;

    CInterfaceColors();

    // The colour of item 0..12 (another index gives black).
    COLORREF GetInterfaceColor(int index) const;
    // Reads the scheme file at `path`: 0 when it was read, 1 when it is missing,
    // lacks the magic number or is damaged (then nothing changes).
    int ReadColorScheme(const CString& path);
    // The same for "frel.cs" in the data folder.
    int ReadColorScheme();

    void SetWindowColorSource(WindowColorSource source) { m_windowColor = std::move(source); }

    BOOL m_bAdaptColors = 1;
    CString m_strSchemeName;
    std::array<COLORREF, kInterfaceColorCount> m_schemeColors{};
    CString m_strColorSchemeName;

private:
    WindowColorSource m_windowColor;
};

// The application's colours: those installed by the application, or a table of
// its own for windows that draw before or without it.
CInterfaceColors& GetInterfaceColors();
// Installs the application's table (null uninstalls); the caller keeps ownership.
void SetApplicationColors(CInterfaceColors* colors);
COLORREF GetInterfaceColor(int index);
