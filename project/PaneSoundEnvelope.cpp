// The volume envelope of a sound clip: levels, editing, hit testing and the scaling of samples.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "project/PaneSound.h"

namespace {
// A 64-bit value held within the int range.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The bytes are joined low byte first, and the last cast restores the sign: 0x00 followed by 0x80
// gives -32768. Going byte by byte also puts no demand on the buffer's alignment.
int16_t ReadSample16(const BYTE* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
void WriteSample16(BYTE* p, int v)
{
    p[0] = BYTE(v & 0xFF);
    p[1] = BYTE((v >> 8) & 0xFF);
}
}

int CPaneSound::GetEnvelopeLevel(int x) const
{
    const auto& pts = m_envelope.GetPoints();
    if (pts.empty() || x < pts.front().x) return kUnityLevel;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const CPoint& prev = pts[i];
        const CPoint& next = pts[i + 1];
        if (!(prev.x <= x && x <= next.x)) continue;
        // Both ends are answered before the division. Two points at the same x therefore cannot
        // lead to a division by zero, as x then equals prev.x. Between (0, 128) and (100, 256), x
        // = 25 gives 128 + 128 * 25 / 100 = 160.
        if (x == prev.x) return prev.y;
        if (x == next.x) return next.y;
        // Levels read from a file may be any 32-bit values: the products need 64 bits.
        const int64_t level = int64_t(prev.y) + (int64_t(next.y) - prev.y) * (int64_t(x) - prev.x) /
                                                    (int64_t(next.x) - prev.x);
        return ClampToInt(level);
    }
    // A lone point forms no segment, so the loop above does not see it.
    if (pts.size() == 1 && x == pts.front().x) return pts.front().y;
    return kUnityLevel;
}

CRect CPaneSound::GetPointRect(const StripDrawContext& ctx, CPoint point) const
{
    const int64_t fpc = std::max(ctx.framesPerCell, 1), cw = ctx.cellWidth;
    // With 10 frames per 80-pixel cell and in-point 40, a point at source frame 55 lies 15 * 80 /
    // 10 = 120 pixels right of the clip's left edge.
    const int64_t left = int64_t(ctx.clip.left) + (int64_t(point.x) - GetInPoint()) * cw / fpc;
    const int64_t top = ctx.clip.top, bottom = int64_t(ctx.clip.top) + ctx.stripHeight;
    // This adds half a frame's width, rounded, to centre the point on its frame: (10 + 80) / 20 =
    // 4 of the 8 pixels.
    const int64_t cx = left + (fpc + cw) / (2 * fpc);
    // Level 256 is at the top of the strip and 0 at the bottom, so unity lies in the middle: 32
    // pixels down on a strip 64 high.
    const int64_t cy = top + (bottom - top) * (256 - int64_t(point.y)) / 256;
    // Far outside any view the rectangle is held where its corners still fit an int.
    const int x = int(std::clamp<int64_t>(cx, INT_MIN + 4, INT_MAX - 4));
    const int y = int(std::clamp<int64_t>(cy, INT_MIN + 4, INT_MAX - 4));
    return CRect(x - 3, y - 3, x + 3, y + 3);
}

int CPaneSound::HitTest(const StripDrawContext& ctx, CPoint pt) const
{
    const int count = m_envelope.GetCount();
    // Where squares overlap, the lowest index wins. SetHotPoint searches in the same order, so
    // both pick the same point.
    for (int i = 0; i < count; ++i)
        if (GetPointRect(ctx, m_envelope.GetAt(i)).PtInRect(pt))
            return i == 0 || i == count - 1 ? kHitEnvelopeEnd : kHitEnvelopePoint;
    return CPane::HitTest(ctx, pt);
}

BOOL CPaneSound::SetHotPoint(const StripDrawContext& ctx, CPoint pt)
{
    int hot = -1;
    if (pt.x != kNoFrame)
        for (int i = 0; i < m_envelope.GetCount(); ++i)
            if (GetPointRect(ctx, m_envelope.GetAt(i)).PtInRect(pt)) {
                hot = i;
                break;
            }
    if (hot == m_nHotPoint) return FALSE;
    m_nHotPoint = hot;
    return TRUE;
}

void CPaneSound::SetHotPointLevel(int level)
{
    // An index that no longer fits the envelope is ignored. The level itself is stored unchecked;
    // ApplyEnvelope limits the samples, not the level.
    if (m_nHotPoint < 0 || m_nHotPoint >= m_envelope.GetCount()) return;
    m_envelope.SetAt(m_nHotPoint, CPoint(m_envelope.GetAt(m_nHotPoint).x, level));
    EnvelopeChanged();
}

