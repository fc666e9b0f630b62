/*
 * Formats the value strings for the outside tools from a parameter set. Numbers are interpolated
 * at the time passed in, which CFilterTool::Process has already mapped through the curve, and are
 * limited before they are formatted.
 */
#include "effects/filters/ValueBuilders.h"

#include <algorithm>

namespace {
// The window and note-paper parameters range over 1..100; a project may hold others.
int Param(const CFilterParameters& values, size_t i, int t)
{
    // A missing parameter counts as 1, the lowest value, so a short set never reads past its end.
    if (i >= values.m_params.size()) return 1;
    return std::clamp(values.m_params[i]->ValueAt(t), 1, 100);
}

// Interpolates one channel on its own; shift 0 selects red, 8 green and 16 blue.
int ColorByte(COLORREF start, COLORREF end, int shift, int t)
{
    const int a = int((start >> shift) & 0xFF), b = int((end >> shift) & 0xFF);
    return std::clamp(InterpolateValue(a, b, t), 0, 255);
}
}

CString BuildWindowValues(const CFilterParameters& values, int t)
{
    // A parameter of 1 gives a window of 3, and 100 gives 201.
    return FormatString("%d,%d,%d,%d", 2 * Param(values, 0, t) + 1, 2 * Param(values, 1, t) + 1, 0, 0);
}

CString BuildSharpeningValues(const CFilterParameters&, int)
{
    return FormatString("%d,%d,%d,%d", 3, 3, 0, 0);
}

CString BuildEmbossValues(const CFilterParameters& values, int t)
{
    const int angle = InterpolateValue(values.m_nAngleStart, values.m_nAngleEnd, t);
    return FormatString("%d,%d,%d,%d,", 3, 3, 0, angle) +
           FormatString("{%i,%i,%i}", ColorByte(values.m_crStart, values.m_crEnd, 0, t),
                        ColorByte(values.m_crStart, values.m_crEnd, 8, t),
                        ColorByte(values.m_crStart, values.m_crEnd, 16, t));
}

CString BuildNotePaperValues(const CFilterParameters& values, int t)
{
    const int contrast = Param(values, 0, t), relief = Param(values, 1, t), grain = Param(values, 2, t);
    // Each 1..100 value is scaled linearly with truncation: 50 for all three gives 2 + 1470 / 99 =
    // 16, 784 / 99 = 7 and 1568 / 99 = 15.
    return FormatString("%d,%d,%d", 2 + (30 * contrast - 30) / 99, (16 * relief - 16) / 99, (32 * grain - 32) / 99);
}
