/*
 * Converts PCM blocks through a libswresample context and queues what it makes in m_pending.
 * Convert is the hub: it optionally restarts, feeds the source to Resample, lets FinishStream
 * flush at the end flag, then copies as much of the queue as the destination holds. The two sample
 * counters run from the start of a stream, so FinishStream can trim the output to the length the
 * rates give. Formats must have passed IsConvertiblePcm before they reach Create.
 */
#include "platform/acm/AcmStream.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace {
constexpr DWORD kMaxRate = 384000;
// Source samples of silence fed at a time while the resampler gives up its tail.
constexpr int kSilenceSamples = 256;

AVSampleFormat SampleFormat(const WAVEFORMATEX& wf)
{
    return wf.wBitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
}

AVChannelLayout Layout(const WAVEFORMATEX& wf)
{
    AVChannelLayout layout;
    av_channel_layout_default(&layout, wf.nChannels);
    return layout;
}

// Samples a whole stream of n source samples converts to, to the nearest.
int64_t StreamSamples(int64_t n, const WAVEFORMATEX& src, const WAVEFORMATEX& dst)
{
    // Adding half the source rate before dividing rounds to the nearest: 1000 samples from 44100
    // to 48000 Hz are 1088.4, giving 1088.
    return (n * dst.nSamplesPerSec + src.nSamplesPerSec / 2) / src.nSamplesPerSec;
}
}  // namespace

bool CAcmStream::IsConvertiblePcm(const WAVEFORMATEX& wf)
{
    // The other methods divide by the rates and block sizes, so zero must be ruled out here.
    return wf.wFormatTag == WAVE_FORMAT_PCM && (wf.nChannels == 1 || wf.nChannels == 2) &&
           (wf.wBitsPerSample == 8 || wf.wBitsPerSample == 16) && wf.nSamplesPerSec >= 1 &&
           wf.nSamplesPerSec <= kMaxRate && wf.nBlockAlign == wf.nChannels * wf.wBitsPerSample / 8;
}

CAcmStream* CAcmStream::Create(const WAVEFORMATEX& src, const WAVEFORMATEX& dst)
{
    AVChannelLayout inLayout = Layout(src);
    AVChannelLayout outLayout = Layout(dst);
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &outLayout, SampleFormat(dst), int(dst.nSamplesPerSec), &inLayout,
                            SampleFormat(src), int(src.nSamplesPerSec), 0, nullptr) < 0)
        return nullptr;
    // Mono goes to both channels as it is, and stereo to mono as the mean of the two;
    // the resampler's own mix would lower the level.
    const double matrix[2] = {src.nChannels == 2 ? 0.5 : 1.0, src.nChannels == 2 ? 0.5 : 1.0};
    // The matrix has to be set before swr_init. The last argument is the row stride, the number of
    // source channels: one row of two halves for stereo to mono, two rows of a single 1.0 for mono
    // to stereo.
    if (src.nChannels != dst.nChannels && swr_set_matrix(swr, matrix, src.nChannels == 2 ? 2 : 1) < 0) {
        swr_free(&swr);
        return nullptr;
    }
    if (swr_init(swr) < 0) {
        swr_free(&swr);
        return nullptr;
    }
    return new CAcmStream(src, dst, swr);
}

CAcmStream::CAcmStream(const WAVEFORMATEX& src, const WAVEFORMATEX& dst, SwrContext* swr)
    : m_src(src), m_dst(dst), m_swr(swr), m_silence(size_t(kSilenceSamples) * src.nBlockAlign)
{
    // 8-bit PCM is unsigned with silence at 0x80, so a zeroed buffer would not do. Interleaved
    // samples need one plane.
    uint8_t* planes[1] = {m_silence.data()};
    av_samples_set_silence(planes, 0, kSilenceSamples, src.nChannels, SampleFormat(src));
}

CAcmStream::~CAcmStream() { swr_free(&m_swr); }

DWORD CAcmStream::DestinationBytes(DWORD srcBytes) const
{
    return DWORD(StreamSamples(srcBytes / m_src.nBlockAlign, m_src, m_dst) * m_dst.nBlockAlign);
}

