/*
 * Holds a project's settings, its video and sound clips, and the files that belong to it while it
 * is open. A document made by the default constructor owns an auto-save file with its lock and a
 * preview movie name, and gives them up when destroyed; the other two constructors create neither.
 * Edits end in RecordChange, which outdates the preview movie, saves an undo state and marks the
 * project modified. The document owns its clips and deletes them itself.
 */
#include "project/FrelDoc.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/View.h"
#include "platform/win/Directory.h"
#include "platform/win/Folders.h"
#include "platform/win/TempFileName.h"
#include "project/AutoSaveFiles.h"
#include "project/Groupper.h"
#include "project/Pane.h"
#include "project/Preset.h"
#include "project/services/ProjectServices.h"

// Gives the class the run-time type that GetDraggedProject's lookup tests with IsKindOf, and lets
// the framework create documents through the default constructor.
IMPLEMENT_DYNCREATE(CFrelDoc, CDocument)

namespace {
// While set, new documents skip the properties dialog and keep their defaults.
BOOL g_bRestoring = FALSE;

// Preview movie names held by live documents that own their files.
std::set<CString>& PreviewNamesInUse()
{
    static std::set<CString> names;
    return names;
}

// The platform's pseudo-random sequence, seeded per document.
int NextRandom(unsigned& seed)
{
    // Unsigned arithmetic wraps by definition. Seed 1 becomes 2745024, whose upper bits give 41;
    // results lie in 0 to 32767.
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFF);
}

bool IsBarePreviewName(const CString& name)
{
    // "preview" + 8 decimal digits + ".tmp": nothing that could lead elsewhere.
    if (name.size() != 7 + 8 + 4 || name.compare(0, 7, "preview") != 0 || name.compare(15, 4, ".tmp") != 0)
        return false;
    return std::all_of(name.begin() + 7, name.begin() + 15, [](char c) { return c >= '0' && c <= '9'; });
}

// Each clip leaves the list before it is deleted, so the list never holds a dead one.
void DeleteClips(std::vector<CPane*>& clips)
{
    while (!clips.empty()) {
        CPane* pane = clips.front();
        clips.erase(clips.begin());
        delete pane;
    }
}
}

void SetRestoringProjects(BOOL restoring) { g_bRestoring = restoring; }
BOOL IsRestoringProjects() { return g_bRestoring; }

// The defaults come first, since the two Make calls fill in names on top of them.
CFrelDoc::CFrelDoc()
{
    InitDefaults();
    RegisterCommands();
    m_bOwnsFiles = true;
    MakeAutoSaveFile();
    MakePreviewFileName();
}

CFrelDoc::CFrelDoc(int)
{
    InitDefaults();
    RegisterCommands();
}

// Copies by storing the other project to memory and loading it back, so the clips are new objects
// and what Serialize leaves out keeps its default. The project path is copied by hand.
CFrelDoc::CFrelDoc(const CFrelDoc& other) : CDocument()
{
    InitDefaults();
    RegisterCommands();
    m_strProjectPath = other.m_strProjectPath;
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        const_cast<CFrelDoc&>(other).Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 4096);
    Serialize(ar);
    ar.Close();
}

CFrelDoc::~CFrelDoc()
{
    RemoveAllClips();
    m_pPreviewImage.reset();
    ReleaseFiles();
}

void CFrelDoc::InitDefaults()
{
    m_strProjectPath.clear();
    m_nCellWidth = 80;
    m_nStripHeight = 60;
    m_nFramesPerCell = 1;
    m_nRulerUnit = 0;
    m_nTimeUnits = 0;
    // Frames per second times 1000, so 15 frames per second.
    m_nFrameRate = 15000;
    m_nFieldsMode = 0;
    m_nBitsPerPixel = 24;
    m_nSavedFramesPerCell = -1;
    m_nDisplayMode = 0;
    m_bSoundOn = TRUE;
    m_nFrameWidth = 320;
    m_nFrameHeight = 240;
    m_nOverlayStrips = 1;
    m_nSoundStrips = 2;
    m_nScrollPos = 0;
    m_nCurrentFrame = 0;
    m_pPreviewImage.reset();
    m_bCancel = FALSE;
    m_conversionBuffer.clear();
    m_bContextVideo = FALSE;
    m_bSplitMode = m_bZoomMode = FALSE;
    m_nHoleStart = m_nHoleEnd = kNoFrame;
    m_nSelStart = m_nSelEnd = 0;
    m_nPreviewStart = m_nPreviewEnd = kNoFrame;
    m_nInsertFrame = m_nInsertStrip = kNoFrame;
    m_bInsertVideo = FALSE;
    m_movieCompression = CompressionSettings::DefaultVideo();
    m_soundCompression = CompressionSettings::DefaultSound();
    // The with-sound word: a new project writes sound.
    m_soundCompression.fccType = 1;
    m_soundFormat.fill(0);
}

