/*
 * Decodes compressed sound into pieces of raw samples. Opening the codec yields the rate, channels
 * and sample format, which fix both the output type and the buffer size. TakeFrame numbers the
 * samples of each decoded frame, drops those before m_first, and delivers the rest with times
 * computed from their numbers. ResetNumbering sets the starting point for that count.
 */
#include "platform/dshow/AudioDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/dshow/FFmpegTypes.h"

CBaseFilter* CAudioDecoder::Create() { return new (std::nothrow) CAudioDecoder; }

// Sound decoders are not threaded: their frames are small.
CAudioDecoder::CAudioDecoder() : CDecoderFilter(kAudioDecoderName, CLSID_AudioDecoder, 1) { m_bReopenOnRestart = true; }

CAudioDecoder::~CAudioDecoder() = default;

HRESULT CAudioDecoder::CheckInputType(const CMediaType* in)
{
    if (in->majortype != MEDIATYPE_Audio || !FormatAs<FFmpegStreamFormat>(*in, FORMAT_FFmpegStream)) return S_FALSE;
    const AVCodecParameters* par = StreamParametersOf(*in);
    return par && avcodec_find_decoder(par->codec_id) ? S_OK : S_FALSE;
}

HRESULT CAudioDecoder::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    // The output format is the decoder's: open it to learn it.
    if (!Open()) return E_FAIL;
    *out = RawAudioType(m_format, m_rate, m_channels);
    return out->IsValid() ? S_OK : E_OUTOFMEMORY;
}

HRESULT CAudioDecoder::CheckTransform(const CMediaType*, const CMediaType* out)
{
    CMediaType mine;
    // Builds the offered type afresh, which runs Open, and accepts nothing but an exact match.
    return SUCCEEDED(GetMediaType(0, &mine)) && mine == *out ? S_OK : S_FALSE;
}

HRESULT CAudioDecoder::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    // The size is per channel, also for planar formats: stereo float needs 4096 * 4 * 2 = 32768
    // bytes.
    return DecideOneBuffer(alloc, request, kAudioChunk * av_get_bytes_per_sample(m_format) * m_channels);
}

bool CAudioDecoder::Open()
{
    if (!OpenCodec()) return false;
    m_rate = m_codec->sample_rate;
    m_channels = m_codec->ch_layout.nb_channels;
    m_format = m_codec->sample_fmt;
    return m_rate > 0 && m_channels > 0 && m_format != AV_SAMPLE_FMT_NONE;
}

// Rounds up: 1000 units at 44100 Hz are 4.41 samples, so the first one wanted is number 5.
void CAudioDecoder::ResetNumbering(REFERENCE_TIME t)
{
    // The first whole sample at or after t.
    m_first = t <= 0 || m_rate <= 0 ? 0 : (t * m_rate + UNITS - 1) / UNITS;
    m_next = -1;
}

HRESULT CAudioDecoder::TakeFrame(AVFrame* frame)
{
    // The output type is already agreed, so a frame in another format cannot be delivered.
    if (frame->format != m_format || frame->ch_layout.nb_channels != m_channels || frame->sample_rate != m_rate)
        return E_FAIL;
    // Just the first frame after a reset is placed by its timestamp, or at m_first if it has none.
    // Later frames count on, so uneven timestamps cause no gaps.
    if (m_next < 0) {
        const int64_t t = frame->best_effort_timestamp;
        m_next = t == AV_NOPTS_VALUE ? m_first : av_rescale_rnd(t, m_rate, UNITS, AV_ROUND_NEAR_INF);
    }
    const int bps = av_get_bytes_per_sample(m_format);
    const bool planar = av_sample_fmt_is_planar(m_format);
    // With m_first 22050 and a frame of 1024 starting at 21504, 546 samples are skipped. A frame
    // wholly before m_first skips the loop.
    int offset = int(std::clamp<int64_t>(m_first - m_next, 0, frame->nb_samples));
    m_next += frame->nb_samples;
    while (offset < frame->nb_samples) {
        const int n = std::min(kAudioChunk, frame->nb_samples - offset);
        CMediaSample* raw = nullptr;
        HRESULT hr = m_pOutput->GetDeliveryBuffer(&raw, nullptr, nullptr, 0);
        if (FAILED(hr)) return hr;
        CComPtr<CMediaSample> out;
        out.Attach(raw);
        if (out->GetSize() < n * bps * m_channels) return E_UNEXPECTED;
        if (planar) {
            // Planes are packed back to back, n samples apart, so a short piece has its channels
            // closer together.
            for (int c = 0; c < m_channels; ++c)
                std::memcpy(out->Pointer() + size_t(c) * n * bps, frame->extended_data[c] + size_t(offset) * bps, size_t(n) * bps);
        } else {
            std::memcpy(out->Pointer(), frame->extended_data[0] + size_t(offset) * bps * m_channels, size_t(n) * bps * m_channels);
        }
        out->SetActualDataLength(n * bps * m_channels);
        // m_next has already moved past this frame, hence the subtraction.
        const int64_t index = m_next - frame->nb_samples + offset;
        const REFERENCE_TIME start = av_rescale(index, UNITS, m_rate), stop = av_rescale(index + n, UNITS, m_rate);
        out->SetTime(&start, &stop);
        out->SetSyncPoint(TRUE);
        hr = m_pOutput->Deliver(out);
        // S_FALSE from downstream also ends the frame early and is returned to the caller.
        if (hr != S_OK) return hr;
        offset += n;
    }
    return S_OK;
}

