#pragma once
// The host's own image tools: each is one function over a source and a destination view.
// The host allocates the destination with the source's kind and size before calling.
#include "platform/win/WinTypes.h"

// Rows are bottom-up as in a bitmap; stride is the byte distance between rows.
struct ToolImageView {
    BYTE* bits;
    int width;
    int height;
    int stride;
    int bytesPerPixel; // 3 (B,G,R) or 1
};

// Returns 0 on success, else a host error code. dst has src's kind and size, already allocated.
using HostToolFn = int (*)(const ToolImageView& src, ToolImageView& dst, const int* values, int valueCount);

struct HostToolEntry {
    const char* name;
    const char* valueTemplate;
    const char* defaultValues;
    HostToolFn run;
};

const HostToolEntry* HostToolTable();
int HostToolCount();
