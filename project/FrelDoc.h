#pragma once
// The project document: the clips of the video and sound sides, the output and
// view settings, the selection, the undo history and the conversions between
// frames, pixels, ruler cells and time texts.
#include <array>
#include <memory>
#include <vector>

#include "media/CompressionSettings.h"
#include "platform/framework/Document.h"
#include "platform/framework/DropTarget.h"
#include "platform/framework/Geometry.h"
#include "platform/win/FileLock.h"
#include "platform/win/WaveFormat.h"
#include "project/PaneSet.h"
#include "project/StripDragFeedback.h"
#include "project/StripDrawContext.h"
#include "project/UndoManager.h"

class CArchive;
class CImage;
class CMenu;
class CPane;
class CPreset;
struct GeneralPropertiesRequest;

// No insert point.
constexpr int kNoInsert = -999999;

// The header every project file starts with.
extern const char kProjectHeader[];
// The folder of the project being read, for clips resolving relative paths.
extern CString g_strLoadFolder;

// Update hints sent to the views.
enum DocHint : int {
    kHintAll = 0,
    kHintRedraw = 1,
    kHintOpened = 2,
    kHintScroll = 3,
    kHintRulerUnit = 4,
    kHintCurrentFrame = 5,
};

// Command identifiers of the time-unit and ruler-unit menu entries.
constexpr int kCmdFirstTimeUnits = 32794;   // .. 32797
constexpr int kCmdFirstRulerUnit = 32798;   // .. 32812
constexpr int kRulerUnitCount = 15;

// Command identifiers the document handles itself.
constexpr UINT kCmdFileSave = 57603;
constexpr UINT kCmdFileSaveAs = 57604;
constexpr UINT kCmdEditUndo = 57643;
constexpr UINT kCmdEditRedo = 57644;

// RGB 5-5-5 of a 16-bit output pixel.
constexpr WORD PackRgb555(BYTE r, BYTE g, BYTE b) { return WORD(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); }

// How a movie output ended. A stopped movie (Esc or Cancel) is finished and valid
// with `frames` frames; a failed one left no file under its name.
struct MovieResult {
    BOOL started = FALSE;   // the writer was set up and frames were asked for
    BOOL written = FALSE;   // finished and in place under its name
    BOOL stopped = FALSE;   // the user stopped it
    int64_t frames = 0;     // output frames written
};

// Set by the application while it restores auto-saved projects: new documents
// then ask nothing.
void SetRestoringProjects(BOOL restoring);
BOOL IsRestoringProjects();

class CFrelDoc : public CDocument {
    DECLARE_DYNCREATE(CFrelDoc)
public:
    // The framework's document: owns an auto-save file and a preview movie name.
    CFrelDoc();
    // The nested document of a nested-project clip; owns no file.
    explicit CFrelDoc(int nested);
    // A deep copy through the project format; owns no file.
    CFrelDoc(const CFrelDoc& other);
    CFrelDoc& operator=(const CFrelDoc&) = delete;
    ~CFrelDoc() override;

    void InitDefaults();
    // Takes a preset's output settings (its preview settings go to the main frame).
    void ApplyPreset(const CPreset& preset);
    // "Presets...": the dialog over the current settings and copies of the
    // application's presets; on OK both are taken over.
    void OnPresets();
    // "General...": the output settings through the General properties dialog.
    void OnGeneralProperties();
    // The preview settings changed: the built preview is outdated and the current
    // frame is shown again.
    void OnPreviewSettingsChanged();
    void RemoveAllClips();
    // PCM mono 22050 Hz 16-bit, the output sound format of a project that names none.
    void SetDefaultSoundFormat();

    // --- framework overrides ---
    void Serialize(CArchive& ar) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    BOOL OnNewDocument() override;
    // Reads the project file at `path` whole; on any failure the document stays as
    // it was and the user is told which file failed and why.
    BOOL OnOpenDocument(const char* path) override;
    // Writes the project into `path` through a replacing write: a failure leaves
    // the old file, the path, the title and the modified flag as they were.
    BOOL OnSaveDocument(const char* path) override;
    void OnCloseDocument() override;

