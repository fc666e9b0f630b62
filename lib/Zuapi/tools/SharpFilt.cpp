// Sharpening: the centre against its four direct neighbours.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/SharpKernel.h"

int RunSharpFilt(const ToolImageView& src, ToolImageView& dst, const int*, int)
{
    return hosttools::Sharpen3x3(src, dst, false);
}