void CFrelDoc::MakeAutoSaveFile()
{
    const CString folder = GetDataFolder() + "AutoSave/";
    CreateDirectory(folder);  // when it cannot be made, no file is made in it below
    // Numbered from the tick count, but created so that the name is this document's alone.
    const UINT first = GetProjectServices().clock->GetTickCount() % 255;
    CString name;
    // On failure the name stays empty, which IsAutoSaveFile and ReleaseFiles take as having no
    // auto-save file.
    if (!GetTempFileName(folder, "AS", 0, name, first)) return;
    m_strAutoSaveFile = name;
    // Holding this lock is what keeps ListAutoSaveFiles from offering the file as left behind.
    m_autoSaveLock.Lock(AutoSaveLockPath(name));
}

void CFrelDoc::MakePreviewFileName()
{
    const LocalTime t = GetProjectServices().clock->GetLocalTime();
    // At minute 5, second 30 on day 2 the seed is 35 << 2 = 140.
    unsigned seed = unsigned(t.second + t.minute) << (t.day & 31);
    auto& used = PreviewNamesInUse();
    CString name;
    // The limit makes the search end even when many names are taken.
    for (int i = 0; i <= 0x8000; ++i) {
        name = FormatString("preview%08i.tmp", NextRandom(seed));
        if (!used.count(name)) break;
    }
    m_strPreviewFile = name;
    used.insert(name);
}

BOOL CFrelDoc::AcceptPreviewFileName(const CString& name)
{
    // Tested first, because a document's own registered name would otherwise count as taken below.
    if (name == m_strPreviewFile) return TRUE;
    if (!IsBarePreviewName(name)) return FALSE;
    // A document without files of its own may share a name with the owner, so it neither checks
    // nor registers it.
    if (!m_bOwnsFiles) {
        m_strPreviewFile = name;
        return TRUE;
    }
    auto& used = PreviewNamesInUse();
    if (used.count(name)) return FALSE;
    // The old name is freed before it is overwritten, or it would stay reserved until the program
    // ends.
    used.erase(m_strPreviewFile);
    m_strPreviewFile = name;
    used.insert(name);
    return TRUE;
}

void CFrelDoc::ReleaseFiles()
{
    if (!m_bOwnsFiles) return;
    if (!m_strPreviewFile.empty()) {
        std::remove((GetDataFolder() + m_strPreviewFile).c_str());
        PreviewNamesInUse().erase(m_strPreviewFile);
    }
    // The auto-save file is removed while the lock is held; unlocking first would let another
    // program see it as left behind.
    if (!m_strAutoSaveFile.empty()) std::remove(m_strAutoSaveFile.c_str());
    m_autoSaveLock.RemoveAndUnlock();
}

void CFrelDoc::RemoveAllClips()
{
    // The selection refers to clips, so it is emptied before they are deleted.
    m_selection.RemoveAll();
    // The anchor is one of the clips about to go.
    m_selection.SetAnchor(nullptr);
    DeleteClips(m_video);
    DeleteClips(m_sound);
}

BOOL CFrelDoc::IsModified() { return CDocument::IsModified(); }

void CFrelDoc::SetModifiedFlag(BOOL modified) { CDocument::SetModifiedFlag(modified); }

BOOL CFrelDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument()) return FALSE;
    const ProjectServices& services = GetProjectServices();
    if (!IsRestoringProjects()) {
        GeneralPropertiesRequest request = MakeGeneralRequest();
        request.withPresets = TRUE;
        const auto& presets = services.app->m_presets;
        for (const auto& preset : presets) request.presetNames.push_back(preset->m_strName);
        // Cancelling the dialog gives up the new document before a frame window is created for it.
        if (!services.dialogs->RunGeneralProperties(request)) return FALSE;
        TakeGeneralRequest(request);
        SetFrameRate(RateFromFramesPerSecond(request.framesPerSecond));
        // The index counts from 1. With 3 presets, 1 to 3 choose one; 0 or 4 means none, and the
        // default sound format is used.
        const bool chosen = request.presetIndex >= 1 && size_t(request.presetIndex) <= presets.size();
        if (chosen) {
            const CPreset& preset = *presets[size_t(request.presetIndex - 1)];
            // Comes after the dialog's values, so a preset overrides those it also holds, the
            // frame rate among them.
            ApplyPreset(preset);
            services.mainFrame->SetPreviewSettings(preset.m_previewSettings);
        } else {
            SetDefaultSoundFormat();
        }
    }
    services.mainFrame->CreateProjectFrame(this);
    // Stores the starting state for undo and leaves the new project marked as modified.
    RecordChange();
    services.mainFrame->RefreshPreview();
    return TRUE;
}

void CFrelDoc::SetDefaultSoundFormat()
{
    WAVEFORMATEX& format = *GetSoundFormatBlock();
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    // Derived from the fields above, so it must follow them: 16 * 1 / 8 = 2 bytes per block, and 2
    // * 22050 = 44100 bytes per second.
    format.nBlockAlign = WORD(format.wBitsPerSample * format.nChannels / 8);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.cbSize = 0;
}

