/*
 * Opens, trims, tunes and stores a sound clip. Opening gives the clip a random-access reader;
 * playback adds a second one, and m_pCurReader points at whichever is in use, so ending playback
 * must point it back before anything reads again. Trimming turns the reader's length in samples
 * into frames through m_dStep, which holds samples per frame times 10000, and keeps the result in
 * m_marks as source frames. Without a reader the length is 0, so no positive length counts as
 * valid once the step is above about 5000.
 */
#include "project/PaneSound.h"

#include <algorithm>
#include <climits>

#include "media/PathRoutines.h"
#include "platform/framework/Archive.h"
#include "platform/framework/FileException.h"
#include "platform/win/SplitPath.h"
#include "project/ClipFileOpening.h"
#include "project/ClipMath.h"
#include "project/FrelDoc.h"
#include "project/services/ProjectServices.h"
#include "res/Strings.h"

IMPLEMENT_SERIAL(CPaneSound, CPane, VERSIONABLE_SCHEMA | 3)

namespace {
constexpr UINT kIdsSound = 97;
constexpr UINT kIdsSoundFilter = 149;
constexpr int kSoundInfoTemplate = 298;

// The format the tuning dialog plays: the given one, made 16-bit PCM when it is not PCM.
WAVEFORMATEX PlaybackFormat(const WAVEFORMATEX& format)
{
    // PCM passes through whatever its sample size. Any other format keeps its channels and rate:
    // stereo at 44100 becomes 4 bytes per sample frame and 176400 bytes per second.
    if (format.wFormatTag == WAVE_FORMAT_PCM) return format;
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = format.nChannels;
    f.nSamplesPerSec = format.nSamplesPerSec;
    f.wBitsPerSample = 16;
    f.nBlockAlign = WORD(format.nChannels * 2);
    f.nAvgBytesPerSec = f.nBlockAlign * format.nSamplesPerSec;
    return f;
}
}

CPaneSound::CPaneSound() = default;

CPaneSound::CPaneSound(const CString& path, int rate, int displayMode) : CPane(path, rate, displayMode)
{
    Open(FALSE);
    // The rate counts frames per 1000 s, so 44100 samples per second at rate 25000 give 17640000,
    // which is 1764 samples per frame times 10000. Open must have filled m_pFileFormat before this
    // line.
    m_dStep = m_dBaseStep = double(m_pFileFormat->nSamplesPerSec) * 10000000.0 / double(rate);
    m_marks[0] = 0;
    // The out mark is the source's length in whole frames: 441000 samples with a step of 17640000
    // give 250. A last partial frame is dropped.
    m_marks[1] = DWORD(std::max(0, TruncToInt(double(GetSourceLength()) * 10000.0 / m_dStep)));
    m_envelope.Add(CPoint(0, kUnityLevel));
    m_envelope.Add(CPoint(GetLength() - 1, kUnityLevel));
    if (m_strAlias.empty()) m_strAlias = SplitPath(m_strPath).fname;
}

CPaneSound::CPaneSound(const CPaneSound& other) : CPane(other), m_envelope(other.m_envelope)
{
    // The readers are not shared with the original, because each clip deletes its own in the
    // destructor.
    Open(FALSE);
}

CPaneSound::~CPaneSound() { CloseReaders(); }

void CPaneSound::CloseReaders()
{
    // Ending playback first releases the second reader and points m_pCurReader at m_pReader, which
    // is deleted next; hence the pointer is cleared last.
    EndPlayback();
    DeleteReader(m_pReader);
    m_pCurReader = nullptr;
}

BOOL CPaneSound::Open(BOOL interactive)
{
    const BOOL opened = OpenClipFile(
        *this, interactive,
        [&] {
            CloseReaders();
            m_pReader = NewReader(m_strPath, 0);
            return m_pReader ? TRUE : FALSE;
        },
        [](CString& path) {
            const CString ext = LowerExtension(path);
            // The filter index is 1 for wav files, 2 for another extension the filter names and 3
            // for the rest.
            const int index = ext == ".wav" ? 1 : FilterNamesExtension(kIdsSoundFilter, ext) ? 2 : 3;
            return FindMediaFile(path, kIdsSoundFilter, index);
        });
    if (!opened) {
        CloseReaders();
        return FALSE;
    }
    const WAVEFORMATEX format = ReaderFormat(m_pReader);
    // A zero sample rate would make the step 0, and a zero block size would be divided by when
    // reading.
    if (format.nSamplesPerSec == 0 || format.nBlockAlign == 0) {
        CloseReaders();
        AfxThrowFileException(CFileException::generic, -1, m_strPath);
    }
    m_pFileFormat = std::make_unique<WAVEFORMATEX>(format);
    m_fmtDisplay = DisplayFormatOf(format);
    m_pCurReader = m_pReader;
    return TRUE;
}