BOOL CPaneSound::InsertEnvelopePoint(CPoint pt)
{
    const auto& pts = m_envelope.GetPoints();
    // The search relies on the points being sorted by x, so only the point just before the one
    // found can share pt.x. With points at 0 and 100, x = 50 is inserted at index 1 with the level
    // of the point at 100.
    const auto after = std::find_if(pts.begin(), pts.end(), [&](const CPoint& p) { return p.x > pt.x; });
    if (after == pts.end()) return FALSE;
    if (after != pts.begin() && (after - 1)->x == pt.x) return FALSE;
    const int index = int(after - pts.begin());
    // The level is read through the iterator before the insertion, which may invalidate it; do not
    // use `after` below this line.
    m_envelope.InsertAt(index, CPoint(pt.x, after->y));
    m_nHotPoint = index;
    EnvelopeChanged();
    return TRUE;
}

BOOL CPaneSound::DeleteEnvelopePoint(int x)
{
    for (int i = 1; i + 1 < m_envelope.GetCount(); ++i) {
        if (m_envelope.GetAt(i).x != x) continue;
        m_envelope.RemoveAt(i);
        // The hot index must keep naming the same point: it is cleared if that point went and
        // moves down by one if an earlier point did.
        if (m_nHotPoint == i) m_nHotPoint = -1;
        else if (m_nHotPoint > i) --m_nHotPoint;
        EnvelopeChanged();
        return TRUE;
    }
    return FALSE;
}

void CPaneSound::ApplyEnvelope(int p, BYTE* data, DWORD count, const WAVEFORMATEX* format, DWORD* levels) const
{
    if (!data || !format) return;
    // One level holds for the whole block, so the volume changes in steps from frame to frame. It
    // is kept in 64 bits because a level from a file may be large enough to overflow the product.
    const int64_t g = GetEnvelopeLevel(p);
    // Every channel of a frame is scaled, not just the first two.
    const int64_t samples = format->nChannels <= 1 ? int64_t(count) : int64_t(count) * format->nChannels;
    int64_t peak[2] = {0, 0};
    if (format->wBitsPerSample == 8) {
        for (int64_t i = 0; i < samples; ++i) {
            // The sample is centred on 0, scaled and limited before 128 is added back. Byte 200 at
            // level 256 becomes 72 * 2 = 144, is cut to 127 and stored as 255.
            const int64_t v = std::clamp<int64_t>((int64_t(data[i]) - 128) * g / 128, -128, 127);
            data[i] = BYTE(v + 128);
            // In stereo the even samples are left and the odd ones right. Mono samples alternate
            // between the two peaks, which are joined further down.
            peak[i & 1] = std::max(peak[i & 1], std::abs(v));
        }
    } else if (format->wBitsPerSample == 16) {
        for (int64_t i = 0; i < samples; ++i) {
            BYTE* at = data + 2 * i;
            const int64_t v = std::clamp<int64_t>(ReadSample16(at) * g / 128, -32768, 32767);
            WriteSample16(at, int(v));
            peak[i & 1] = std::max(peak[i & 1], std::abs(v));
        }
    } else {
        return;
    }
    if (!levels) return;
    if (format->nChannels <= 1) peak[0] = peak[1] = std::max(peak[0], peak[1]);
    const int64_t full = format->wBitsPerSample == 8 ? 128 : 32768;
    // The peaks are percentages of full scale: 16384 in a 16-bit format gives 50.
    const DWORD left = DWORD(peak[0] * 100 / full) & 0xFFFF, right = DWORD(peak[1] * 100 / full) & 0xFFFF;
    *levels = right << 16 | left;
}

int CPaneSound::SampleToLevel(const BYTE* data, int i, int h, DWORD bytes) const
{
    if (!data || i < 0) return 128;
    const int64_t n = bytes, k = i, hh = h;
    const WAVEFORMATEX& f = m_fmtDisplay;
    if (f.wBitsPerSample == 8) {
        // The result is an offset from the middle line: byte 192 with half height 40 gives 64 * 40
        // / 128 = 20.
        if (f.nChannels == 1) return k < n ? int((int64_t(data[k]) - 128) * hh / 128) : 128;
        if (2 * k + 1 >= n) return 128;
        // The two channels are averaged before the zero line of 128 is taken off.
        return int((((int64_t(data[2 * k]) + data[2 * k + 1]) >> 1) - 128) * hh / 128);
    }
    if (f.wBitsPerSample == 16) {
        if (f.nChannels == 1) return 2 * k + 1 < n ? int(ReadSample16(data + 2 * k) * hh / 32768) : 128;
        if (4 * k + 1 >= n) return 128;
        return int(ReadSample16(data + 4 * k) * hh * 2 / 32768 / 2);
    }
    // Other sample sizes come out as a flat line in the middle.
    return 0;
}
