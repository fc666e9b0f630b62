// The project format: the two clip lists and the settings, as one archive.
#include <cstring>

#include "platform/framework/Archive.h"
#include "platform/win/SplitPath.h"
#include "project/ClipLoadScope.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/Pane.h"
#include "project/RecordClasses.h"

const char kProjectHeader[] = "Frel Document 3.0000";
CString g_strLoadFolder;

namespace {
// The largest cell the frame size dialog sets: 120 pixels high, 160 wide.
constexpr int kMaxCellWidth = 160;
constexpr int kMaxStripHeight = 120;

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

// The video list holds picture-producing clips only, the sound list sound clips only.
bool BelongsToList(const CPane* pane, bool video)
{
    return video ? pane->HasPicture() : (pane->HasSound() && !pane->HasPicture());
}

void ReadList(CArchive& ar, std::vector<CPane*>& list, bool video)
{
    const DWORD count = ar.ReadCount();
    // Every entry takes at least a 2-byte tag.
    ar.CheckAvailable(count, 2);
    for (DWORD i = 0; i < count; ++i) {
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CPane));
        if (!object) AfxThrowArchiveException(CArchiveException::generic);
        auto* pane = static_cast<CPane*>(object);
        // Pushed first: the load scope frees it with the rest when it is refused.
        list.push_back(pane);
        if (!BelongsToList(pane, video)) {
            auto* e = new CArchiveException(CArchiveException::badClass, ar.GetFile() ? ar.GetFile()->GetFilePath() : CString());
            e->m_strClassName = pane->GetRuntimeClass()->m_lpszClassName;
            throw e;
        }
    }
}

void WritePair(CArchive& ar, int a, int b) { ar << LONG(a) << LONG(b); }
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
    // The document takes the file's path only once the whole file went through.
    const CString projectPath =
        !filePath.empty() && !IsAutoSaveFile(filePath.c_str()) ? filePath : m_strProjectPath;
    const PathParts parts = SplitPath(projectPath);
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
        m_strProjectPath = projectPath;
        return;
    }

    // The lists name their clips' classes: every record class is known by then.
    RegisterRecordClasses();
    // Nothing of the document changes until everything was read and checked; the
    // clips read so far go with the scope when the reading stops.
    const CString previousLoadFolder = g_strLoadFolder;
    g_strLoadFolder = folder;
    try {
        CClipLoadScope scope;
        CString header;
        ar >> header;
        std::vector<CPane*> video, sound;
        ReadList(ar, video, true);
        ReadList(ar, sound, false);
        if (!scope.CheckStructure(video, sound)) AfxThrowArchiveException(CArchiveException::generic, filePath);

        LONG v[19];
        for (LONG& x : v) ar >> x;
        CString previewName;
        ar >> previewName;
        BYTE movie[CompressionSettings::kStoredSize], sounds[CompressionSettings::kStoredSize];
        BYTE format[sizeof(WAVEFORMATEX)];
        ar.Read(movie, sizeof movie);
        ar.Read(sounds, sizeof sounds);
        ar.Read(format, sizeof format);
        // These divide every conversion: a file without them is not a project. The cell
        // size is what the frame size dialog can set; beyond it a paint would not end.
        if (v[0] <= 0 || v[0] > kMaxCellWidth || v[1] <= 0 || v[1] > kMaxStripHeight || v[2] <= 0 || v[5] <= 0)
            AfxThrowArchiveException(CArchiveException::generic, filePath);

        scope.Release();
        RemoveAllClips();
        m_video.swap(video);
        m_sound.swap(sound);
        m_strProjectPath = projectPath;
        ConvertClipPaths(TRUE, folder);
        m_nCellWidth = v[0];
        m_nStripHeight = v[1];
        m_nFramesPerCell = v[2];
        m_nRulerUnit = v[3];
        m_nTimeUnits = v[4];
        m_nFrameRate = v[5];
        m_nFieldsMode = v[6];
        m_nBitsPerPixel = v[7];
        m_nDisplayMode = v[8];
        m_bSoundOn = v[9];
        m_nFrameWidth = v[10];
        m_nFrameHeight = v[11];
        m_nOverlayStrips = v[12];
        m_nSoundStrips = v[13];
        m_nCurrentFrame = v[14];
        m_nSelStart = v[15];
        m_nSelEnd = v[16];
        m_nPreviewStart = v[17];
        m_nPreviewEnd = v[18];
        AcceptPreviewFileName(previewName);
        m_movieCompression.Read(movie);
        m_soundCompression.Read(sounds);
        std::memcpy(m_soundFormat.data(), format, sizeof format);
    } catch (...) {
        g_strLoadFolder = previousLoadFolder;
        throw;
    }
    RemoveMissingClips();
}
