#pragma once
// Filters of the catalogue's compressors, for the filter table: one class
// identifier and one creation function per place in the catalogue.
#include <cstddef>

#include "platform/dshow/BaseFilter.h"

constexpr CLSID CompressorClsid(size_t index)
{
    return {0x5F3C2A00u + DWORD(index), 0x7D21, 0x4E0B, {0x9A, 0x41, 0x6B, 0x1E, 0x38, 0xC2, 0x55, 0x90}};
}

// The compressor at that place, or null when this build cannot make it.
CBaseFilter* CreateCompressor(size_t index);

template <size_t I>
CBaseFilter* CreateCompressorAt()
{
    return CreateCompressor(I);
}
