#pragma once
// The colour chooser as QColorDialog.
#include "platform/framework/ColorChooser.h"

class CQtColorChooser : public IColorChooser {
public:
    bool Choose(COLORREF initial, COLORREF& color) override;
};