DWORD CAcmStream::SourceBytes(DWORD dstBytes) const
{
    // Rounds down so that the result never overfills: 4096 bytes of 16-bit stereo at 48000 Hz are
    // 1024 samples, which 940 source samples at 44100 Hz fill to 1023. The result is capped at the
    // largest whole block count that fits a DWORD.
    const int64_t samples = int64_t(dstBytes / m_dst.nBlockAlign) * m_src.nSamplesPerSec / m_dst.nSamplesPerSec;
    return DWORD(std::min<int64_t>(samples * m_src.nBlockAlign, UINT32_MAX / m_src.nBlockAlign * m_src.nBlockAlign));
}

void CAcmStream::Restart()
{
    // Closing and initialising again drops the samples held in the filter but keeps the context's
    // settings.
    swr_close(m_swr);
    swr_init(m_swr);
    m_nSamplesIn = m_nSamplesOut = 0;
    m_pending.clear();
    m_nPendingStart = 0;
}

bool CAcmStream::Resample(const BYTE* src, int64_t samples)
{
    // An upper bound, so the queue grows to the worst case first and shrinks to what was really
    // made afterwards.
    const int room = swr_get_out_samples(m_swr, int(samples));
    if (room < 0) return false;
    // Bytes already handed out are removed before appending, which keeps the queue from growing
    // with the length of the stream.
    if (m_nPendingStart) {
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(m_nPendingStart));
        m_nPendingStart = 0;
    }
    const size_t at = m_pending.size();
    m_pending.resize(at + size_t(room) * m_dst.nBlockAlign);
    uint8_t* out[1] = {m_pending.data() + at};
    const uint8_t* in[1] = {src};
    const int made = swr_convert(m_swr, out, room, samples ? in : nullptr, int(samples));
    if (made < 0) {
        m_pending.resize(at);
        return false;
    }
    m_pending.resize(at + size_t(made) * m_dst.nBlockAlign);
    m_nSamplesOut += made;
    return true;
}

bool CAcmStream::FinishStream()
{
    // Silence after the last sample pushes out what the filter still holds; the stream
    // then ends at exactly the length its source and the two rates give.
    const int64_t total = StreamSamples(m_nSamplesIn, m_src, m_dst);
    while (m_nSamplesOut < total)
        if (!Resample(m_silence.data(), kSilenceSamples)) return false;
    // The last block of silence usually makes more than is missing; the surplus lies at the end of
    // the queue and is cut off there.
    const int64_t excess = m_nSamplesOut - total;
    m_pending.resize(m_pending.size() - size_t(excess) * m_dst.nBlockAlign);
    // The filter is left empty for a following stream, while the queue stays, since Convert still
    // has to hand it out.
    swr_close(m_swr);
    swr_init(m_swr);
    m_nSamplesIn = m_nSamplesOut = 0;
    return true;
}

MMRESULT CAcmStream::Convert(ACMSTREAMHEADER& header, DWORD flags)
{
    if (flags & ACM_STREAMCONVERTF_START) Restart();
    // A partial sample at the end is left out and not reported as used: 1023 bytes in 4-byte
    // blocks count as 255 samples, 1020 bytes.
    const int64_t samples = header.cbSrcLength / m_src.nBlockAlign;
    if (samples > 0) {
        if (!Resample(header.pbSrc, samples)) return MMSYSERR_ERROR;
        m_nSamplesIn += samples;
    }
    if ((flags & ACM_STREAMCONVERTF_END) && !FinishStream()) return MMSYSERR_ERROR;

    const size_t ready = m_pending.size() - m_nPendingStart;
    // Rounded down to whole blocks so that a sample is never split between two calls.
    const size_t room = header.cbDstLength / m_dst.nBlockAlign * m_dst.nBlockAlign;
    const size_t n = std::min(ready, room);
    if (n) std::memcpy(header.pbDst, m_pending.data() + m_nPendingStart, n);
    m_nPendingStart += n;
    if (m_nPendingStart == m_pending.size()) {
        m_pending.clear();
        m_nPendingStart = 0;
    }
    header.cbSrcLengthUsed = DWORD(samples * m_src.nBlockAlign);
    header.cbDstLengthUsed = DWORD(n);
    return MMSYSERR_NOERROR;
}
