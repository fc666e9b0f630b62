/*
 * Lays decoded frames on a grid of equal time slots and sends one picture for each slot.
 * StartStreaming takes the rate from the stream format; TakeFrame turns a timestamp into a slot
 * and holds the newest frame back until a later one shows how many slots it has to fill. Drained
 * sends the frame still held at the end, and ResetNumbering moves the grid to a new position. Emit
 * copies or converts a picture into a sample of the connected output type.
 */
#include "platform/dshow/VideoDecoder.h"

#include <new>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/dshow/FFmpegTypes.h"

namespace {
// A decoder runs at most this many threads.
constexpr int kMaxDecoderThreads = 4;

const FFmpegStreamFormat* StreamFormat(const AM_MEDIA_TYPE& mt) { return FormatAs<FFmpegStreamFormat>(mt, FORMAT_FFmpegStream); }
}

CBaseFilter* CVideoDecoder::Create() { return new (std::nothrow) CVideoDecoder; }

CVideoDecoder::CVideoDecoder() : CDecoderFilter(kVideoDecoderName, CLSID_VideoDecoder, kMaxDecoderThreads) {}

CVideoDecoder::~CVideoDecoder()
{
    av_frame_free(&m_held);
    sws_freeContext(m_sws);
}
HRESULT CVideoDecoder::CheckInputType(const CMediaType* in)
{
    if (in->majortype != MEDIATYPE_Video || !StreamFormat(*in)) return S_FALSE;
    const AVCodecParameters* par = StreamParametersOf(*in);
    return par && avcodec_find_decoder(par->codec_id) ? S_OK : S_FALSE;
}

HRESULT CVideoDecoder::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    const CMediaType& in = m_pInput->CurrentMediaType();
    const AVCodecParameters* par = StreamParametersOf(in);
    const FFmpegStreamFormat* f = StreamFormat(in);
    if (!par || !f) return E_UNEXPECTED;
    AVPixelFormat fmt = AVPixelFormat(par->format);
    // The stream may not name its pixel format, or name one this libavutil does not know. 4:2:0 is
    // offered then, and Emit converts if the decoder delivers something else.
    if (fmt == AV_PIX_FMT_NONE || !av_pix_fmt_desc_get(fmt)) fmt = AV_PIX_FMT_YUV420P;
    // Hardware and bitstream formats have no picture in memory to pass on.
    if (av_pix_fmt_desc_get(fmt)->flags & (AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM)) fmt = AV_PIX_FMT_YUV420P;
    *out = RawVideoType(PixFmtSubtype(fmt), f->width, f->height, av_rescale(f->rateDen, UNITS, f->rateNum));
    return out->IsValid() ? S_OK : E_OUTOFMEMORY;
}

// The input argument is ignored: GetMediaType works from the input pin's current type, and the one
// type it offers is the only one accepted.
HRESULT CVideoDecoder::CheckTransform(const CMediaType*, const CMediaType* out)
{
    CMediaType mine;
    return SUCCEEDED(GetMediaType(0, &mine)) && mine == *out ? S_OK : S_FALSE;
}

HRESULT CVideoDecoder::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    return DecideOneBuffer(alloc, request, LONG(m_pOutput->CurrentMediaType().GetSampleSize()));
}

// Time in 100-nanosecond units to the nearest slot. Rounding to nearest absorbs timestamps cut to
// whole units: at 30000/1001 a time of 333666 gives 0.999998, which must be slot 1 and not 0.
int64_t CVideoDecoder::Slot(int64_t t) const
{
    return av_rescale_rnd(t, m_rate.num, int64_t(m_rate.den) * UNITS, AV_ROUND_NEAR_INF);
}

void CVideoDecoder::ResetNumbering(REFERENCE_TIME t)
{
    m_next = Slot(t);
    // A first frame without a timestamp takes m_lastSlot + 1, which is then the position's own
    // slot.
    m_lastSlot = m_next - 1;
    if (m_held) av_frame_unref(m_held);
    m_bHeld = false;
    m_bSeenKey = false;
}

