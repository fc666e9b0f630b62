// The host's own tools: each table entry runs on a copy of the whole image, and the
// result is copied back inside the fragment.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "lib/Zuapi/HostState.h"
#include "lib/Zuapi/tools/HostTool.h"

using namespace zuapi;

namespace {

// A result buffer from the allocator of the buffers' pixels, so that a whole result can
// take the place of an image's pixels instead of being copied into them.
class ResultBlock {
public:
    ResultBlock() = default;
    ResultBlock(const ResultBlock&) = delete;
    ResultBlock& operator=(const ResultBlock&) = delete;
    ~ResultBlock() { std::free(m_data); }

    BYTE* data() const { return m_data; }
    size_t capacity() const { return m_capacity; }
    void swap(ResultBlock& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_capacity, other.m_capacity);
    }
    // `bytes` zeros, as a new buffer holds.
    void Zero(size_t bytes)
    {
        if (bytes > m_capacity) {
            std::free(m_data);
            m_capacity = 0;
            m_data = static_cast<BYTE*>(std::calloc(bytes, 1));
            if (!m_data) throw std::bad_alloc();
            m_capacity = bytes;
            return;
        }
        std::memset(m_data, 0, bytes);
    }
    // Trades this block for the image's pixels, `bytes` long.
    void TradeWith(WA* image, size_t bytes)
    {
        std::swap(m_data, image->m_pBits);
        m_capacity = bytes;
    }

private:
    BYTE* m_data = nullptr;
    size_t m_capacity = 0;
};

// The result buffer of the last tool run on this thread, kept for the next: a filter runs
// its tool for every frame, and a new frame-sized buffer would be faulted in page by page.
thread_local ResultBlock t_spareResult;

class CHostToolAdapter : public CZuTool {
public:
    explicit CHostToolAdapter(const HostToolEntry& entry) : m_entry(entry)
    {
        m_values = ParseDefaultValues(entry.valueTemplate, entry.defaultValues, &m_kinds, &m_firsts);
        m_result.swap(t_spareResult);
    }

    ~CHostToolAdapter() override
    {
        if (m_result.capacity() > t_spareResult.capacity()) m_result.swap(t_spareResult);
    }

    int GetCapsFlags(int kindIndex) override
    {
        // Grey (3) and RGB (4) buffers only: palette indexes are not brightness.
        return kindIndex == 3 || kindIndex == 4 ? QV_RUN_IN_PLACE : QV_RUN_UNSUPPORTED;
    }

    int Execute(int, int) override
    {
        if (!m_pImage) return QVERR_NO_IMAGE;
        WA* image = m_pImage;
        if (image->m_nKind != WA_KIND_GREY && image->m_nKind != WA_KIND_RGB) return QVERR_BAD_KIND;
        const size_t bytes = size_t(image->m_nRowBytes) * size_t(image->m_nHeight);
        m_result.Zero(bytes);
        const int bpp = image->m_nKind == WA_KIND_RGB ? 3 : 1;
        const ToolImageView src{image->m_pBits, image->m_nWidth, image->m_nHeight, image->m_nRowBytes, bpp};
        ToolImageView dst{m_result.data(), image->m_nWidth, image->m_nHeight, image->m_nRowBytes, bpp};
        const int r = m_entry.run(src, dst, m_values.data(), int(m_values.size()));
        if (r != 0) return r;
        CopyBackInside(image, bpp);
        return 0;
    }

protected:
    int SetOwnParameter(int number, int element, const void* value) override
    {
        if (number >= int(m_kinds.size()) || element != 0) return QVERR_BAD_PARAMETER;
        const char kind = m_kinds[size_t(number)];
        const int count = kind == 'p' ? 2 : kind == 'r' ? 4 : 1;
        std::memcpy(&m_values[size_t(m_firsts[size_t(number)])], value, sizeof(int) * size_t(count));
        return 0;
    }

    int GetOwnParameter(int number, int element, void* value) override
    {
        if (number >= int(m_kinds.size()) || element != 0) return QVERR_BAD_PARAMETER;
        const char kind = m_kinds[size_t(number)];
        const int count = kind == 'p' ? 2 : kind == 'r' ? 4 : 1;
        std::memcpy(value, &m_values[size_t(m_firsts[size_t(number)])], sizeof(int) * size_t(count));
        return 0;
    }

