// A sound clip on its strip and in the bin: waveforms, the body and the envelope.
#include <algorithm>

#include "media/Image.h"
#include "platform/gdi/DC.h"
#include "project/PaneSound.h"
#include "project/StripCells.h"

namespace {
constexpr COLORREF kWaveBackground = RGB(122, 49, 5);
constexpr COLORREF kSoundBodyColor = RGB(177, 78, 177);
constexpr int kEnvelopeXLimit = 6000;
}

void CPaneSound::DrawWaveform(CDC& dc, const CRect& area, int frame)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    const DWORD got = WaveformSamples(frame, &data, &size);
    // The buffer is owned from here on, so the early return below frees it too.
    std::unique_ptr<BYTE[]> owned(data);
    // A frame for which the file gave nothing is left as bare background, without a middle line.
    if (!data || got == 0 || m_fmtDisplay.nBlockAlign == 0) return;
    const int64_t n = size / m_fmtDisplay.nBlockAlign;
    const int width = area.Width(), half = area.Height() / 2;
    int64_t lastX = -1;
    for (int64_t i = 0; i < n; ++i) {
        const int64_t x = int64_t(width) * i / n;
        // Only the first sample that falls in a pixel column is drawn. With 1764 samples on 80
        // pixels, samples 0 to 22 all map to column 0 and sample 23 starts column 1. Peaks between
        // the drawn samples do not show.
        if (x == lastX) continue;
        lastX = x;
        const CPoint p(area.left + int(x), area.top + half + SampleToLevel(data, int(i), half, size));
        if (i == 0) dc.MoveTo(p);
        else dc.LineTo(p);
    }
}

DWORD CPaneSound::WaveformSamples(int frame, BYTE** out, DWORD* size)
{
    // Drawing reads the random-access reader only, never the stream of a playback.
    return DisplaySamples(m_pReader, frame, out, size, &m_fmtDisplay, m_nRate);
}

void CPaneSound::DrawWaveformCell(const StripDrawContext& ctx, int frame, const CRect& cell, ThumbnailPass& pass)
{
    // Keyed by the source's frame, so trimming the clip keeps its thumbnails right.
    const LONG key = LONG(int64_t(GetInPoint()) + frame);
    DrawCellThumbnail(ctx, key, cell, kWaveBackground, pass, [&](CFrameBitmapCache& cache, LONG k, const CRect& r) {
        CBitmap bitmap;
        if (!bitmap.CreateCompatibleBitmap(ctx.pDC, r.Width(), r.Height())) return;
        CDC memory;
        memory.CreateCompatibleDC(ctx.pDC);
        memory.SelectObject(&bitmap);
        const CRect area(0, 0, r.Width(), r.Height());
        memory.FillSolidRect(area, RGB(255, 255, 255));
        memory.SelectPen(CPen(PS_SOLID, RGB(0, 0, 255)));
        // The key is turned back into a clip-relative frame, which is what the sample reading
        // expects.
        DrawWaveform(memory, area, int(k - GetInPoint()));
        // The bitmap is taken out of the memory DC before the cache gets it, since GDI lets a
        // bitmap be selected into only one DC at a time.
        memory.SelectObject(nullptr);
        cache.AddBitmap(k, r, &bitmap);
    });
}

void CPaneSound::DrawEnvelope(const StripDrawContext& ctx)
{
    CDC& dc = *ctx.pDC;
    const int count = m_envelope.GetCount();
    if (count == 0) return;
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(ctx.clip);
    for (int i = 0; i < count; ++i) {
        const CPoint c = GetPointRect(ctx, m_envelope.GetAt(i)).CenterPoint();
        // Points far outside the view can have coordinates near the int limits, so they are held
        // within 6000 before being passed to GDI.
        const CPoint p(std::clamp(c.x, -kEnvelopeXLimit, kEnvelopeXLimit), std::clamp(c.y, -kEnvelopeXLimit, kEnvelopeXLimit));
        if (i == 0) dc.MoveTo(p);
        else dc.LineTo(p);
    }
    // The squares are filled in a second pass so that they lie on top of the line.
    for (int i = 0; i < count; ++i)
        dc.FillSolidRect(GetPointRect(ctx, m_envelope.GetAt(i)), i == m_nHotPoint ? RGB(255, 0, 0) : RGB(0, 255, 0));
    dc.RestoreDC(saved);
    dc.RemoveClip();
}

void CPaneSound::DrawOnStrip(const StripDrawContext& ctx)
{
    // The order sets what covers what: waveform cells first, then the envelope over them, then
    // whatever the base class draws.
    DrawModeCells(ctx, kSoundBodyColor, [&](int64_t f, const CRect& cell, ThumbnailPass& pass) {
        DrawWaveformCell(ctx, int(f), cell, pass);
    });
    if (ctx.pDC) DrawEnvelope(ctx);
    CPane::DrawOnStrip(ctx);
}

void CPaneSound::GetFrame(double t, CImage* out, BOOL)
{
    if (!out || !out->GetInfo()) return;
    const BITMAPINFOHEADER& header = out->GetInfo()->bmiHeader;
    CBitmap section;
    if (!section.CreateDIBSection(header)) return;
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    memory.SelectObject(&section);
    const CRect area(0, 0, header.biWidth, header.biHeight);
    memory.FillSolidRect(area, kWaveBackground);
    // The range is checked first because converting a double that does not fit an int is
    // undefined. Values between -1 and 0 truncate to frame 0, and a NaN fails both comparisons and
    // becomes -1, which leaves only the background.
    const int frame = t > -1.0 && t < 2147483648.0 ? int(t) : -1;
    if (frame >= 0) DrawWaveform(memory, area, frame);
    memory.SelectObject(nullptr);
    // The size uses the stride, so the padding at the end of each row is included.
    section.CopyDibBits(out->GetBits(), size_t(out->GetStride()) * size_t(std::abs(header.biHeight)));
}
