/*
 * Splits a time in milliseconds into hours, minutes and seconds and joins the resource text of
 * each part that is shown.
 */
#include "media/TimeRemaining.h"

#include "res/Strings.h"

namespace {
CString Count(UINT singular, UINT plural, DWORD n)
{
    return FormatString(LoadString(n == 1 ? singular : plural).c_str(), int(n));
}
}

CString FormatTimeRemaining(DWORD ms)
{
    // Part seconds are dropped: 3661900 ms gives 3661 s, so h, m and s are each 1.
    const DWORD t = ms / 1000;
    const DWORD s = t % 60, m = (t / 60) % 60, h = t / 3600;
    CString text;
    if (h > 0) text += Count(133, 122, h);
    if (h > 0 || m > 0) text += Count(136, 125, m);
    if (h > 0 || m > 0 || s > 0) text += Count(139, 129, s);
    return text;
}
