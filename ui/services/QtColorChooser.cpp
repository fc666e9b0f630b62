#include "ui/services/QtColorChooser.h"

#include <QColorDialog>

bool CQtColorChooser::Choose(COLORREF initial, COLORREF& color)
{
    // No parent window, as the swatch opens it.
    const QColor chosen =
        QColorDialog::getColor(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)), nullptr);
    if (!chosen.isValid()) return false;
    color = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