    int GetOwnDimension(int number) override { return number < int(m_kinds.size()) ? 1 : 0; }

private:
    void CopyBackInside(WA* image, int bpp)
    {
        const FRAGMENT* f = m_pFragment;
        FRGRECT bound{};
        if (f) GetFragmentBoundRect(f, &bound);
        const bool whole = !f || (IsFrgInverted(f) && (bound.width == 0 || bound.height == 0));
        const size_t rowBytes = size_t(image->m_nRowBytes);
        if (whole && rowBytes == size_t(image->m_nWidth) * size_t(bpp)) {
            // Rows without padding: the result's bytes are the image's new bytes, every one.
            m_result.TradeWith(image, rowBytes * size_t(image->m_nHeight));
            return;
        }
        for (int y = 0; y < image->m_nHeight; ++y) {
            BYTE* out = image->m_pBits + size_t(y) * size_t(image->m_nRowBytes);
            const BYTE* in = m_result.data() + size_t(y) * size_t(image->m_nRowBytes);
            if (whole) {
                std::memcpy(out, in, size_t(image->m_nWidth) * size_t(bpp));
                continue;
            }
            for (int x = 0; x < image->m_nWidth; ++x)
                if (FrgContains(f, x, y)) std::memcpy(out + x * bpp, in + x * bpp, size_t(bpp));
        }
    }

    const HostToolEntry& m_entry;
    std::vector<int> m_values;
    std::vector<char> m_kinds;
    std::vector<int> m_firsts;
    ResultBlock m_result;
};

CZuTool* MakeHostTool(void* context)
{
    return new (std::nothrow) CHostToolAdapter(*static_cast<const HostToolEntry*>(context));
}

// "#Insert_Tool": pastes parameter 0 (a buffer of the image's kind) at the fragment's
// position through parameter 1 (a grey mask of the same size; none pastes every pixel).
class CInsertTool : public CZuTool {
public:
    ~CInsertTool() override
    {
        ReleaseWA(m_pSource);
        ReleaseWA(m_pMaskImage);
    }

    int Execute(int, int) override
    {
        if (!m_pImage || !m_pSource) return QVERR_NO_IMAGE;
        WA* dst = m_pImage;
        const WA* src = m_pSource;
        if (src->m_nKind != dst->m_nKind) return QVERR_BAD_KIND;
        if (m_pMaskImage && m_pMaskImage->m_nKind != WA_KIND_GREY) return QVERR_BAD_KIND;
        FRGRECT at{0, 0, src->m_nWidth, src->m_nHeight};
        if (m_pFragment && !IsFrgInverted(m_pFragment)) GetFragmentBoundRect(m_pFragment, &at);
        const int w = std::min(at.width, src->m_nWidth), h = std::min(at.height, src->m_nHeight);
        const int bits = WAKindBits(src->m_nKind);
        for (int sy = 0; sy < h; ++sy) {
            const int64_t dy = int64_t(at.y) + sy;
            if (dy < 0 || dy >= dst->m_nHeight) continue;
            const BYTE* mrow = nullptr;
            if (m_pMaskImage) {
                if (sy >= m_pMaskImage->m_nHeight) continue;
                mrow = m_pMaskImage->m_pBits + size_t(sy) * size_t(m_pMaskImage->m_nRowBytes);
            }
            const BYTE* srow = src->m_pBits + size_t(sy) * size_t(src->m_nRowBytes);
            BYTE* drow = dst->m_pBits + size_t(dy) * size_t(dst->m_nRowBytes);
            for (int sx = 0; sx < w; ++sx) {
                const int64_t dx = int64_t(at.x) + sx;
                if (dx < 0 || dx >= dst->m_nWidth) continue;
                if (mrow && (sx >= m_pMaskImage->m_nWidth || mrow[sx] == 0)) continue;
                if (bits >= 8) {
                    const int bpp = bits / 8;
                    std::memcpy(drow + dx * bpp, srow + sx * bpp, size_t(bpp));
                } else {
                    WA::Copy(dst, WAPOINT{int(dx), int(dy)}, src, WAPOINT{sx, sy}, 1, 1, 0);
                }
            }
        }
        return 0;
    }

protected:
    int SetOwnParameter(int number, int element, const void* value) override
    {
        if (number > 1 || element != 0) return QVERR_BAD_PARAMETER;
        WA* wa = nullptr;
        std::memcpy(&wa, value, sizeof wa);
        WA*& slot = number == 0 ? m_pSource : m_pMaskImage;
        AddRefWA(wa);
        ReleaseWA(slot);
        slot = wa;
        return 0;
    }

    int GetOwnDimension(int number) override { return number <= 1 ? 1 : 0; }

private:
    WA* m_pSource = nullptr;
    WA* m_pMaskImage = nullptr;
};

CZuTool* MakeInsertTool(void*) { return new (std::nothrow) CInsertTool; }

} // namespace

namespace zuapi {
void RegisterBuiltInTools()
{
    static bool done = false;
    if (done) return;
    done = true;
    const HostToolEntry* table = HostToolTable();
    for (int i = 0; i < HostToolCount(); ++i)
        RegisterTool(table[i].name, MakeHostTool, const_cast<HostToolEntry*>(&table[i]), false);
    RegisterTool("#Insert_Tool", MakeInsertTool, nullptr, false);
}
} // namespace zuapi