int64_t CPaneSound::GetSourceLength() const { return m_pCurReader ? ReaderLength(m_pCurReader) : 0; }

void CPaneSound::BeginPlayback()
{
    // This also points m_pCurReader back at m_pReader, so if the second reader cannot be opened,
    // sound still comes from the first one.
    EndPlayback();
    if (!m_pReader) return;
    m_pPlayReader = NewReader(m_strPath, 1);
    if (m_pPlayReader) m_pCurReader = m_pPlayReader;
    m_bRestart = TRUE;
}

void CPaneSound::EndPlayback()
{
    DeleteReader(m_pPlayReader);
    m_playConversion.Close();
    m_playPending.clear();
    m_pCurReader = m_pReader;
}

void CPaneSound::ShowInfo(CFrelDoc* doc) { GetProjectServices().dialogs->RunClipInfo(kSoundInfoTemplate, this, doc); }

CString CPaneSound::GetTypeName() const { return LoadString(kIdsSound); }

BOOL CPaneSound::IsValidLength(int length) const
{
    if (length <= 0 || !(m_dStep > 0.0)) return FALSE;
    // The 5000 is a tolerance of half a sample in the 10000ths used here. With 441000 samples and
    // a step of 17640000, 250 frames pass and 251 do not.
    return (double(GetSourceLength()) * 10000.0 + 5000.0) / m_dStep >= double(length);
}

void CPaneSound::SetLength(int length)
{
    if (length < 1) return;
    if (IsValidLength(length)) {
        m_marks[1] = m_marks[0] + DWORD(length);
        return;
    }
    if (!(m_dStep > 0.0)) return;
    // With 250 source frames and an in-point of 40, asking for 300 frames sets the out mark to
    // 250, leaving 210 frames.
    const int end = TruncToInt(double(GetSourceLength()) * 10000.0 / m_dStep);
    // The end of the source, when any of it lies after the in-point.
    if (end > GetInPoint()) m_marks[1] = DWORD(end);
}

int CPaneSound::ClampRightEdge(int x) const
{
    const int xr = std::max(x, m_nStart);
    const double source = m_dStep > 0.0 ? double(GetSourceLength()) * 10000.0 / m_dStep : 0.0;
    // The right edge may go as far as the source has sound after the in-point: start 100, 250
    // source frames and in-point 40 give 310.
    const double limit = double(m_nStart) + source - GetInPoint();
    return double(xr) < limit ? xr : TruncToInt(limit);
}

int CPaneSound::ClampLeftEdge(int x) const
{
    // This is where source frame 0 would lie on the timeline: start 100 with in-point 40 allows
    // the edge back to 60. The subtraction is done in 64 bits and held at INT_MIN.
    const int64_t first = int64_t(m_nStart) - GetInPoint();
    return int(std::max<int64_t>(CPane::ClampLeftEdge(x), std::max<int64_t>(first, INT_MIN)));
}

BOOL CPaneSound::Tune(CFrelDoc* doc)
{
    TuneSoundRequest request;
    request.clip = this;
    request.units = doc ? doc->GetTimeUnits() : 0;
    std::copy(m_marks.begin(), m_marks.end(), request.marks.begin());
    const WAVEFORMATEX* project = doc ? doc->GetSoundFormat() : nullptr;
    if (project) request.playbackFormat = PlaybackFormat(*project);
    else if (m_pFileFormat) request.playbackFormat = PlaybackFormat(*m_pFileFormat);
    // A cancelled dialog gets its envelope edits undone from this copy. The marks need no such
    // copy, because the dialog is given its own in the request.
    const CPointList saved = m_envelope;
    if (!GetProjectServices().dialogs->RunTuneSound(request)) {
        m_envelope = saved;
        m_nHotPoint = -1;
        EnvelopeChanged();
        return FALSE;
    }
    // The partner is found before the marks change: a sync partner would be lost afterwards.
    CPane* partner = doc ? doc->FindPartnerClip(this) : nullptr;
    std::copy(request.marks.begin(), request.marks.end(), m_marks.begin());
    if (partner) {
        partner->SetInPoint(GetInPoint());
        partner->SetLength(GetLength());
    }
    EnvelopeChanged();
    return TRUE;
}

void CPaneSound::Serialize(CArchive& ar)
{
    CPane::Serialize(ar);
    if (ar.IsStoring()) {
        m_envelope.Serialize(ar);
        return;
    }
    CPointList envelope;
    envelope.Serialize(ar);
    for (const CPoint& p : envelope.GetPoints()) m_envelope.Add(p);
    m_nHotPoint = -1;
    // The result is not checked: a skipped file leaves the clip loaded without a reader.
    Open(TRUE);
}
