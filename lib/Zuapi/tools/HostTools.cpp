/*
 * Keeps the constant table that ties each tool's name to its value template, default values and
 * run function. HostToolTable gives the first entry and HostToolCount the bound for indexing it.
 * The entries have static storage, so callers may keep pointers to them and must not free them.
 */
#include "lib/Zuapi/tools/HostTool.h"
#include "lib/Zuapi/tools/HostToolFns.h"

#include <iterator>

namespace {

// Names and value strings as the program's tool-backed filters send them.
const HostToolEntry kTools[] = {
    {"emboss_effect", "%d,%d,%d,%d,%c", "3,3,0,0,{128,128,128}", RunEmbossEffect},
    {"facetted_effect", "%d,%d,%d,%d", "15,15,0,0", RunFacettedEffect},
    {"graham_filt", "%d,%d,%d,%d", "7,7,0,0", RunGrahamFilt},
    {"hand_drawing", "%d,%d,%d,%d", "7,7,0,0", RunHandDrawing},
    {"heavysharp_filt", "%d,%d,%d,%d", "3,3,0,0", RunHeavySharpFilt},
    {"maximum_effect", "%d,%d,%d,%d", "7,7,0,0", RunMaximumEffect},
    {"median_filt", "%d,%d,%d,%d", "7,7,0,0", RunMedianFilt},
    {"minimum_effect", "%d,%d,%d,%d", "7,7,0,0", RunMinimumEffect},
    {"mosaic_effect", "%d,%d,%d,%d", "7,7,0,0", RunMosaicEffect},
    {"outline_filt", "%d,%d,%d,%d", "3,3,0,0", RunOutlineFilt},
    {"tornado_drawing", "%d,%d,%d,%d", "3,3,0,0", RunTornadoDrawing},
    {"sharp_filt", "%d,%d,%d,%d", "3,3,0,0", RunSharpFilt},
    {"smooth_simp", "%d,%d,%d,%d", "3,3,0,0", RunSmoothSimp},
};

} // namespace

const HostToolEntry* HostToolTable()
{
    return kTools;
}

int HostToolCount()
{
    // Taken from the array itself, so a row added to kTools is counted without another edit.
    return int(std::size(kTools));
}
