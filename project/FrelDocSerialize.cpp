// The project format: the two clip lists and the settings, as one archive.
#include <cstring>

#include "platform/framework/Archive.h"
#include "platform/win/SplitPath.h"
#include "project/ClipLoadScope.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"

const char kProjectHeader[] = "Frel Document 3.0000";
CString g_strLoadFolder;

namespace {
bool IsFullPathName(const CString& path)
{
    return (!path.empty() && path[0] == '/') || path.find(':') != CString::npos || path.rfind("\\\\", 0) == 0 ||
           path.rfind("//", 0) == 0;
}

void WriteList(CArchive& ar, const std::vector<CPane*>& list)
{
    ar.WriteCount(DWORD(list.size()));
    for (CPane* pane : list) ar.WriteObject(pane);
}

void ReadList(CArchive& ar, std::vector<CPane*>& list)
{
    const DWORD count = ar.ReadCount();
    // Every entry takes at least a 2-byte tag.
    ar.CheckAvailable(count, 2);
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CPane));
        if (!object) AfxThrowArchiveException(CArchiveException::generic);
        list.push_back(static_cast<CPane*>(object));
    }
}

void WritePair(CArchive& ar, int a, int b) { ar << LONG(a) << LONG(b); }
void ReadPair(CArchive& ar, int& a, int& b)
{
    LONG x, y;
    ar >> x >> y;
    a = x;
    b = y;
}
}

void CFrelDoc::ConvertClipPaths(BOOL absolute, const CString& folder)
{
    for (const auto* side : {&m_video, &m_sound})
        for (CPane* pane : *side) {
            CString& path = pane->m_strPath;
            if (path.empty()) continue;
            if (!absolute) {
                if (path.compare(0, folder.size(), folder) == 0) path.erase(0, folder.size());
            } else if (!IsFullPathName(path)) {
                path = folder + path;
            }
        }
}

void CFrelDoc::RemoveMissingClips()
{
    for (auto* side : {&m_video, &m_sound}) {
        for (;;) {
            auto it = std::find_if(side->begin(), side->end(), [](CPane* p) { return p->m_bMissing; });
            if (it == side->end()) break;
            CPane* pane = *it;
            if (CGroupper* top = pane->GetTopGroup()) {
                // The group goes; the clip, now ungrouped, goes on a later pass.
                top->Dissolve();
                continue;
            }
            side->erase(it);
            delete pane;
        }
    }
}

void CFrelDoc::Serialize(CArchive& ar)
{
    const CString filePath = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
    if (!filePath.empty() && !IsAutoSaveFile(filePath.c_str())) m_strProjectPath = filePath;
    const PathParts parts = SplitPath(m_strProjectPath);
    const CString folder = parts.drive + parts.dir;

    if (ar.IsStoring()) {
        ar << CString(kProjectHeader);
        ConvertClipPaths(FALSE, folder);
        try {
            WriteList(ar, m_video);
            WriteList(ar, m_sound);
        } catch (...) {
            ConvertClipPaths(TRUE, folder);
            throw;
        }
        ConvertClipPaths(TRUE, folder);
        WritePair(ar, m_nCellWidth, m_nStripHeight);
        ar << LONG(m_nFramesPerCell) << LONG(m_nRulerUnit) << LONG(m_nTimeUnits) << LONG(m_nFrameRate)
           << LONG(m_nFieldsMode) << LONG(m_nBitsPerPixel) << LONG(m_nDisplayMode) << LONG(m_bSoundOn);
        WritePair(ar, m_nFrameWidth, m_nFrameHeight);
        ar << LONG(m_nOverlayStrips) << LONG(m_nSoundStrips) << LONG(m_nCurrentFrame);
        WritePair(ar, m_nSelStart, m_nSelEnd);
        WritePair(ar, m_nPreviewStart, m_nPreviewEnd);
        ar << m_strPreviewFile;
        BYTE record[CompressionSettings::kStoredSize];
        m_movieCompression.Write(record);
        ar.Write(record, sizeof record);
        m_soundCompression.Write(record);
        ar.Write(record, sizeof record);
        ar.Write(m_soundFormat.data(), sizeof(WAVEFORMATEX));
        return;
    }

    RemoveAllClips();
    g_strLoadFolder = folder;
    // Everything is read and checked before the document takes any of it.
    CClipLoadScope scope;
    CString header;
    ar >> header;
    std::vector<CPane*> video, sound;
    ReadList(ar, video);
    ReadList(ar, sound);
    if (!scope.CheckStructure(video, sound)) AfxThrowArchiveException(CArchiveException::generic);

    int cellWidth, stripHeight, framesPerCell, rulerUnit, timeUnits, rate, fields, bits, mode, soundOn;
    int width, height, overlay, soundStrips, current, selStart, selEnd, prevStart, prevEnd;
    ReadPair(ar, cellWidth, stripHeight);
    LONG v[8];
    for (LONG& x : v) ar >> x;
    framesPerCell = v[0], rulerUnit = v[1], timeUnits = v[2], rate = v[3], fields = v[4], bits = v[5], mode = v[6],
    soundOn = v[7];
    ReadPair(ar, width, height);
    LONG s[3];
    for (LONG& x : s) ar >> x;
    overlay = s[0], soundStrips = s[1], current = s[2];
    ReadPair(ar, selStart, selEnd);
    ReadPair(ar, prevStart, prevEnd);
    CString previewName;
    ar >> previewName;
    BYTE movie[CompressionSettings::kStoredSize], sounds[CompressionSettings::kStoredSize];
    BYTE format[sizeof(WAVEFORMATEX)];
    ar.Read(movie, sizeof movie);
    ar.Read(sounds, sizeof sounds);
    ar.Read(format, sizeof format);
    // These divide every conversion: a file without them is not a project.
    if (cellWidth <= 0 || framesPerCell <= 0 || rate <= 0) AfxThrowArchiveException(CArchiveException::generic);

    scope.Release();
    m_video.swap(video);
    m_sound.swap(sound);
    ConvertClipPaths(TRUE, folder);
    m_nCellWidth = cellWidth;
    m_nStripHeight = stripHeight;
    m_nFramesPerCell = framesPerCell;
    m_nRulerUnit = rulerUnit;
    m_nTimeUnits = timeUnits;
    m_nFrameRate = rate;
    m_nFieldsMode = fields;
    m_nBitsPerPixel = bits;
    m_nDisplayMode = mode;
    m_bSoundOn = soundOn;
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    m_nOverlayStrips = overlay;
    m_nSoundStrips = soundStrips;
    m_nCurrentFrame = current;
    m_nSelStart = selStart;
    m_nSelEnd = selEnd;
    m_nPreviewStart = prevStart;
    m_nPreviewEnd = prevEnd;
    AcceptPreviewFileName(previewName);
    m_movieCompression.Read(movie);
    m_soundCompression.Read(sounds);
    std::memcpy(m_soundFormat.data(), format, sizeof format);
    RemoveMissingClips();
}
