#pragma once
// Truncations of the clips' double-precision source arithmetic into their integer fields.
#include <climits>

#include "platform/win/WinTypes.h"

// Toward zero into the int range; what is not a number counts 0.
inline int TruncToInt(double v)
{
    if (!(v == v)) return 0;
    if (v <= double(INT_MIN)) return INT_MIN;
    if (v >= double(INT_MAX)) return INT_MAX;
    return int(v);
}

// Toward zero into a mark: 0 below, and never the unset mark 0xFFFFFFFF above.
inline DWORD TruncToMark(double v)
{
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 0xFFFFFFFEu;
    return DWORD(v);
}
