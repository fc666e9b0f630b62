/*
 * Turns raw audio into 8-bit or 16-bit PCM, mono or stereo, at an unchanged rate. SampleFormatOf
 * reads the sample format from a media type for negotiation and streaming alike; GetMediaType
 * offers types and CheckTransform judges them. StartStreaming must build m_swr from the two
 * connected types before Transform can convert, one input sample to at most one output sample.
 */
#include "platform/dshow/SoundConverter.h"

#include <new>

extern "C" {
#include <libswresample/swresample.h>
}

#include "platform/dshow/FFmpegTypes.h"

namespace {
// The sample format of a raw sound type (PCM included); NONE for others.
AVSampleFormat SampleFormatOf(const AM_MEDIA_TYPE& mt, const WAVEFORMATEX** wf)
{
    *wf = FormatAs<WAVEFORMATEX>(mt, FORMAT_WaveFormatEx);
    if (mt.majortype != MEDIATYPE_Audio || !*wf || (*wf)->nChannels < 1 || (*wf)->nSamplesPerSec < 1)
        return AV_SAMPLE_FMT_NONE;
    // Here the bit depth decides: 8 gives U8, 16 gives S16, and 24 is refused.
    if (mt.subtype == MEDIASUBTYPE_PCM && (*wf)->wFormatTag == WAVE_FORMAT_PCM) {
        if ((*wf)->wBitsPerSample == 8) return AV_SAMPLE_FMT_U8;
        if ((*wf)->wBitsPerSample == 16) return AV_SAMPLE_FMT_S16;
        return AV_SAMPLE_FMT_NONE;
    }
    return SubtypeSampleFmt(mt.subtype);
}

// Offered PCM forms in order: position 0 is the nearest to the input.
bool Offered(int position, AVSampleFormat in, int channels, AVSampleFormat* fmt, int* outChannels)
{
    // Planar 8-bit counts as 8-bit, because the packed form is compared. Six-channel 16-bit input
    // gives the list S16 stereo, S16 mono, U8 stereo, U8 mono; 3 - nearChannels swaps 1 and 2.
    const AVSampleFormat nearest = av_get_packed_sample_fmt(in) == AV_SAMPLE_FMT_U8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    const int nearChannels = channels >= 2 ? 2 : 1;
    const AVSampleFormat other = nearest == AV_SAMPLE_FMT_U8 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_U8;
    const struct { AVSampleFormat f; int c; } list[] = {
        {nearest, nearChannels}, {nearest, 3 - nearChannels}, {other, nearChannels}, {other, 3 - nearChannels}};
    if (position < 0 || position >= 4) return false;
    *fmt = list[position].f;
    *outChannels = list[position].c;
    return true;
}
}

CBaseFilter* CSoundConverter::Create() { return new (std::nothrow) CSoundConverter; }

CSoundConverter::CSoundConverter() : CTransformFilter(kSoundConverterName, CLSID_SoundConverter) {}

CSoundConverter::~CSoundConverter() { swr_free(&m_swr); }

HRESULT CSoundConverter::CheckInputType(const CMediaType* in)
{
    const WAVEFORMATEX* wf;
    return SampleFormatOf(*in, &wf) != AV_SAMPLE_FMT_NONE ? S_OK : S_FALSE;
}

// Planar and packed forms of one format differ here, so interleaving alone counts as a conversion.
// For packed 16-bit stereo input, the first type GetMediaType offers equals the input and is
// refused, leaving 16-bit mono as the first that passes.
HRESULT CSoundConverter::CheckTransform(const CMediaType* in, const CMediaType* out)
{
    const WAVEFORMATEX *wi, *wo;
    const AVSampleFormat fi = SampleFormatOf(*in, &wi), fo = SampleFormatOf(*out, &wo);
    if (fi == AV_SAMPLE_FMT_NONE || out->subtype != MEDIASUBTYPE_PCM || fo == AV_SAMPLE_FMT_NONE) return S_FALSE;
    if (wo->nSamplesPerSec != wi->nSamplesPerSec || wo->nChannels > 2) return S_FALSE;
    // Nothing to do is not a conversion.
    if (fi == fo && wi->nChannels == wo->nChannels) return S_FALSE;
    // Buffer sizes and output lengths are computed from nBlockAlign, so it must agree with the
    // other fields: 16-bit stereo needs 2 * 16 / 8 = 4.
    return wo->nBlockAlign == wo->nChannels * wo->wBitsPerSample / 8 ? S_OK : S_FALSE;
}

