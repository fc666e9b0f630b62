#pragma once
// Images and helpers shared by the host tool tests.
#include "lib/Zuapi/tools/HostTool.h"

#include <cstdint>
#include <string>
#include <vector>

struct TestImage {
    int width = 0, height = 0, bpp = 3, stride = 0;
    std::vector<BYTE> bytes;

    TestImage() = default;
    TestImage(int w, int h, int bytesPerPixel);
    ToolImageView View();
    BYTE* At(int x, int y) { return bytes.data() + size_t(y) * size_t(stride) + size_t(x) * size_t(bpp); }
    const BYTE* At(int x, int y) const { return bytes.data() + size_t(y) * size_t(stride) + size_t(x) * size_t(bpp); }
    // Only the pixel bytes, not the row padding.
    bool SamePixels(const TestImage& other) const;
};

// A checkerboard of 4-pixel squares laid over a diagonal gradient.
TestImage CheckerOverGradient(int w, int h, int bpp);
// Deterministic noise, few distinct levels when `levels` is small (so ties are common).
TestImage RandomImage(int w, int h, int bpp, uint32_t seed, int levels = 256);

const HostToolEntry* FindHostTool(const std::string& name);
// The numbers of a value string as the host passes them: a "{r,g,b}" group becomes r + g*256 + b*65536.
std::vector<int> ParseValueString(const std::string& text);
// Runs a tool into a fresh image of the source's kind and size; rc receives its result.
TestImage RunHostTool(const std::string& name, TestImage& src, const std::vector<int>& values, int* rc = nullptr);
