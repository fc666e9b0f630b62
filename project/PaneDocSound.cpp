/*
 * Plays the sound of a nested project as one clip. GetAudio and the display calls all end in
 * NestedSound, which works out where a clip frame starts in the nested mix, has
 * GatherNestedSamples collect the samples from the nested mixer, converts them if the formats
 * differ and applies the envelope. Buffers start out filled with silence, so whatever a later step
 * cannot supply stays silent and the block keeps its full size. The clip owns its nested project
 * and both sound formats, and its archive layout must match between the two halves of Serialize.
 */
#include "project/PaneDocSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/SoundBlocks.h"
#include "platform/framework/Archive.h"
#include "platform/win/SplitPath.h"
#include "project/FrelDoc.h"
#include "project/NestedProject.h"
#include "project/SourceStep.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPaneDocSound, CPaneSound, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsDocSound = 92;
// One frame of sound is never larger than this.
constexpr int64_t kMaxFrameBytes = int64_t(16) << 20;

// PCM the mixer can sum, with a block alignment that matches it.
bool IsUsablePcm(const WAVEFORMATEX& f)
{
    // The alignment test makes the byte arithmetic elsewhere hold: 16-bit stereo needs 2 * 16 / 8
    // = 4 bytes per sample.
    return f.wFormatTag == WAVE_FORMAT_PCM && f.nChannels >= 1 && f.nChannels <= 8 && f.nSamplesPerSec >= 1000 &&
           f.nSamplesPerSec <= 384000 && (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// 8-bit PCM is unsigned and rests at 128, wider samples are signed and rest at 0.
BYTE SilenceOf(const WAVEFORMATEX& f) { return f.wFormatTag == WAVE_FORMAT_PCM && f.wBitsPerSample == 8 ? 128 : 0; }

void WriteFormat(CArchive& ar, const WAVEFORMATEX& f)
{
    // Field order and widths are the archive layout; ReadFormat must keep to the same sequence.
    ar << f.wFormatTag << f.nChannels << f.nSamplesPerSec << f.nAvgBytesPerSec << f.nBlockAlign << f.wBitsPerSample
       << f.cbSize;
}

WAVEFORMATEX ReadFormat(CArchive& ar)
{
    WAVEFORMATEX f{};
    ar >> f.wFormatTag >> f.nChannels >> f.nSamplesPerSec >> f.nAvgBytesPerSec >> f.nBlockAlign >> f.wBitsPerSample >>
        f.cbSize;
    return f;
}
}

CPaneDocSound::CPaneDocSound() = default;

CPaneDocSound::CPaneDocSound(const CString& path, int rate, int displayMode, const CFrelDoc& source)
{
    m_strPath = path;
    m_nRate = rate;
    m_nDisplayMode = displayMode;
    int ownRate = 0;
    m_pNestedDoc = CopyNestedProject(source, rate, &ownRate);
    m_pNestedDoc->m_bSoundOn = TRUE;
    // The block itself, even when the project writes no sound: 18 bytes and no more.
    WAVEFORMATEX format;
    std::memcpy(&format, m_pNestedDoc->GetSoundFormatBlock(), sizeof format);
    m_pFileFormat = std::make_unique<WAVEFORMATEX>(format);
    m_fmtDisplay = format;
    m_marks[0] = 0;
    // Nested frames per clip frame, times 10000: equal rates give 10000. It is set before the out
    // mark, whose calculation is handed this clip.
    m_dStep = m_dBaseStep = rate > 0 ? double(m_pNestedDoc->GetFrameRate()) * 10000.0 / rate : 10000.0;
    m_marks[1] = TruncToMark(NestedSourceLength(*this, GetDuration()));
    m_envelope.Add(CPoint(0, kUnityLevel));
    m_envelope.Add(CPoint(GetLength() - 1, kUnityLevel));
    const PathParts parts = SplitPath(m_strPath);
    m_strAlias = parts.fname + parts.ext;
}

// The NoFile base constructor is used because there is no sound file to open. The nested project
// is copied, so playback switched on in one clip leaves the other's project alone.
CPaneDocSound::CPaneDocSound(const CPaneDocSound& other) : CPaneSound(other, NoFile{})
{
    if (other.m_pFileFormat) m_pFileFormat = std::make_unique<WAVEFORMATEX>(*other.m_pFileFormat);
    m_fmtDisplay = other.m_fmtDisplay;
    if (other.m_pNestedDoc) m_pNestedDoc = CopyNestedProject(*other.m_pNestedDoc);
}

// Defined here because the header knows CFrelDoc by declaration alone, and unique_ptr needs the
// full type to delete it.
CPaneDocSound::~CPaneDocSound() = default;

CString CPaneDocSound::GetTypeName() const { return LoadString(kIdsDocSound); }

int CPaneDocSound::GetDuration() const { return m_pNestedDoc ? m_pNestedDoc->GetDuration() : 0; }

int64_t CPaneDocSound::GetSourceLength() const
{
    if (!m_pNestedDoc || !m_pFileFormat || !IsUsablePcm(*m_pFileFormat) || m_pNestedDoc->GetFrameRate() <= 0) return 0;
    // Rates count frames per 1000 seconds, hence the factor: 250 frames at 25000 with 176400 bytes
    // a second give 1764000 bytes. Widening first keeps the product out of 32 bits.
    return int64_t(GetDuration()) * m_pFileFormat->nAvgBytesPerSec * 1000 / m_pNestedDoc->GetFrameRate();
}

void CPaneDocSound::SetLength(int length) { SetNestedLength(*this, GetDuration(), length); }

BOOL CPaneDocSound::IsValidLength(int length) const { return IsValidNestedLength(*this, GetDuration(), length); }

int CPaneDocSound::ClampLeftEdge(int x) const { return ClampNestedLeftEdge(*this, x); }

int CPaneDocSound::ClampRightEdge(int x) const { return ClampNestedRightEdge(*this, GetDuration(), x); }

void CPaneDocSound::BeginPlayback()
{
    if (m_pNestedDoc) SetNestedPlayback(*m_pNestedDoc, FALSE, TRUE);
}

void CPaneDocSound::EndPlayback()
{
    if (m_pNestedDoc) SetNestedPlayback(*m_pNestedDoc, FALSE, FALSE);
}

// Nothing is checked here: NestedSound must have made sure of the project, a usable format and a
// positive rate. The division gives a first guess for the frame, which the two loops then move to
// the block that really contains the sample, since block starts are rounded.
void CPaneDocSound::GatherNestedSamples(int64_t first, int64_t count, BYTE* data)
{
    const WAVEFORMATEX& format = *m_pFileFormat;
    const int nestedRate = m_pNestedDoc->GetFrameRate();
    const int64_t align = format.nBlockAlign;
    // The nested frame whose block holds sample `first`.
    int64_t g = first * nestedRate / (int64_t(format.nSamplesPerSec) * 1000);
    while (g > 0 && SoundBlockFirstSample(g, format.nSamplesPerSec, nestedRate) > first) --g;
    while (SoundBlockFirstSample(g + 1, format.nSamplesPerSec, nestedRate) <= first) ++g;
    int64_t done = 0;
    while (done < count && g <= INT32_MAX) {
        BYTE* block = nullptr;
        const int bytes = m_pNestedDoc->MixSound(int(g), &block, &format);
        // Takes ownership at once, so the early return below frees the block too. Samples not
        // reached keep the silence the caller put in.
        const std::unique_ptr<BYTE[]> owned(block);
        if (!block || bytes <= 0) return;
        // If first is 4000, count is 1764 and blocks of 1764 samples start at 3528 and 5292, the
        // first pass skips 472 and takes 1292, and the second skips none and takes the remaining
        // 472.
        const int64_t skip = std::max<int64_t>(first + done - SoundBlockFirstSample(g, format.nSamplesPerSec, nestedRate), 0);
        const int64_t take = std::min(count - done, int64_t(bytes) / align - skip);
        if (take > 0) {
            std::memcpy(data + done * align, block + skip * align, size_t(take * align));
            done += take;
        }
        ++g;
    }
}

DWORD CPaneDocSound::NestedSound(int frame, BYTE** out, const WAVEFORMATEX& want, int rate)
{
    *out = nullptr;
    if (rate <= 0 || want.nBlockAlign == 0 || want.nSamplesPerSec == 0) return 0;
    if (MaxSoundBlockBytes(want, rate) > kMaxFrameBytes) return 0;
    const int64_t start = std::max(m_nStart, 0);
    // The size depends on the timeline position, not just on the format: 44100 samples a second at
    // rate 29970 is about 1471.47 per frame, so blocks differ in length.
    const int64_t bytes = SoundBlockBytes(start + frame, want, rate);
    if (bytes <= 0) return 0;
    BYTE* buffer = new BYTE[size_t(bytes)];
    // Silence goes in before the remaining checks, so their early return still hands out a full
    // block.
    std::memset(buffer, SilenceOf(want), size_t(bytes));
    *out = buffer;
    const int nestedRate = m_pNestedDoc ? m_pNestedDoc->GetFrameRate() : 0;
    if (!m_pNestedDoc || !m_pFileFormat || !IsFrameValid(frame) || nestedRate <= 0 || !IsUsablePcm(*m_pFileFormat) ||
        MaxSoundBlockBytes(*m_pFileFormat, rate) > kMaxFrameBytes)
        return DWORD(bytes);

    // Where clip frame `frame` starts in the nested mix: the in-point's position, then
    // the timeline's blocks from the start on, so that successive frames join up.
    const WAVEFORMATEX& nested = *m_pFileFormat;
    const uint32_t sps = nested.nSamplesPerSec;
    // Nested samples per timeline sample. With the step the constructor sets it comes to 1.
    const double scale = m_dStep * double(rate) / (10000.0 * nestedRate);
    // For in-point 50 at step 10000, 44100 samples a second and nested rate 25000 this is sample
    // 88200, two seconds in.
    const int64_t inPoint = int64_t(std::floor(double(GetInPoint()) * m_dStep * sps * 1000.0 / (10000.0 * nestedRate)));
    const int64_t first = inPoint + int64_t(std::floor(
        double(SoundBlockFirstSample(start + frame, sps, rate) - SoundBlockFirstSample(start, sps, rate)) * scale));
    const int64_t count = SoundBlockSamples(start + frame, sps, rate);
    std::vector<BYTE> samples(size_t(count * nested.nBlockAlign), SilenceOf(nested));
    GatherNestedSamples(first, count, samples.data());

    if (CSoundConversion::SameFormat(nested, want)) {
        std::memcpy(buffer, samples.data(), size_t(std::min<int64_t>(bytes, int64_t(samples.size()))));
    } else {
        CSoundConversion conversion;
        std::vector<BYTE> converted;
        // A conversion that cannot be made leaves the frame silent.
        if (conversion.Open(nested, want) &&
            conversion.Convert(samples.data(), DWORD(samples.size()), converted, TRUE, TRUE))
            std::memcpy(buffer, converted.data(), std::min(converted.size(), size_t(bytes)));
    }
    // The envelope is applied to the converted samples and counts from the source start, hence the
    // in-point. 7056 bytes of 16-bit stereo are 7056 * 8 / 32 = 1764 samples.
    if (want.wBitsPerSample && want.nChannels)
        ApplyEnvelope(GetInPoint() + frame, buffer, DWORD(bytes * 8 / (want.wBitsPerSample * want.nChannels)), &want,
                      nullptr);
    return DWORD(bytes);
}

DWORD CPaneDocSound::GetAudio(int frame, BYTE** out, const WAVEFORMATEX* want, int rate, DWORD*)
{
    if (out) *out = nullptr;
    if (!want) return 0;
    BYTE* buffer = nullptr;
    const DWORD bytes = NestedSound(frame, &buffer, *want, rate);
    // The caller takes over the buffer and frees it with delete[]. Without out, the call merely
    // reports the size.
    if (out) *out = buffer;
    else delete[] buffer;
    return bytes;
}

DWORD CPaneDocSound::GetDisplaySamples(int frame, BYTE** out, const WAVEFORMATEX* want, int rate)
{
    return GetAudio(frame, out, want ? want : &m_fmtDisplay, rate, nullptr);
}

DWORD CPaneDocSound::WaveformSamples(int frame, BYTE** out, DWORD* size)
{
    const DWORD bytes = GetDisplaySamples(frame, out, &m_fmtDisplay, m_nRate);
    // out must not be null here, unlike in GetAudio.
    if (size) *size = *out ? bytes : 0;
    return bytes;
}

void CPaneDocSound::Serialize(CArchive& ar)
{
    CPaneSound::Serialize(ar);
    if (ar.IsStoring()) {
        // Loading expects a nested project every time, so a clip without one stores an empty
        // document.
        if (!m_pNestedDoc) m_pNestedDoc = std::make_unique<CFrelDoc>(1);
        ar << m_pNestedDoc->GetProjectPath();
        WriteFormat(ar, m_fmtDisplay);
        WriteFormat(ar, m_pFileFormat ? *m_pFileFormat : m_fmtDisplay);
        WriteNestedProject(ar, *m_pNestedDoc);
        return;
    }
    CString path;
    ar >> path;
    const WAVEFORMATEX display = ReadFormat(ar);
    const WAVEFORMATEX file = ReadFormat(ar);
    // Everything is read into locals first; if reading throws, the clip keeps its former formats
    // and project.
    std::unique_ptr<CFrelDoc> doc = ReadNestedProject(ar, path);
    m_fmtDisplay = display;
    m_pFileFormat = std::make_unique<WAVEFORMATEX>(file);
    m_pNestedDoc = std::move(doc);
}