void CFrelDoc::ApplyPreset(const CPreset& preset)
{
    m_nFieldsMode = preset.m_nFieldsMode;
    m_bSoundOn = preset.m_bSoundOn;
    // A rate of 0 or less cannot make frames: the project keeps its own.
    if (preset.m_nFrameRate > 0) SetFrameRate(preset.m_nFrameRate);
    m_nFrameWidth = preset.m_rcFrame.Width();
    m_nFrameHeight = preset.m_rcFrame.Height();
    m_nOverlayStrips = preset.m_nOverlayStrips;
    m_nSoundStrips = preset.m_nSoundStrips;
    m_nBitsPerPixel = preset.m_nBitsPerPixel;
    m_movieCompression.Copy(preset.m_movieCompression);
    m_soundCompression.Copy(preset.m_soundCompression);
    // m_soundFormat must be at least as long as the preset's block, as std::copy checks no bounds.
    std::copy(preset.m_soundFormat.begin(), preset.m_soundFormat.end(), m_soundFormat.begin());
}

void CFrelDoc::OnCloseDocument()
{
    // Done before the base class closes the document.
    GetProjectServices().mainFrame->ShowPreviewFrame(nullptr, CString());
    CDocument::OnCloseDocument();
}

void CFrelDoc::SetFrameRate(int rate1000)
{
    // Ignores impossible rates, and an unchanged one so that the clips are not converted for
    // nothing.
    if (rate1000 <= 0 || rate1000 == m_nFrameRate) return;
    m_nFrameRate = rate1000;
    for (CPane* pane : m_video) pane->ChangeRate(rate1000);
    for (CPane* pane : m_sound) pane->ChangeRate(rate1000);
}

void CFrelDoc::SetTimeSelection(const int range[2])
{
    // A range starting before 0 is shifted to 0 with its length kept: -10 to 20 becomes 0 to 30.
    if (range[0] < 0) {
        m_nSelStart = 0;
        m_nSelEnd = int(int64_t(range[1]) - range[0]);
    } else {
        m_nSelStart = range[0];
        m_nSelEnd = range[1];
    }
}

WAVEFORMATEX* CFrelDoc::GetSoundFormat()
{
    // fccType serves as the with-sound word here. Null means the project writes no sound, so
    // callers must test for it.
    return m_soundCompression.fccType ? GetSoundFormatBlock() : nullptr;
}

void CFrelDoc::GetAllClips(std::vector<CPane*>& clips) const
{
    // Appends without clearing, video before sound.
    clips.insert(clips.end(), m_video.begin(), m_video.end());
    clips.insert(clips.end(), m_sound.begin(), m_sound.end());
}

namespace {
// Finds where the last visible clip ends and, if asked, its strip. With no visible clip both are
// 0; when ends are equal, the first clip in the list supplies the strip.
int SideEnd(const std::vector<CPane*>& side, int* strip)
{
    int64_t end = 0;
    int endStrip = 0;
    for (const CPane* pane : side) {
        if (!pane->IsVisible()) continue;
        // Added in 64 bits and capped on return: a start of 2000000000 plus a length of 500000000
        // gives 2147483647 instead of overflowing.
        const int64_t e = int64_t(pane->GetStart()) + pane->GetLength();
        if (e > end) {
            end = e;
            endStrip = pane->GetStrip();
        }
    }
    if (strip) *strip = endStrip;
    return int(std::min<int64_t>(end, INT32_MAX));
}
}

int CFrelDoc::GetVideoEnd(int* strip) const { return SideEnd(m_video, strip); }
int CFrelDoc::GetSoundEnd(int* strip) const { return SideEnd(m_sound, strip); }
int CFrelDoc::GetDuration() const { return std::max(GetVideoEnd(), GetSoundEnd()); }

BOOL CFrelDoc::IsAutoSaveFile(const char* path) const
{
    return path && !m_strAutoSaveFile.empty() && CompareNoCase(path, m_strAutoSaveFile) == 0;
}

BOOL CFrelDoc::IsPreviewFileCurrent() const
{
    if (m_strPreviewFile.empty()) return FALSE;
    CFileStatus status;
    if (!CFile::GetStatus(GetDataFolder() + m_strPreviewFile, status)) return FALSE;
    if (status.m_attribute & (CFile::directory | CFile::system)) return FALSE;
    // The file alone is not enough: it must have been made for the present selection. RecordChange
    // resets the stored range so that an edit outdates the movie.
    return m_nSelStart == m_nPreviewStart && m_nSelEnd == m_nPreviewEnd;
}

void CFrelDoc::RecordChange()
{
    // While held, a change leaves no trace: no undo state, no modified mark, and the preview range
    // stays.
    if (m_bPreviewSettingsHeld) return;
    m_nPreviewStart = m_nPreviewEnd = kNoFrame;
    m_undo.SaveState(this);
    SetModifiedFlag(TRUE);
}

// Call after the edit is made, since RecordChange saves the document as it then stands. The
// preview is refreshed last, when its old range has already been reset.
void CFrelDoc::CommitEdit()
{
    UpdateAllViews(nullptr, kHintAll);
    GetProjectServices().mainFrame->RefreshNavigator(TRUE);
    RecordChange();
    GetProjectServices().mainFrame->RefreshPreview();
}
