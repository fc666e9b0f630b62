#pragma once
// The run functions of the host's thirteen tools, one file each; HostTools.cpp lists them.
#include "lib/Zuapi/tools/HostTool.h"

#define HOST_TOOL_FN(name) int name(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount)

HOST_TOOL_FN(RunEmbossEffect);
HOST_TOOL_FN(RunFacettedEffect);
HOST_TOOL_FN(RunGrahamFilt);
HOST_TOOL_FN(RunHandDrawing);
HOST_TOOL_FN(RunHeavySharpFilt);
HOST_TOOL_FN(RunMaximumEffect);
HOST_TOOL_FN(RunMedianFilt);
HOST_TOOL_FN(RunMinimumEffect);
HOST_TOOL_FN(RunMosaicEffect);
HOST_TOOL_FN(RunOutlineFilt);
HOST_TOOL_FN(RunTornadoDrawing);
HOST_TOOL_FN(RunSharpFilt);
HOST_TOOL_FN(RunSmoothSimp);

#undef HOST_TOOL_FN
