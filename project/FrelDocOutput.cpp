// What every output shares: preparing the clips, the conversion of frames to the
// output depth and the message pump.
#include <cstring>
#include <new>

#include "media/Image.h"
#include "platform/framework/MessageBox.h"
#include "project/FrelDoc.h"
#include "project/OutputPalette.h"
#include "project/PaneSound.h"
#include "project/PaneVideo.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

namespace {
constexpr UINT IDS_NOT_ENOUGH_MEMORY = 45;
constexpr UINT IDS_NO_SOUND_STREAM = 61217;

// The rows of one frame at `bits` per pixel.
int64_t RowBytes(int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }
}

// Walks one side of the timeline, m_video or m_sound, and starts its visible clips. EndPlayback
// applies the same tests, so a clip must keep its visibility and filter state between the two
// calls to get a matching pair.
void CFrelDoc::BeginPlayback(BOOL video)
{
    for (CPane* pane : video ? m_video : m_sound) {
        if (!pane->IsVisible()) continue;
        if (video) {
            auto* clip = dynamic_cast<CPaneVideo*>(pane);
            if (clip && clip->AllFiltersOk()) clip->BeginPlayback();
        } else if (auto* clip = dynamic_cast<CPaneSound*>(pane)) {
            clip->BeginPlayback();
        }
    }
}

void CFrelDoc::EndPlayback(BOOL video)
{
    for (CPane* pane : video ? m_video : m_sound) {
        if (!pane->IsVisible()) continue;
        if (video) {
            auto* clip = dynamic_cast<CPaneVideo*>(pane);
            if (clip && clip->AllFiltersOk()) clip->EndPlayback();
        } else if (auto* clip = dynamic_cast<CPaneSound*>(pane)) {
            clip->EndPlayback();
        }
    }
}

// Sets the rate and depth, then the buffer, and starts the video clips last, so a FALSE return
// leaves no clip started and needs no EndPlayback.
BOOL CFrelDoc::PrepareOutput(int, int, BOOL preview)
{
    const int rate = preview ? GetProjectServices().mainFrame->GetPreviewSettings().UsableRate() : m_nFrameRate;
    // Rates are held in thousandths of a frame per second: 29970 becomes 29.97 here.
    m_movieCompression.frameRate = rate * 0.001;
    m_movieCompression.bitDepth = m_nBitsPerPixel;
    if (!AllocConversionBuffer()) {
        AfxMessageBox(LoadString(IDS_NOT_ENOUGH_MEMORY));
        return FALSE;
    }
    BeginPlayback(TRUE);
    return TRUE;
}

// The dialog runs only while no compressor name is set. If the name is still empty afterwards, the
// method reports it and returns FALSE before any sound clip is started.
BOOL CFrelDoc::PrepareSoundOutput(int, int)
{
    if (m_soundCompression.GetName().empty()) {
        SoundParamsRequest request;
        std::memcpy(&request.format, m_soundFormat.data(), sizeof request.format);
        if (GetProjectServices().dialogs->RunSoundParams(request)) {
            std::memcpy(m_soundFormat.data(), &request.format, sizeof request.format);
            m_soundCompression.SetName(request.compressor);
        }
    }
    if (m_soundCompression.GetName().empty()) {
        AfxMessageBox(LoadString(IDS_NO_SOUND_STREAM));
        return FALSE;
    }
    BeginPlayback(FALSE);
    return TRUE;
}

// Only depths other than 24 need a buffer, so at 24 bits the call succeeds with an empty one. A
// bad size or a failed allocation returns FALSE, which PrepareOutput turns into the memory
// message.
BOOL CFrelDoc::AllocConversionBuffer()
{
    m_conversionBuffer.clear();
    if (m_nBitsPerPixel == 24) return TRUE;
    // Computed in 64 bits so that large frames cannot overflow. For 320 x 240 at 16 bits a row
    // takes 640 bytes, and 241 rows plus 1024 give 155264.
    const int64_t size = RowBytes(m_nFrameWidth, m_nBitsPerPixel) * (int64_t(m_nFrameHeight) + 1) + 1024;
    if (m_nFrameWidth <= 0 || m_nFrameHeight <= 0 || size > int64_t(1) << 32) return FALSE;
    try {
        m_conversionBuffer.assign(size_t(size), 0);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

void CFrelDoc::FreeConversionBuffer()
{
    m_conversionBuffer.clear();
    m_conversionBuffer.shrink_to_fit();
}

const BYTE* CFrelDoc::ConvertFrameBits(const BYTE* bits)
{
    // Here the caller's own pointer comes back unconverted. In the other cases the result points
    // into m_conversionBuffer, so the next conversion overwrites it and FreeConversionBuffer
    // invalidates it.
    if (m_nBitsPerPixel == 24 || m_conversionBuffer.empty()) return bits;
    const LONG srcStride = LONG(RowBytes(m_nFrameWidth, 24));
    if (m_nBitsPerPixel == 8) {
        COutputPalette::Get().Reduce(bits, srcStride, m_nFrameWidth, m_nFrameHeight, m_conversionBuffer.data());
        return m_conversionBuffer.data();
    }
    // Rows are padded to four bytes on both sides, so each row start is computed anew: at width 3
    // the source stride is 12 and the target stride 8, not 9 and 6.
    const size_t dstStride = size_t(RowBytes(m_nFrameWidth, 16));
    for (int y = 0; y < m_nFrameHeight; ++y) {
        const BYTE* s = bits + size_t(y) * size_t(srcStride);
        BYTE* d = m_conversionBuffer.data() + size_t(y) * dstStride;
        for (int x = 0; x < m_nFrameWidth; ++x, s += 3, d += 2) {
            const WORD v = PackRgb555(s[2], s[1], s[0]);
            // The low byte goes first, whatever the byte order of the machine.
            d[0] = BYTE(v);
            d[1] = BYTE(v >> 8);
        }
    }
    return m_conversionBuffer.data();
}

// The flag is cleared on each call, so it tells only whether this latest pump asked to stop.
BOOL CFrelDoc::PumpMessages()
{
    m_bCancel = FALSE;
    if (GetProjectServices().processing->PumpMessages()) m_bCancel = TRUE;
    return m_bCancel;
}
