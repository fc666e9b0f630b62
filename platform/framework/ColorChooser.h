#pragma once
// The system colour dialog goes through an installed chooser, so tests script it.
#include "platform/win/WinTypes.h"

class IColorChooser {
public:
    virtual ~IColorChooser() = default;
    // Offers `initial`; true with the chosen colour in `color` on OK, false on Cancel.
    virtual bool Choose(COLORREF initial, COLORREF& color) = 0;
};

// Installs the chooser used by ChooseColor (nullptr uninstalls). The caller keeps
// ownership and must outlive its installation.
void SetColorChooser(IColorChooser* chooser);
IColorChooser* GetColorChooser();

// Asks the installed chooser; false (as cancelled) with none installed.
bool ChooseColor(COLORREF initial, COLORREF& color);
