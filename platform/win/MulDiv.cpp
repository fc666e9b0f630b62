/*
 * Computes number * numerator / denominator through a 64-bit product, rounding halves away from
 * zero. A result of -1 can be a true quotient, a zero denominator or an overflow.
 */
#include "platform/win/MulDiv.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    int64_t product = int64_t(number) * numerator;
    // Work on magnitudes: |product| <= 2^62 and |denominator| <= 2^31, so nothing overflows.
    uint64_t p = product < 0 ? uint64_t(0) - uint64_t(product) : uint64_t(product);
    uint64_t d = denominator < 0 ? uint64_t(0) - uint64_t(int64_t(denominator)) : uint64_t(denominator);
    // Adding half the divisor rounds: 7 * 1 / 2 gives (7 + 1) / 2 = 4.
    uint64_t q = (p + d / 2) / d;
    bool negative = (product < 0) != (denominator < 0);
    if (negative) {
        if (q > uint64_t(std::numeric_limits<int>::max()) + 1) return -1;
        return int(-int64_t(q));
    }
    if (q > uint64_t(std::numeric_limits<int>::max())) return -1;
    return int(q);
}
