// Heavy sharpening: the centre against all eight neighbours.
#include "lib/Zuapi/tools/HostToolFns.h"
#include "lib/Zuapi/tools/SharpKernel.h"

int RunHeavySharpFilt(const ToolImageView& src, ToolImageView& dst, const int*, int)
{
    return hosttools::Sharpen3x3(src, dst, true);
}
