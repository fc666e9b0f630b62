#pragma once
// The shared pixel and plane routines in one include.
#include "media/ColorSpace.h"
#include "media/GaussBlur.h"
