// The sound mixer: every sound clip at one frame summed into one block.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "media/SoundBlocks.h"
#include "project/FrelDoc.h"
#include "project/PaneSound.h"

namespace {
// One frame of sound is never larger than this.
constexpr int64_t kMaxFrameBytes = int64_t(16) << 20;

int16_t Sample16(const BYTE* p)
{
    // Copied byte by byte because `p` need not be aligned for a 16-bit read.
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}

// Returns the block's size in bytes; with `out` null only the size is worked out. Otherwise the
// caller owns the block and frees it with delete[]. A result of 0 leaves `*out` null.
int CFrelDoc::MixSound(int f, BYTE** out, const WAVEFORMATEX* format)
{
    if (out) *out = nullptr;
    if (!format || format->nSamplesPerSec == 0 || m_nFrameRate <= 0) return 0;
    // Refused before the size is narrowed to int and memory is asked for.
    if (MaxSoundBlockBytes(*format, m_nFrameRate) > kMaxFrameBytes) return 0;
    const int n = int(SoundBlockBytes(f, *format, m_nFrameRate));
    if (n <= 0 || !out) return std::max(n, 0);

    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size_t(n)]);
    if (!block) return 0;
    const int bits = format->wBitsPerSample;
    // Silence first: what no clip delivers stays silent.
    std::memset(block.get(), bits == 8 ? 128 : 0, size_t(n));
    // Other sample sizes are not mixed; the caller gets a zeroed block of the right length.
    if (bits != 8 && bits != 16) {
        *out = block.release();
        return n;
    }
    const size_t samples = bits == 16 ? size_t(n) / 2 : size_t(n);
    // A member, so its memory is reused from frame to frame; two mixes of one document must not
    // overlap.
    std::vector<int32_t>& sums = m_mixSums;
    bool any = false;
    for (CPane* pane : m_sound) {
        auto* clip = dynamic_cast<CPaneSound*>(pane);
        const int r = f - pane->GetStart();
        if (!clip || !clip->IsFrameValid(r)) continue;
        BYTE* delivered = nullptr;
        const DWORD reported = clip->GetAudio(r, &delivered, format, m_nFrameRate, nullptr);
        const std::unique_ptr<BYTE[]> own(delivered);
        if (!delivered) continue;
        // Cleared only when the first clip delivers, so a frame without sound costs no summing and
        // keeps the silence set above.
        if (!any) sums.assign(samples, 0);
        any = true;
        // At most the bytes the clip says it delivered, and never more than a block.
        const size_t bytes = std::min<size_t>(reported, size_t(n));
        if (bits == 8) {
            // 8-bit samples are unsigned around 128, so 200 counts as 72. Two of them sum to 144,
            // and 144 + 128 = 272 is written as 255.
            for (size_t i = 0; i < bytes; ++i) sums[i] += int32_t(delivered[i]) - 128;
        } else {
            for (size_t i = 0; i < bytes / 2; ++i) sums[i] += Sample16(delivered + 2 * i);
        }
    }
    if (any) {
        if (bits == 8) {
            for (size_t i = 0; i < samples; ++i) block[i] = BYTE(std::clamp(sums[i] + 128, 0, 255));
        } else {
            for (size_t i = 0; i < samples; ++i) {
                // Limited once, after all clips are summed: 30000 + 10000 - 15000 gives 25000,
                // where limiting at each step would give 17767.
                const int16_t v = int16_t(std::clamp(sums[i], -32768, 32767));
                std::memcpy(block.get() + 2 * i, &v, sizeof v);
            }
        }
    }
    *out = block.release();
    return n;
}
