#pragma once
// Dilation, erosion or their difference per channel over a rectangular window with
// edge-repeating samples, separable into a row pass and a column pass whose cost does not
// grow with the window, many bytes at a time where the machine allows.
#include "lib/Zuapi/tools/ToolSupport.h"

#include <cstddef>
#include <vector>

namespace hosttools {

enum class ExtremeKind {
    kMax,
    kMin,
    kSpread, // maximum minus minimum
};

class ExtremeFilter {
public:
    // One filter a thread for the maximum, minimum and outline tools, its buffers kept from
    // frame to frame so that they are not faulted in again.
    static ExtremeFilter& ForThisThread();

    void Run(const ToolImageView& src, BYTE* dst, std::ptrdiff_t dstStride, ToolWindow window, ExtremeKind kind);

private:
    // Row pass results (tightly packed rows), the padded row being reduced, and the column
    // pass's running extremes of one strip; a second set for the minimum of a spread.
    std::vector<BYTE> m_mid[2], m_line[2], m_g[2], m_h[2];
};

} // namespace hosttools
