// Reading a sound clip's samples: one project frame at a time, in the wanted format.
#include <algorithm>
#include <cstring>

#include "media/SoundBlocks.h"
#include "project/PaneSound.h"

#include "media/AudioFileReader.h"
#include "media/MyException.h"

namespace {
// No frame of sound is larger than this: a rate that would ask for more reads nothing.
constexpr int64_t kMaxFrameBytes = int64_t(1) << 28;

BYTE SilenceOf(const WAVEFORMATEX& format)
{
    // 8-bit PCM is unsigned, so its zero line is the byte 128; the other formats are filled with
    // zero bytes.
    return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 8 ? 128 : 0;
}
}

CAudioFileReader* CPaneSound::NewReader(const CString& path, int mode)
{
    // The framework throws exceptions by pointer, so each one caught must be released with Delete.
    // Callers see a null reader instead of an exception.
    try {
        return new CAudioFileReader(path, mode);
    } catch (CException* e) {
        e->Delete();
    }
    return nullptr;
}

void CPaneSound::DeleteReader(CAudioFileReader*& reader)
{
    delete reader;
    reader = nullptr;
}

DWORD CPaneSound::ReadSamples(CAudioFileReader* reader, int64_t first, BYTE* data, DWORD bytes)
{
    DWORD got = 0;
    try {
        reader->Read(first, data, bytes, &got);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    // Callers use the result as an offset into their buffer and fill the rest from there, so it
    // must not exceed what was asked for. A read that threw counts as 0 bytes.
    return std::min(got, bytes);
}

void CPaneSound::SeekReader(CAudioFileReader* reader, int64_t sample)
{
    try {
        reader->Seek(sample, FALSE);
    } catch (CException* e) {
        e->Delete();
    }
}

int64_t CPaneSound::ReaderLength(const CAudioFileReader* reader) { return const_cast<CAudioFileReader*>(reader)->GetLength(); }

WAVEFORMATEX CPaneSound::ReaderFormat(CAudioFileReader* reader)
{
    WAVEFORMATEX format{};
    reader->GetFormat(&format);
    return format;
}

int64_t CPaneSound::SourceFirstSample(int frame, int rate) const
{
    if (!m_pFileFormat) return 0;
    const uint32_t sps = m_pFileFormat->nSamplesPerSec;
    // A start before the timeline's zero is treated as 0, here and in the block size that
    // ReadFrame computes.
    const int64_t start = std::max(m_nStart, 0);
    // For frame 0 the last two terms cancel, leaving the in-point's first sample. At 44100 samples
    // per second and rate 25000, in-point 10 and frame 2 give 17640 + 3528 = 21168.
    return SoundBlockFirstSample(GetInPoint(), sps, rate) + SoundBlockFirstSample(start + frame, sps, rate) -
           SoundBlockFirstSample(start, sps, rate);
}

DWORD CPaneSound::ReadRange(CAudioFileReader* reader, int64_t first, BYTE* data, DWORD bytes) const
{
    const DWORD got = ReadSamples(reader, first, data, bytes);
    // The playback reader is read once only; the second try is for random access.
    if (got >= bytes || reader == m_pPlayReader || !m_pFileFormat) return got;
    // A range read that stopped short inside the file is asked once more: the graph
    // can end a run before its data arrived.
    const int64_t end = (first + bytes / m_pFileFormat->nBlockAlign);
    // A range that runs past the end of the source is expected to come back short, so it is not
    // read again.
    if (end > ReaderLength(reader)) return got;
    // Both reads fill the buffer from its beginning, so their counts are not added; the larger one
    // is returned.
    return std::max(got, ReadSamples(reader, first, data, bytes));
}

DWORD CPaneSound::ReadFrame(CAudioFileReader* reader, int frame, BYTE** out, DWORD* size, const WAVEFORMATEX& want,
                            int rate)
{
    *out = nullptr;
    *size = 0;
    if (!reader || !m_pFileFormat || rate <= 0 || want.nBlockAlign == 0) return 0;
    const WAVEFORMATEX& file = *m_pFileFormat;
    const BOOL valid = IsFrameValid(frame);
    const int64_t first = SourceFirstSample(frame, rate);
    // Taking the difference of two first samples lets the block size vary where the rate does not
    // divide evenly: 44100 samples per second at rate 29970 are about 1471.47 samples per frame,
    // so whole-sample blocks must differ in length.
    const int64_t sourceSamples = SourceFirstSample(frame + 1, rate) - first;
    const int64_t sourceBytes = sourceSamples * file.nBlockAlign;
    const int64_t wantBytes = SoundBlockBytes(int64_t(std::max(m_nStart, 0)) + frame, want, rate);
    // Both sizes are checked before any buffer is allocated and before they are narrowed to DWORD.
    if (sourceBytes <= 0 || wantBytes <= 0 || sourceBytes > kMaxFrameBytes || wantBytes > kMaxFrameBytes) return 0;
    const BYTE silence = SilenceOf(want);

    if (CSoundConversion::SameFormat(file, want)) {
        BYTE* buffer = new BYTE[size_t(wantBytes)];
        // A frame outside the clip reads nothing but still gets a full buffer, which the next line
        // turns into silence.
        const DWORD got = valid ? ReadRange(reader, first, buffer, DWORD(wantBytes)) : 0;
        std::memset(buffer + got, silence, size_t(wantBytes - got));
        *out = buffer;
        *size = DWORD(wantBytes);
        return got;
    }

    const bool readingOn = reader == m_pPlayReader;
    std::vector<BYTE> local, converted;
    std::vector<BYTE>& source = readingOn ? m_playSource : local;
    // The whole block is filled with silence first and later converted at full size, even after a
    // short read. What the file did not give thus becomes silence, and the converted stream keeps
    // its timing.
    source.assign(size_t(sourceBytes), SilenceOf(file));
    const DWORD got = valid ? ReadRange(reader, first, source.data(), DWORD(sourceBytes)) : 0;
    if (readingOn) {
        // One stream across frames: resampled sound has no seam at the frame edges.
        if (!m_playConversion.IsFor(file, want)) {
            // The leftover bytes are in the previous target format and cannot be joined to the new
            // one.
            m_playPending.clear();
            m_bPlayStreamStarted = false;
            if (!m_playConversion.Open(file, want)) return 0;
        }
        if (!m_playConversion.Convert(source.data(), DWORD(sourceBytes), m_playPending, !m_bPlayStreamStarted, FALSE))
            return 0;
        m_bPlayStreamStarted = true;
        // A resampler need not give exactly one frame per call. If 7684 bytes are pending and the
        // frame takes 7680, the last 4 stay for the next call; if too few are pending, the end of
        // the frame is filled with silence below.
        const size_t take = std::min(m_playPending.size(), size_t(wantBytes));
        converted.assign(m_playPending.begin(), m_playPending.begin() + ptrdiff_t(take));
        m_playPending.erase(m_playPending.begin(), m_playPending.begin() + ptrdiff_t(take));
    } else {
        // Random access uses a conversion of its own for each frame, begun and finished in one
        // call, so nothing carries over from a frame read before it.
        CSoundConversion conversion;
        if (!conversion.Open(file, want)) return 0;
        if (!conversion.Convert(source.data(), DWORD(sourceBytes), converted, TRUE, TRUE)) return 0;
    }
    BYTE* buffer = new BYTE[size_t(wantBytes)];
    const size_t copied = std::min(converted.size(), size_t(wantBytes));
    std::memcpy(buffer, converted.data(), copied);
    std::memset(buffer + copied, silence, size_t(wantBytes) - copied);
    *out = buffer;
    *size = DWORD(wantBytes);
    if (got >= sourceBytes) return DWORD(wantBytes);
    // The share of the block that the file held, in whole wanted samples.
    const int64_t held = int64_t(got / file.nBlockAlign) * (wantBytes / want.nBlockAlign) / sourceSamples;
    return DWORD(held * want.nBlockAlign);
}

DWORD CPaneSound::DisplaySamples(CAudioFileReader* reader, int frame, BYTE** out, DWORD* size,
                                 const WAVEFORMATEX* want, int rate)
{
    BYTE* buffer = nullptr;
    DWORD bytes = 0;
    // With neither a wanted nor a file format the structure is all zero, and ReadFrame refuses it
    // for its block size of 0.
    const WAVEFORMATEX format = want ? *want : m_pFileFormat ? *m_pFileFormat : WAVEFORMATEX{};
    const DWORD got = ReadFrame(reader, frame, &buffer, &bytes, format, rate);
    // The sample size and channel count are divisors in the count of sample frames: 7680 bytes of
    // 16-bit stereo are 1920. The in-point is added because envelope points lie at source frames,
    // not at clip-relative ones.
    if (buffer && format.wBitsPerSample && format.nChannels)
        ApplyEnvelope(GetInPoint() + frame, buffer, DWORD(int64_t(bytes) * 8 / (format.wBitsPerSample * format.nChannels)),
                      &format, nullptr);
    if (size) *size = bytes;
    if (out) *out = buffer;
    else delete[] buffer;
    return got;
}

DWORD CPaneSound::GetDisplaySamples(int frame, BYTE** out, const WAVEFORMATEX* want, int rate)
{
    return DisplaySamples(m_pCurReader, frame, out, nullptr, want, rate);
}

DWORD CPaneSound::GetAudio(int frame, BYTE** out, const WAVEFORMATEX* want, int rate, DWORD* levels)
{
    if (out) *out = nullptr;
    if (!want) return 0;
    // Only the first frame after BeginPlayback seeks; the following ones read on. Converted bytes
    // still pending belong to the old position and are dropped.
    if (m_pPlayReader && m_bRestart) {
        m_bRestart = FALSE;
        SeekReader(m_pCurReader, SourceFirstSample(frame, rate));
        m_playConversion.Close();
        m_playPending.clear();
    }
    BYTE* buffer = nullptr;
    DWORD bytes = 0;
    const DWORD got = ReadFrame(m_pCurReader, frame, &buffer, &bytes, *want, rate);
    // Without `out` the frame is still read, which moves a playback stream on, but `levels` is
    // left untouched.
    if (!out) {
        delete[] buffer;
        return got;
    }
    if (buffer && want->wBitsPerSample && want->nChannels)
        ApplyEnvelope(GetInPoint() + frame, buffer, DWORD(int64_t(bytes) * 8 / (want->wBitsPerSample * want->nChannels)),
                      want, levels);
    *out = buffer;
    return got;
}

DWORD CPaneSound::GetFramePeaks(int frame, const WAVEFORMATEX* want)
{
    BYTE* buffer = nullptr;
    // The peaks stay 0 when the frame cannot be read or its sample size is one the envelope does
    // not handle.
    DWORD levels = 0;
    GetAudio(frame, &buffer, want, m_nRate, &levels);
    delete[] buffer;
    return levels;
}