HRESULT CSoundConverter::GetMediaType(int iPosition, CMediaType* out)
{
    if (iPosition < 0) return E_INVALIDARG;
    const WAVEFORMATEX* wf;
    const AVSampleFormat in = SampleFormatOf(m_pInput->CurrentMediaType(), &wf);
    if (in == AV_SAMPLE_FMT_NONE) return E_UNEXPECTED;
    AVSampleFormat fmt;
    int channels;
    if (!Offered(iPosition, in, wf->nChannels, &fmt, &channels)) return VFW_S_NO_MORE_ITEMS;
    *out = RawAudioType(fmt, int(wf->nSamplesPerSec), channels);
    return out->IsValid() ? S_OK : E_OUTOFMEMORY;
}

HRESULT CSoundConverter::DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request)
{
    // One input sample's worth of samples in the output's form.
    const WAVEFORMATEX *wi, *wo;
    SampleFormatOf(m_pInput->CurrentMediaType(), &wi);
    SampleFormatOf(m_pOutput->CurrentMediaType(), &wo);
    ALLOCATOR_PROPERTIES in;
    if (!m_pInput->Allocator() || FAILED(m_pInput->Allocator()->GetProperties(&in)) || !wi || !wo) return E_UNEXPECTED;
    // The division drops a partial frame and the + 1 makes up for it: 4096 bytes of six-channel
    // 16-bit input hold 341 whole frames of 12 bytes, so 16-bit stereo output gets 342 * 4 = 1368
    // bytes.
    return DecideOneBuffer(alloc, request, LONG((int64_t(in.cbBuffer) / wi->nBlockAlign + 1) * wo->nBlockAlign));
}

HRESULT CSoundConverter::StartStreaming()
{
    const WAVEFORMATEX *wi, *wo;
    const AVSampleFormat fi = SampleFormatOf(m_pInput->CurrentMediaType(), &wi);
    const AVSampleFormat fo = SampleFormatOf(m_pOutput->CurrentMediaType(), &wo);
    AVChannelLayout li, lo;
    av_channel_layout_default(&li, wi->nChannels);
    av_channel_layout_default(&lo, wo->nChannels);
    // StopStreaming is not overridden, so a context from an earlier run may still be here.
    swr_free(&m_swr);
    const int err = swr_alloc_set_opts2(&m_swr, &lo, fo, int(wo->nSamplesPerSec), &li, fi, int(wi->nSamplesPerSec), 0, nullptr);
    av_channel_layout_uninit(&li);
    av_channel_layout_uninit(&lo);
    if (err < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CSoundConverter::Transform(CMediaSample* in, CMediaSample* out)
{
    const WAVEFORMATEX *wi, *wo;
    const AVSampleFormat fi = SampleFormatOf(m_pInput->CurrentMediaType(), &wi);
    SampleFormatOf(m_pOutput->CurrentMediaType(), &wo);
    const int n = in->GetActualDataLength() / wi->nBlockAlign;
    // S_FALSE makes CTransformFilter::Receive send nothing and still report success.
    if (!m_swr || n <= 0) return S_FALSE;
    // swr_convert may write up to n frames, so the room is checked before the call.
    if (int64_t(n) * wo->nBlockAlign > out->GetSize()) return E_FAIL;
    // Planar input holds its planes one after the other.
    const uint8_t* src[64];
    const int planes = av_sample_fmt_is_planar(fi) ? wi->nChannels : 1;
    if (planes > 64) return E_FAIL;
    // Packed sound is a single plane with all channels: 100 frames of 16-bit stereo take 400 bytes
    // there, but 200 per plane when planar, so the second plane starts at byte 200.
    const int planeBytes = n * av_get_bytes_per_sample(fi) * (planes == 1 ? wi->nChannels : 1);
    for (int p = 0; p < planes; ++p) src[p] = in->Pointer() + int64_t(p) * planeBytes;
    uint8_t* dst[1] = {out->Pointer()};
    const int got = swr_convert(m_swr, dst, n, src, n);
    if (got < 0) return E_FAIL;
    out->SetActualDataLength(got * wo->nBlockAlign);
    return got > 0 ? S_OK : S_FALSE;
}