HRESULT CVideoDecoder::Emit(const AVFrame* frame, int64_t index)
{
    CMediaSample* raw = nullptr;
    HRESULT hr = m_pOutput->GetDeliveryBuffer(&raw, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    CComPtr<CMediaSample> out;
    // GetDeliveryBuffer hands over a reference; Attach takes it without adding another, so each
    // return below gives the sample back.
    out.Attach(raw);
    const CMediaType& mt = m_pOutput->CurrentMediaType();
    int w = 0, h = 0;
    VideoTypeSize(mt, &w, &h);
    const AVPixelFormat fmt = SubtypePixFmt(mt.subtype);
    const LONG size = LONG(mt.GetSampleSize());
    // The conversion below is not told the size of the buffer, so one too small for the picture
    // must be refused first.
    if (size > out->GetSize()) return E_UNEXPECTED;
    if (frame->format == fmt && frame->width == w && frame->height == h) {
        if (av_image_copy_to_buffer(out->Pointer(), size, frame->data, frame->linesize, fmt, w, h, 1) < 0) return E_FAIL;
    } else {
        // The stream changed its pictures: bring them back to the connected form.
        m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format), w, h, fmt,
                                     SWS_BICUBIC, nullptr, nullptr, nullptr);
        // m_sws is kept between frames and made anew only when the size or the pixel format
        // differs.
        uint8_t* data[4];
        int linesize[4];
        if (!m_sws || !RawPicturePlanes(mt.subtype, w, h, out->Pointer(), data, linesize)) return E_FAIL;
        sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, data, linesize);
    }
    out->SetActualDataLength(size);
    // Both ends are computed from the index and not by adding a duration, so rounding does not add
    // up and each stop equals the next start: at 30000/1001 the slots begin at 0, 333667, 667333
    // and 1001000.
    const REFERENCE_TIME start = av_rescale(index, int64_t(m_rate.den) * UNITS, m_rate.num);
    const REFERENCE_TIME stop = av_rescale(index + 1, int64_t(m_rate.den) * UNITS, m_rate.num);
    out->SetTime(&start, &stop);
    out->SetSyncPoint(TRUE);
    return m_pOutput->Deliver(out);
}

HRESULT CVideoDecoder::TakeFrame(AVFrame* frame)
{
    if (!m_bSeenKey) {
        // Pictures before the first key frame lack their references.
        if (!frame->key_frame && frame->pict_type != AV_PICTURE_TYPE_I) return S_OK;
        m_bSeenKey = true;
    }
    const int64_t t = frame->best_effort_timestamp;
    // A frame without a timestamp follows the one before it by one slot.
    const int64_t slot = t == AV_NOPTS_VALUE ? m_lastSlot + 1 : Slot(t);
    m_lastSlot = slot;
    if (slot > m_next) {
        // Slots up to this frame's show the last frame before them (or this one).
        const AVFrame* shown = m_bHeld ? m_held : frame;
        // With m_next at 5 and a new frame in slot 8, the held frame goes out for 5, 6 and 7, and
        // the new one is held for 8. If the new slot is not past m_next, nothing is sent and the
        // new frame replaces the held one, which is how an overtaken frame is dropped.
        for (; m_next < slot; ++m_next) {
            const HRESULT hr = Emit(shown, m_next);
            // S_FALSE stops the loop as failures do, and m_next stays at the slot that was not
            // taken.
            if (hr != S_OK) return hr;
        }
    }
    // av_frame_move_ref overwrites its target without releasing it, so the old picture would leak
    // without this.
    av_frame_unref(m_held);
    av_frame_move_ref(m_held, frame);
    m_heldSlot = slot;
    m_bHeld = true;
    return S_OK;
}

// The last frame fills its own slot; one before the position (a seek past the
// end) is not shown.
void CVideoDecoder::Drained()
{
    if (m_bHeld && m_heldSlot >= m_next) Emit(m_held, m_next++);
    m_bHeld = false;
}

HRESULT CVideoDecoder::StartStreaming()
{
    const FFmpegStreamFormat* f = StreamFormat(m_pInput->CurrentMediaType());
    if (!f) return E_UNEXPECTED;
    // The rate and the holding frame are set before the base class starts, as Slot and TakeFrame
    // rely on them.
    m_rate = AVRational{f->rateNum, f->rateDen};
    if (!m_held) m_held = av_frame_alloc();
    if (!m_held) return E_OUTOFMEMORY;
    return CDecoderFilter::StartStreaming();
}
