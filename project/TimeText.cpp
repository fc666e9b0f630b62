#include "project/TimeText.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {
// Products of a frame and a rate are taken in 64 bits; the texts are those of the
// 32-bit formulas wherever those did not overflow.
CString FormatSmpte(int64_t f, int64_t r)
{
    const int64_t w = (f * 1000 % r) / 1000;
    const int64_t s = (f * 1000 - w * 1000) / r;
    return FormatString("%lld:%02lld:%02lld:%02lld", (long long)(s / 60 / 60), (long long)(s / 60 % 60),
                        (long long)(s % 60), (long long)w);
}

CString FormatHms(int64_t f, int64_t r)
{
    const int64_t ms = f * 1000000 / r;
    const int64_t s = ms / 1000;
    const int64_t m = s / 60;
    return FormatString("%lld:%lld:%lld:%lld", (long long)(m / 60), (long long)(m % 60), (long long)(s % 60),
                        (long long)(ms % 1000));
}

// The run of decimal digits at the start of `part`; 0 when there is none. Saturates
// far above any frame so that absurd texts are refused later instead of wrapping.
int64_t LeadingNumber(const CString& part)
{
    constexpr int64_t kCap = int64_t(1) << 40;
    int64_t v = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > kCap) v = kCap;
    }
    return v;
}

// Splits "h:m:s:x" by three separators, each searched from the left in what is left
// and none at the first position of what is left.
bool SplitFour(const CString& text, int64_t out[4])
{
    CString rest = text;
    for (int i = 0; i < 3; ++i) {
        size_t p = rest.find(':');
        if (p == CString::npos || p == 0) return false;
        out[i] = LeadingNumber(rest.substr(0, p));
        rest = rest.substr(p + 1);
    }
    out[3] = LeadingNumber(rest);
    return true;
}

BOOL StoreFrame(int64_t value, int& frame)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return FALSE;
    frame = int(value);
    return TRUE;
}
}

CString FormatPosition(int frame, int units, int rate)
{
    switch (units) {
    case kUnitsSmpte:
        return rate > 0 ? FormatSmpte(frame, rate) : CString();
    case kUnitsHmsMillis:
        return rate > 0 ? FormatHms(frame, rate) : CString();
    case kUnitsFrames:
        return FormatString("%i", frame);
    case kUnitsMillis:
        return rate > 0 ? FormatString("%lld", (long long)(int64_t(frame) * 1000000 / rate)) : CString();
    default:
        return CString();
    }
}

BOOL ParsePosition(const CString& text, int units, int rate, int& frame)
{
    if (units == kUnitsFrames) return StoreFrame(LeadingNumber(text), frame);
    if (rate <= 0) return FALSE;
    int64_t p[4];
    switch (units) {
    case kUnitsSmpte:
    {
        if (!SplitFour(text, p)) return FALSE;
        const __int128 f = (((__int128(p[0]) * 60 + p[1]) * 60 + p[2]) * rate + 999) / 1000 + p[3];
        if (f > std::numeric_limits<int>::max()) return FALSE;
        return StoreFrame(int64_t(f), frame);
    }
    case kUnitsHmsMillis: {
        if (!SplitFour(text, p)) return FALSE;
        const __int128 ms = ((__int128(p[0]) * 60 + p[1]) * 60 + p[2]) * 1000 + p[3];
        const __int128 f = (ms * rate + 999999) / 1000000;
        if (f > std::numeric_limits<int>::max()) return FALSE;
        return StoreFrame(int64_t(f), frame);
    }
    case kUnitsMillis: {
        errno = 0;
        const long long t = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == ERANGE) return FALSE;
        const __int128 f = (__int128(t) * rate + 999999) / 1000000;
        if (f > std::numeric_limits<int>::max() || f < std::numeric_limits<int>::min()) return FALSE;
        return StoreFrame(int64_t(f), frame);
    }
    default:
        return FALSE;
    }
}
