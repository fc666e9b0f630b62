/*
 * Converts sound blocks through one or two ACM streams. Open picks the stages and remembers the
 * pair of formats, which IsFor later compares so that a caller can keep using an open conversion.
 * Convert then feeds each block through the stages in order, with m_middle carrying the bytes
 * between them. Close releases the streams and may be called repeatedly.
 */
#include "project/SoundConversion.h"

#include <algorithm>

#include "platform/acm/Acm.h"

WAVEFORMATEX DisplayFormatOf(const WAVEFORMATEX& format)
{
    WAVEFORMATEX d{};
    d.wFormatTag = WAVE_FORMAT_PCM;
    d.nChannels = format.nChannels;
    d.nSamplesPerSec = format.nSamplesPerSec;
    d.wBitsPerSample = 8;
    // One byte per sample makes a block as many bytes as there are channels: 22050 Hz stereo gives
    // blocks of 2 bytes and 44100 bytes per second.
    d.nBlockAlign = format.nChannels;
    d.nAvgBytesPerSec = format.nSamplesPerSec * d.nBlockAlign;
    d.cbSize = 0;
    return d;
}

BOOL CSoundConversion::SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec &&
           a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nBlockAlign == b.nBlockAlign &&
           a.wBitsPerSample == b.wBitsPerSample;
}

BOOL CSoundConversion::NeedsIntermediate(const WAVEFORMATEX& from, const WAVEFORMATEX& to)
{
    // A PCM source always goes in one step. A compressed 4-bit source going to 16-bit PCM differs
    // in bits, so it takes two.
    return from.wFormatTag != WAVE_FORMAT_PCM &&
           (from.nChannels != to.nChannels || from.nSamplesPerSec != to.nSamplesPerSec ||
            from.nAvgBytesPerSec != to.nAvgBytesPerSec || from.wBitsPerSample != to.wBitsPerSample);
}

BOOL CSoundConversion::IsFor(const WAVEFORMATEX& from, const WAVEFORMATEX& to) const
{
    return IsOpen() && SameFormat(from, m_from) && SameFormat(to, m_to);
}

BOOL CSoundConversion::Open(const WAVEFORMATEX& from, const WAVEFORMATEX& to)
{
    Close();
    WAVEFORMATEX src = from, middle = DisplayFormatOf(from), dst = to;
    const WAVEFORMATEX* stages[3] = {&src, &dst, nullptr};
    if (NeedsIntermediate(from, to)) {
        stages[1] = &middle;
        stages[2] = &dst;
    }
    // The null third entry ends the loop after one stage when no intermediate is needed.
    for (int i = 0; i < 2 && stages[i + 1]; ++i) {
        HACMSTREAM stream = nullptr;
        if (acmStreamOpen(&stream, nullptr, const_cast<WAVEFORMATEX*>(stages[i]), const_cast<WAVEFORMATEX*>(stages[i + 1]),
                          nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) {
            // Frees the first stage when the second one fails to open.
            Close();
            return FALSE;
        }
        m_streams[i] = stream;
        m_nStreams = i + 1;
    }
    // Set only on success; after a failure the old formats remain, but IsFor tests IsOpen first.
    m_from = from;
    m_to = to;
    return TRUE;
}

void CSoundConversion::Close()
{
    for (void*& s : m_streams) {
        if (s) acmStreamClose(static_cast<HACMSTREAM>(s), 0);
        s = nullptr;
    }
    m_nStreams = 0;
}

BOOL CSoundConversion::ConvertStream(int index, const BYTE* source, DWORD bytes, std::vector<BYTE>& out, BOOL start,
                                     BOOL end)
{
    auto stream = static_cast<HACMSTREAM>(m_streams[index]);
    DWORD size = 0;
    if (acmStreamSize(stream, bytes, &size, ACM_STREAMSIZEF_SOURCE) != 0) return FALSE;
    // Marks the end of what the caller already has, and every failure below cuts back to it. With
    // 100 bytes present, 400 reserved and 380 produced, `out` ends at 480.
    const size_t at = out.size();
    out.resize(at + size);
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof(header);
    header.pbSrc = const_cast<BYTE*>(source);
    header.cbSrcLength = bytes;
    header.pbDst = out.data() + at;
    header.cbDstLength = size;
    if (acmStreamPrepareHeader(stream, &header, 0) != 0) {
        out.resize(at);
        return FALSE;
    }
    DWORD flags = ACM_STREAMCONVERTF_BLOCKALIGN;
    if (start) flags |= ACM_STREAMCONVERTF_START;
    if (end) flags |= ACM_STREAMCONVERTF_END;
    const BOOL ok = acmStreamConvert(stream, &header, flags) == 0;
    const DWORD used = ok ? header.cbDstLengthUsed : 0;
    // Needed after a failed conversion too, and before the buffer is resized under the header.
    acmStreamUnprepareHeader(stream, &header, 0);
    out.resize(at + std::min<DWORD>(used, size));
    return ok;
}

BOOL CSoundConversion::Convert(const BYTE* source, DWORD bytes, std::vector<BYTE>& out, BOOL start, BOOL end)
{
    if (m_nStreams == 1) return ConvertStream(0, source, bytes, out, start, end);
    if (m_nStreams != 2) return FALSE;
    // ConvertStream appends, so the previous block's bytes must go first.
    m_middle.clear();
    if (!ConvertStream(0, source, bytes, m_middle, start, end)) return FALSE;
    return ConvertStream(1, m_middle.data(), DWORD(m_middle.size()), out, start, end);
}
