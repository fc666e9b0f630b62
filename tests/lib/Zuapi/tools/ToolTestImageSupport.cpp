/*
 * Builds images with 4-byte-aligned rows, fills them with repeatable patterns and passes them to a
 * tool looked up by name in the host table. View lends out the image's own buffer, so the
 * TestImage must outlive the view and its vector must not be resized meanwhile. A run writes into
 * a fresh image, and SamePixels compares results without the padding.
 */
#include "ToolTestImage.h"

#include <cstring>
#include <stdexcept>

// Rows round up to 4 bytes: 5 pixels of 3 bytes take 15, so stride is 16. stride must stay
// declared before bytes, which is sized from it. The 0xCD fill makes pixels a tool never wrote
// recognisable.
TestImage::TestImage(int w, int h, int bytesPerPixel)
    : width(w), height(h), bpp(bytesPerPixel), stride((w * bytesPerPixel + 3) & ~3),
      bytes(size_t(stride) * size_t(h), 0xCD)
{
}

ToolImageView TestImage::View()
{
    return ToolImageView{bytes.data(), width, height, stride, bpp};
}

bool TestImage::SamePixels(const TestImage& other) const
{
    if (width != other.width || height != other.height || bpp != other.bpp)
        return false;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(At(0, y), other.At(0, y), size_t(width) * size_t(bpp)) != 0)
            return false;
    return true;
}

TestImage CheckerOverGradient(int w, int h, int bpp)
{
    TestImage img(w, h, bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ramp stays below 160, so with three channels the sum peaks at 159 + 80 + 14 =
            // 253 and does not wrap in a byte.
            const int ramp = (x + y) * 160 / (w + h);
            const int check = ((x / 4 + y / 4) & 1) ? 80 : 0;
            for (int c = 0; c < bpp; ++c)
                img.At(x, y)[c] = BYTE(ramp + check + c * 7);
        }
    return img;
}

TestImage RandomImage(int w, int h, int bpp, uint32_t seed, int levels)
{
    TestImage img(w, h, bpp);
    uint32_t s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * bpp; ++x) {
            s = s * 1664525u + 1013904223u;
            // The low bits of such a generator repeat quickly, so the top byte is taken. With 4
            // levels the factor is 255 / 3 = 85, giving 0, 85, 170 and 255.
            img.At(0, y)[x] = BYTE((s >> 24) % uint32_t(levels) * (255 / std::max(1, levels - 1)));
        }
    return img;
}

const HostToolEntry* FindHostTool(const std::string& name)
{
    for (int i = 0; i < HostToolCount(); ++i)
        if (name == HostToolTable()[i].name)
            return &HostToolTable()[i];
    return nullptr;
}

std::vector<int> ParseValueString(const std::string& text)
{
    std::vector<int> out;
    size_t i = 0;
    auto number = [&]() {
        int v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            v = v * 10 + (text[i++] - '0');
        return v;
    };
    while (i < text.size()) {
        if (text[i] == '{') {
            ++i;
            int rgb[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                rgb[k] = number();
                if (i < text.size() && text[i] == ',')
                    ++i;
            }
            ++i; // '}'
            // A group adds one value, not three: {1,2,3} gives 1 + 512 + 196608 = 197121.
            out.push_back(rgb[0] + rgb[1] * 256 + rgb[2] * 65536);
        } else {
            out.push_back(number());
        }
        if (i < text.size() && text[i] == ',')
            ++i;
    }
    return out;
}

TestImage RunHostTool(const std::string& name, TestImage& src, const std::vector<int>& values, int* rc)
{
    const HostToolEntry* tool = FindHostTool(name);
    if (!tool)
        throw std::runtime_error("no tool " + name);
    TestImage dst(src.width, src.height, src.bpp);
    ToolImageView out = dst.View();
    const int result = tool->run(src.View(), out, values.data(), int(values.size()));
    if (rc)
        *rc = result;
    return dst;
}
