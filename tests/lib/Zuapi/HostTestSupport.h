#pragma once
// A minimal site for host tests: nine tables of one entry that is never called.
#include "lib/Zuapi/Zuapi.h"

struct TestSite {
    ToolHostSite site{};
    ToolCallbackDesc desc[9]{};
    ToolCallback entries[1] = {nullptr};
    TestSite();
};

// A checkerboard of 8-pixel squares over a horizontal gradient.
WA* MakePattern(int kind, int width, int height);
bool SamePixels(const WA* a, const WA* b);