    // --- the project file ---
    // TRUE when `path` is a readable file starting with the current project header.
    static BOOL IsCurrentProjectFile(const char* path);
    // Saves into `path`, or into a file the user chooses when it is empty; the
    // document then takes the path and its title.
    BOOL DoSave(const CString& path);
    void OnFileSave() { DoSave(GetPathName()); }
    void OnFileSaveAs() { DoSave(CString()); }
    // Puts the construction and project windows where the settings say when this is
    // the only document of its template and a placement is stored and usable;
    // otherwise the project window takes the left quarter of the construction
    // window's place.
    void RestoreWindowLayout();

    // --- undo and auto-save ---
    void OnEditUndo() { UndoOrRedo(TRUE); }
    void OnEditRedo() { UndoOrRedo(FALSE); }
    // Writes the auto-save file; failures are silent and keep the previous file.
    void WriteAutoSave();
    // Reads an auto-save file left by an earlier run into this document, which then
    // saves into that file and deletes it when it goes. FALSE (after "Can't restore
    // document!") when the file is in use, unreadable or damaged: it stays as it was.
    BOOL RestoreFromAutoSave(const CString& file);

    // --- settings ---
    CSize GetFrameSize() const { return {m_nFrameWidth, m_nFrameHeight}; }
    int GetFrameRate() const { return m_nFrameRate; }
    // Stores a new rate (above 0) and rescales every clip to it.
    void SetFrameRate(int rate1000);
    int GetFieldsMode() const { return m_nFieldsMode; }
    int GetBitsPerPixel() const { return m_nBitsPerPixel; }
    BOOL IsSoundOn() const { return m_bSoundOn; }
    int GetVideoStripCount() const { return m_nOverlayStrips + 3; }
    int GetSoundStripCount() const { return m_nSoundStrips; }
    int GetCellWidth() const { return m_nCellWidth; }
    int GetStripHeight() const { return m_nStripHeight; }
    int GetFramesPerCell() const { return m_nFramesPerCell; }
    int GetRulerUnit() const { return m_nRulerUnit; }
    int GetTimeUnits() const { return m_nTimeUnits; }
    int GetScrollPos() const { return m_nScrollPos; }
    // Scroll positions are never negative.
    void SetScrollPos(int pos) { m_nScrollPos = pos < 0 ? 0 : pos; }
    int GetCurrentFrame() const { return m_nCurrentFrame; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    void GetTimeSelection(int range[2]) const { range[0] = m_nSelStart; range[1] = m_nSelEnd; }
    void SetTimeSelection(const int range[2]);
    const std::vector<CPane*>& GetVideoClips() const { return m_video; }
    const std::vector<CPane*>& GetSoundClips() const { return m_sound; }
    CPaneSet& GetSelectionSet() { return m_selection; }
    CUndoManager& GetUndoManager() { return m_undo; }
    // The output sound format, or null when the project writes no sound.
    WAVEFORMATEX* GetSoundFormat();
    WAVEFORMATEX* GetSoundFormatBlock() { return reinterpret_cast<WAVEFORMATEX*>(m_soundFormat.data()); }

    // Adds a clip to the list of its side; the document owns it from now on.
    void AddVideoClip(CPane* pane) { m_video.push_back(pane); }
    void AddSoundClip(CPane* pane) { m_sound.push_back(pane); }
    void GetAllClips(std::vector<CPane*>& clips) const;
    int GetClipCount() const { return int(m_video.size() + m_sound.size()); }
    // The first view of that class (or derived from it), or null.
    CView* FindView(const CRuntimeClass* cls) const;
    // The video strips view or the sound strips view, or null.
    CView* GetStripsView(BOOL video) const;
    // Make the project window / the construction window when none shows the document.
    void EnsureProjectFrame();
    void EnsureConstructionFrame();
    // Take the selected clips (also through their groups) off the timeline; after
    // the strip counts shrank, the clips on strips that are gone.
    void HideSelection();
    void HideClipsBeyondStrips();

    int GetDuration() const;
    // End of a side: the greatest start + length of its clips on the timeline, 0
    // when it has none; `strip` gets the strip of the first clip reaching it, 0 for an empty side.
    int GetVideoEnd(int* strip = nullptr) const;
    int GetSoundEnd(int* strip = nullptr) const;

    const CString& GetAutoSaveFileName() const { return m_strAutoSaveFile; }
    BOOL IsAutoSaveFile(const char* path) const;
    const CString& GetPreviewFileName() const { return m_strPreviewFile; }
    // Takes a preview movie name read from a file when it is a bare
    // "preview%08i.tmp" name that no other live document uses.
    BOOL AcceptPreviewFileName(const CString& name);
    BOOL IsPreviewFileCurrent() const;
    const CString& GetProjectPath() const { return m_strProjectPath; }
    void SetProjectPath(const CString& path) { m_strProjectPath = path; }

    // --- change recording ---
    void RecordChange();
    void CommitEdit();

    // --- selection ---
    // Selected on its own or through its outermost group.
    static BOOL IsPaneSelected(const CPane* pane);
    int GetSelectedCount() const;
    CPane* GetFirstSelectedClip() const;
    BOOL IsSingleVideoSelected() const;
    void DeselectAll();
    void SelectClip(CPane* pane, BOOL select);
    BOOL SelectClipAt(CPoint where, BOOL video);
    void CollectSelection(BOOL clone, CPaneSet* set);
    void UpdateSelectionSet(BOOL clone) { CollectSelection(clone, &m_selection); }
    void ClearSelectionSet() { m_selection.RemoveAll(); }

    // --- clip transfer: drag feedback, drops, the clip clipboard ---
    // The distinct, non-empty files of the clips, video list then sound list.
    void GetClipFileNames(std::vector<CString>* names) const;
    // Shows where `source`'s selection set would go with the mouse at `at` (frame,
    // strip): copy, move, or none when it cannot be dropped there.
    DROPEFFECT ShowSetDragFeedback(CFrelDoc* source, const CPoint& at);
    BOOL ShowTransitionDragFeedback(CPane* transition, const CPoint& at);
    void ClearDragFeedback();
    // `at`: the snapped drop frame and the strip under the mouse.
    BOOL CanDropSet(CFrelDoc* source, const CPoint& at) const;
    // Each clip's target: its drop position, or the first free superimpose or sound
    // strip there when that position is taken; by side, in the set's order.
    void CollectDropPositions(CPaneSet* set, const CPoint& at, std::vector<CPoint>& video,
                              std::vector<CPoint>& sound) const;
    void CollectDropRects(CPaneSet* set, const CPoint& at, CRectList& video, CRectList& sound) const;
    // Takes `source`'s selection set onto the strips: moved within this project,
    // copied from another; a set that cannot go there changes nothing.
    void DropClipSet(CFrelDoc* source, const CPoint& at, BOOL drop);
    // Takes `transition` (the document owns it afterwards) over the A/B overlap at x,
    // else at (x, strip).
    void DropTransition(CPane* transition, int x, int strip, BOOL drop);
    // Takes `source`'s selection set into the bin, off the timeline.
    void AddClipsFromDocument(CFrelDoc* source, BOOL drop);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();

    // --- links ---
    // The clip of the other side joined to `clip` by a link, else the first clip of
    // the other side that is its sync partner; null when there is none.
    CPane* FindPartnerClip(CPane* clip) const;
    // Same file, start, in-point and speed, both visible and both ungrouped.
    static BOOL IsSyncPartner(const CPane* a, const CPane* b);

    // --- placement checks and snapping ---
    BOOL CanPlaceVideoClip(CPane* pane, const CPoint& pos) const;
    BOOL CanPlaceSoundClip(CPane* pane, const CPoint& pos) const;
    // No other visible clip of the clip's side meets the rectangle (start, strip) to
    // (end, endStrip), and end - start is a length the clip takes.
    BOOL CanPlaceClip(CPane* pane, int start, int strip, int end, int endStrip) const;
    int FindFreeOverlayStrip(CPane* pane, const CPoint& pos) const;
    int FindFreeSoundStrip(CPane* pane, const CPoint& pos) const;
    // Mode 1 moves the whole clip, 2 its left edge, 3 its right edge.
    int SnapPosition(int value, CPane* pane, int mode) const;
    int SnapSetPosition(int x, CPaneSet* set) const;
    // `value` moved by the first target - candidate distance within the tolerance;
    // frame 0 and the points of every visible clip not in `excluded` are targets.
    int FindSnap(int value, const std::vector<const CPane*>& excluded, const std::vector<DWORD>& candidates) const;

    // --- insertion ---
    void SetInsertPoint(int frame, int strip, BOOL video);
    void ResetInsertPoint() { m_nInsertFrame = m_nInsertStrip = kNoInsert; }
    BOOL PlaceVideoClip(CPane* pane);
    BOOL PlaceSoundClip(CPane* pane, int start);
    BOOL AddSoundForMovie(CPane* picture, CPane* sound);
    BOOL InsertPictureFile(const CString& path);
    BOOL InsertSequenceFile(const CString& path);
    // A movie (with its sound, linked, when it has some and the project's sound is
    // on) or a sound; `outSeconds` -1.0 takes the whole file, else the range
    // [inSeconds, outSeconds). FALSE when nothing was inserted.
    BOOL InsertMovieFile(const char* path, double inSeconds = 0.0, double outSeconds = -1.0);
    BOOL InsertSoundFile(const char* path, double inSeconds = 0.0, double outSeconds = -1.0);
    // The project file as a nested project (picture, and its sound when both
    // projects have sound on). A file that does not read inserts nothing.
    BOOL InsertProjectFile(const CString& path);
    // Files dropped on the strips, given as absolute local paths (others are
    // ignored), sorted by the insert preferences; with `at` the insert point is
    // (frame, strip) on the side `video` first. Several files are placed
    // automatically. One commit when anything was inserted.
    void InsertDroppedFiles(const std::vector<CString>& paths, const CPoint* at = nullptr, BOOL video = TRUE);
    // Commands 32880 + i insert custom transition i (the first 30 of them).
    static constexpr UINT kCmdFirstCustomTransition = 32880;
    static constexpr int kCustomTransitionCommands = 30;
    // The custom transition of command 32880 + i at the insert point; ids beyond the
    // custom transitions do nothing.
    BOOL InsertCustomTransition(int commandId);
    // Puts `transition` over the overlap of the Va and Vb clips at the insert frame,
    // else at the insert point; the document owns it afterwards (or it is deleted).
    BOOL InsertTransitionAtPoint(CPane* transition);

    // --- the strips' context menus ---
    // A right click at pixel (x, y) of the video or sound strips whose top strip is
    // `firstStrip`: the insert point goes there, and the clip there or else the strips
    // get their menu. `flags` are the mouse keys of the click.
    void ShowVideoContextMenu(UINT flags, int x, int y, int firstStrip);
    void ShowSoundContextMenu(UINT flags, int x, int y, int firstStrip);
    // The strips menu of a side; on the transition strip one entry per custom
    // transition. FALSE, and an empty menu, when there is none to offer there.
    BOOL BuildStripsMenu(BOOL video, BOOL transitionStrip, CMenu& menu) const;
    // Remembers the side for Add strip and Remove strip and shows the strips menu.
    void ShowStripsMenu(BOOL video, BOOL transitionStrip);
    // The clip's own strip menu.
    void ShowClipMenu(CPane* pane);

    // --- the strips: hit testing and drawing ---
    // What lies at (frame, strip) `where` of a side under pixel `mouse` of its view:
    // 0 nothing, 1 the clip body, 4 split mode armed, else the clip's own answer (2 and
    // 3 its edges, 5 and 6 envelope points).
    int HitTestClip(const CPoint& where, CPoint mouse, BOOL video) const;
    // The context a clip at (frame, strip) `where` answers pixel `mouse` of its view
    // from: its rectangle lies in the row under the mouse, however far the view is
    // scrolled down.
    StripDrawContext MakeHitContext(const CPane* pane, const CPoint& where, CPoint mouse) const;
    // Draws every visible clip of the side that meets the context's update rectangle,
    // in list order, with the view's top strip `firstStrip`; the context takes each
    // clip's rectangle in turn. The sound side draws nothing while sound is off.
    void DrawVideoClips(StripDrawContext* context, int firstStrip);
    void DrawSoundClips(StripDrawContext* context, int firstStrip);

    // --- removing, splitting, holes ---
    void RemoveSelection();
    void DeleteInvisibleClips();
    BOOL HasInvisibleClips() const;
    void SplitClipAt(const CPoint& where, BOOL video);
    void SplitGroupAt(std::vector<CPane*>& newVideo, std::vector<CPane*>& newSound, CPane* pane, int frame);
    void RegroupSplitParts(std::vector<CPane*>& newVideo, std::vector<CPane*>& newSound);
    void SplitAtTimeSelection();
    BOOL FindHole();
    void DeleteHole();
    BOOL HasHole() const { return m_nHoleStart != kNoInsert; }

    // --- groups, links, marks ---
    BOOL CanGroup() const;
    BOOL CanUngroup() const;
    BOOL IsSelectionLinked() const;
    BOOL CanLink() const;
    void GroupSelection();
    void UngroupSelection();
    void LinkSelection();
    void MarkIn();
    void MarkOut();
    // Repairs the overlaps a tuning left on the clip's strip by trimming the clip.
    void TrimToNeighbours(CPane* pane);

    // --- the volume envelope of sound clips ---
    // `where` is the (frame, strip) of the sound clip under pixel `mouse` of the sound
    // strips view; the first point there becomes the clip's hot point. mouse.x -999999
    // drops every hot point. TRUE when a hot point changed.
    BOOL TrackEnvelopePoint(const CPoint& where, const CPoint& mouse);
    // Sets the hot point's level of the clip at `where` from the mouse height in a
    // view whose top strip is `firstStrip`, the mouse may be anywhere; mouse.x
    // -999999 ends the drag.
    void DragEnvelopeLevel(const CPoint& where, const CPoint& mouse, int firstStrip = 0);
    // At frame where.x of the clip; TRUE when the envelope changed.
    BOOL AddEnvelopePoint(const CPoint& where);
    BOOL DeleteEnvelopePoint(const CPoint& where);

    // --- commands ---
    BOOL HasTimelineClips() const;
    void SelectVisible(BOOL select);
    void SelectToEnd();
    void SetDisplayMode(int mode);
    void ScrollToTime(int frame);
    // Fits the whole project into the video strips view; the frames per cell before
    // come back with the next ScrollToTime. Without the view nothing changes.
    void Navigate();
    // The first clip, video list first, whose alias (or display name) is `text`.
    CPane* FindClipByName(const CString& text, BOOL byAlias) const;
    void ZoomStep(BOOL in);
    void CancelClickModes();
    void TuneSelectedClip();

    // --- strips ---
    void AddStrip();
    BOOL CanRemoveStrip() const;
    void RemoveStrip();

    // --- frames, pixels and cells ---
    int PixelToFrame(int x) const;
    int FramesToPixels(int frames) const;
    CRect GetStripRect(int start, int strip, int length) const;
    int GetCellCount() const;
    // (frame, strip) under pixel `pixel` of a strips view whose top strip is `firstStrip`.
    CPoint PointToTimeStrip(CPoint pixel, int firstStrip) const;
    // What a clip needs to draw itself on its strip in a view `clientWidth` wide whose
    // top strip is `firstStrip`.
    StripDrawContext MakeStripDrawContext(const CPane* pane, CDC* dc, const CRect& update, int clientWidth,
                                          std::vector<CRect>* pending, int firstStrip = 0) const;

    // --- time text ---
    CString FormatFrames(int frames, int rate1000) const;
    CString FormatTime(int frame) const { return FormatFrames(frame, m_nFrameRate); }
    void SetTimeUnits(int commandId);

    // --- ruler ---
    // Frames per cell of ruler unit `index` at `rate1000`, at least 1; -1 for an
    // index outside the table.
    static int FramesPerCellFor(int index, int rate1000);
    void UpdateFramesPerCell();
    void SetRulerUnit(int commandId);

    // The first two video clips on strip Va or Vb that cover frame `where.x`, in list
    // order; null where fewer are found.
    void FindBaseClipsAt(const CPoint& where, CPane** first, CPane** second) const;
    // TRUE when transition clip `transition` runs from the Va picture to the Vb picture.
    BOOL IsTransitionAToB(const CPane* transition) const;

    // --- composing and mixing ---
    // The first visible clip of that side covering frame `where.x` on strip `where.y`.
    CPane* FindClipAt(const CPoint& where, BOOL video) const;
    // Strips Va, Tr and Vb at time `t` (frames, may be fractional) into `out`.
    void RenderBaseStrips(double t, CImage* out);
    // The whole picture of frame `f`: the base strips, then the superimpose strips
    // in ascending order through their keys; with `fields`, two half frames
    // interleaved. No plane of a clip stays attached to `out`.
    void RenderFrame(int f, CImage* out, BOOL fields);
    // The one video clip at (frame, strip) with its effects; black when there is none.
    void RenderClipAt(const CPoint& where, CImage* out);
    // Makes `f` the current frame and shows its picture in the preview window.
    void SetCurrentTime(int f);
    // The bytes of frame `f`'s block of sound in `format`; with `out`, also the mix of
    // every sound clip at `f` in a new block of that size (free it with delete[]).
    // 0 and no block when the format or the rate cannot make one.
    int MixSound(int f, BYTE** out, const WAVEFORMATEX* format);

    // --- output ---
    // Writes the project frames start .. end - 1 as a movie, `step` output frames a
    // project frame.
    MovieResult MakeMovie(const CString& path, int start, int end, double step, BOOL preview, int fields);
    // "Preview time selection": played from memory, or the preview movie made.
    void Preview();
    void BuildPreview();
    // The preview movie of the time selection, made unless current; its path.
    MovieResult MakePreviewFile();
    CString GetPreviewFilePath() const;
    // The project frames start .. end - 1 as numbered picture files; FALSE when one
    // was not written (the user was told why).
    BOOL WriteFileSequence(int start, int end, const char* path);
    // The commands' bodies.
    void OnFileMovie() { MovieCommand(0, GetVideoEnd()); }
    void OnFileMovieFromSelection() { MovieCommand(m_nSelStart, m_nSelEnd); }
    void OnFileSequence() { SequenceCommand(0, GetVideoEnd()); }
    void OnFileSequenceFromSelection() { SequenceCommand(m_nSelStart, m_nSelEnd + 1); }
    void OnExportFrame();
    void BeginPlayback(BOOL video);
    void EndPlayback(BOOL video);
    BOOL PrepareOutput(int start, int end, BOOL preview);
    BOOL PrepareSoundOutput(int start, int end);
    BOOL AllocConversionBuffer();
    const BYTE* ConvertFrameBits(const BYTE* bits);
    void FreeConversionBuffer();
    void EndVideoPlayback() { EndPlayback(TRUE); }
    void EndSoundPlayback() { EndPlayback(FALSE); }
    // Handles waiting input; TRUE (the cancel flag) when the user stopped the output.
    BOOL PumpMessages();

    // --- the project format's path handling ---
    void ConvertClipPaths(BOOL absolute, const CString& folder);
    void RemoveMissingClips();

    // Members, in the order of the document's data (see InitDefaults).
    CString m_strProjectPath;
    CUndoManager m_undo;
    int m_nCellWidth;
    int m_nStripHeight;
    int m_nFramesPerCell;
    int m_nRulerUnit;
    int m_nTimeUnits;
    int m_nFrameRate;
    int m_nFieldsMode;
    int m_nBitsPerPixel;
    int m_nSavedFramesPerCell;
    int m_nDisplayMode;
    BOOL m_bSoundOn;
    int m_nFrameWidth, m_nFrameHeight;
    int m_nOverlayStrips;
    int m_nSoundStrips;
    int m_nScrollPos;
    int m_nCurrentFrame;
    std::unique_ptr<CImage> m_pPreviewImage;
    // The two pictures a transition blends, kept from frame to frame.
    std::unique_ptr<CImage> m_pTransitionA, m_pTransitionB;
    // The mixer's running sums, kept from block to block.
    std::vector<int32_t> m_mixSums;
    BOOL m_bCancel;
    std::vector<BYTE> m_conversionBuffer;
    BOOL m_bContextVideo;
    BOOL m_bSplitMode, m_bZoomMode;
    int m_nHoleStart, m_nHoleEnd;
    int m_nSelStart, m_nSelEnd;
    int m_nPreviewStart, m_nPreviewEnd;
    CString m_strPreviewFile;
    int m_nInsertFrame, m_nInsertStrip;
    BOOL m_bInsertVideo;
    std::vector<CPane*> m_video;
    std::vector<CPane*> m_sound;
    CPaneSet m_selection;
    CompressionSettings m_movieCompression;
    CompressionSettings m_soundCompression;
    alignas(8) std::array<BYTE, 512> m_soundFormat;
    CString m_strAutoSaveFile;

    // While the preview movie is made the document holds the preview's settings: no
    // auto-save and no snapshot then; the mixer keeps the project's own rate.
    BOOL m_bPreviewSettingsHeld = FALSE;
    int m_nProjectRate = 0;

private:
    void MovieCommand(int start, int end);
    void ShowContextMenu(BOOL video, int x, int y, int firstStrip);
    void DrawClips(const std::vector<CPane*>& clips, StripDrawContext* context, int firstStrip);
    void SequenceCommand(int start, int end);
    void RegisterCommands();
    void RegisterEditingCommands();
    void RegisterClipboardCommands();
    // The selected clips (also through their groups) into `set`, cloned where asked.
    void AddSelectedClips(CPaneSet* set, const CPane* anchor, BOOL cloneVisible, BOOL cloneHidden);
    // A clip of a set dropped here: a clone becomes this document's; it takes the
    // project's rate and display mode.
    void TakeDroppedClip(CPane* pane, BOOL video);
    // After a drop from `source`, its set lets go of the clips this document took.
    void ReleaseTakenSet(CFrelDoc* source);
    // Where a transition at `at` goes: over the overlap of the Va and Vb clips at
    // at.x (its length then the overlap's) when it can be placed there, else at `at`.
    CPoint FitTransition(CPane* transition, const CPoint& at);
    void SetStripsFeedback(BOOL video, const CRectList* rects);
    void RegisterInsertCommands();
    void RegisterDialogCommands();
    void RegisterWindowCommands();
    void RegisterClipCommands();
    void TrimSelectedClip();
    // The general properties dialog's fields from the project.
    GeneralPropertiesRequest MakeGeneralRequest() const;
    // The strips, sound, frame size and fields the dialog gave back (the callers
    // decide on the rate and depth).
    void TakeGeneralRequest(const GeneralPropertiesRequest& request);
    // Frames per second as frames per 1000 s, rounded; 0 out of range.
    static int RateFromFramesPerSecond(double fps);
    void SearchClip();
    // Reads a project file into this document; on failure `*failure` says why and
    // the document is as it was.
    BOOL ReadProjectFile(const CString& path, CString* failure);
    // Movies or sounds chosen together, in the preferences' order; several are placed
    // one after another, and the range applies to a single file only.
    void InsertFiles(const std::vector<CString>& paths, BOOL sound, double inSeconds, double outSeconds);
    // The end of an insert command: the insert point reset, then a commit when a
    // clip was added.
    void EndInsertCommand(int clipsBefore);
    // Scrolls to `frame`, redraws and refreshes the navigator.
    void GoTo(int frame);
    // The end of a selection command: redraw, navigator, snapshot, preview.
    void RecordSelectionChange();
    template <class Pred>
    bool HasVisibleClip(Pred&& pred) const
    {
        for (const auto* side : {&m_video, &m_sound})
            for (const CPane* pane : *side)
                if (IsPaneVisible(pane) && pred(pane)) return true;
        return false;
    }
    static bool IsPaneVisible(const CPane* pane);
    // Puts a new clip at `at` on the timeline; the found hole and the preview range go.
    void ShowPlacedClip(CPane* pane, const CPoint& at);
    void UndoOrRedo(BOOL undo);
    void MakeAutoSaveFile();
    void MakePreviewFileName();
    void ReleaseFiles();

    // Only the framework's documents own files on disk.
    bool m_bOwnsFiles = false;
    // Held on the lock file beside the auto-save file while the document lives.
    CFileLock m_autoSaveLock;
};
