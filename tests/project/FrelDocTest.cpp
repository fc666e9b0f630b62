/*
 * Checks the document itself: its defaults, the conversions between frames, cells and pixels,
 * selection, undo, copying, saving and loading, and the files it owns. The fixture's document is
 * built with 0 and so has no auto-save file; the test of file ownership builds its own top-level
 * documents. Scripted services and a view that logs hints record what the document tells its
 * surroundings. Clips are handed over as raw pointers that the tests go on using to inspect them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "platform/framework/View.h"
#include "platform/win/Folders.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/TestClipsSupport.h"
#include "project/services/ProjectServices.h"

namespace {
class CHintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(int(hint)); }
    std::vector<int> hints;
};

bool FileExists(const CString& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

struct Doc : testing::Test {
    Doc() : scope({&frame, nullptr, nullptr, nullptr, &dialogs, &clock, nullptr}) { doc.AddView(&view); }
    CScriptedMainFrameServices frame;
    CScriptedDialogFactory dialogs;
    CScriptedClock clock;
    // The scope comes after the services it points to and before the document, so the document is
    // destroyed while they are still installed.
    CProjectServicesScope scope;
    CFrelDoc doc{0};
    CHintView view;
};

TEST_F(Doc, ANewDocumentHasTheDefaults)
{
    // Three fixed strips plus one superimpose strip.
    EXPECT_EQ(doc.GetVideoStripCount(), 4);
    EXPECT_EQ(doc.GetSoundStripCount(), 2);
    EXPECT_EQ(doc.GetFrameSize(), CSize(320, 240));
    EXPECT_EQ(doc.GetFrameRate(), 15000);
    EXPECT_EQ(doc.GetBitsPerPixel(), 24);
    EXPECT_EQ(doc.GetFramesPerCell(), 1);
    EXPECT_EQ(doc.GetRulerUnit(), 0);
    EXPECT_EQ(doc.GetTimeUnits(), 0);
    EXPECT_EQ(doc.GetCellWidth(), 80);
    EXPECT_EQ(doc.GetStripHeight(), 60);
    EXPECT_EQ(doc.m_nSavedFramesPerCell, -1);
    EXPECT_TRUE(doc.IsSoundOn());
    EXPECT_EQ(doc.m_nHoleStart, kNoFrame);
    EXPECT_EQ(doc.m_nPreviewStart, kNoFrame);
    EXPECT_EQ(doc.m_nInsertFrame, kNoFrame);
    EXPECT_EQ(doc.m_movieCompression.dwQuality, 7500u);
    EXPECT_EQ(doc.m_soundCompression.fccType, 1u);
    EXPECT_NE(doc.GetSoundFormat(), nullptr);
    // An empty project still has one cell.
    EXPECT_EQ(doc.GetCellCount(), 1);
    // At 15 frames a second, 37 frames are 2 seconds and 7 frames.
    EXPECT_EQ(doc.FormatTime(37), "0:00:02:07");
    // With this type at 0 the document reports no sound format at all, whatever its format block
    // holds.
    doc.m_soundCompression.fccType = 0;
    EXPECT_EQ(doc.GetSoundFormat(), nullptr);
}

TEST(RulerUnits, FramesPerCellFollowTheTable)
{
    // Units 0 to 2 are fixed numbers of frames, the same at both rates. From unit 3 on they are
    // lengths of time, and the result is cut, not rounded: half a second is 7.5 frames at 15 fps
    // and gives 7, one second at 29.97 gives 29.
    const int at15[] = {1, 2, 4, 3, 7, 15, 30, 60, 150, 300, 900, 1800, 3600, 9000, 18000};
    const int at2997[] = {1, 2, 4, 5, 14, 29, 59, 119, 299, 599, 1798, 3596, 7192, 17982, 35964};
    for (int i = 0; i < kRulerUnitCount; ++i) {
        EXPECT_EQ(CFrelDoc::FramesPerCellFor(i, 15000), at15[i]) << i;
        EXPECT_EQ(CFrelDoc::FramesPerCellFor(i, 29970), at2997[i]) << i;
    }
    // A fifth of a second at 4 fps is 0.8 frames, which is cut to 0. A cell must hold at least one
    // frame, since positions are divided by this number.
    EXPECT_EQ(CFrelDoc::FramesPerCellFor(3, 4000), 1);  // 0 counts as 1
    // Units run from 0 to 14; -1 marks one outside the table.
    EXPECT_EQ(CFrelDoc::FramesPerCellFor(15, 15000), -1);
    // Twenty minutes at this rate would be 2,400,000,000 frames, more than an int holds, so the
    // result stops at the largest int.
    EXPECT_EQ(CFrelDoc::FramesPerCellFor(14, 2000000000), 2147483647);
}

TEST_F(Doc, ChangingTheRulerKeepsTheLeftEdgeFrame)
{
    doc.SetScrollPos(45);
    doc.SetRulerUnit(kCmdFirstRulerUnit + 5);
    EXPECT_EQ(doc.GetFramesPerCell(), 15);
    // Cell 45 at one frame a cell is frame 45, which at 15 frames a cell is cell 3.
    EXPECT_EQ(doc.GetScrollPos(), 3);
    EXPECT_EQ(view.hints, std::vector<int>{kHintRulerUnit});
    EXPECT_EQ(frame.m_nNavigatorRefreshes, 1);
    doc.SetRulerUnit(kCmdFirstRulerUnit + 15);  // not a ruler command
    EXPECT_EQ(doc.GetRulerUnit(), 5);
    doc.SetTimeUnits(kCmdFirstTimeUnits + 2);
    EXPECT_EQ(doc.FormatTime(37), "37");
    // Everything is redrawn, then the current frame is shown again with its new label.
    EXPECT_EQ(view.hints, (std::vector<int>{kHintRulerUnit, kHintAll, kHintCurrentFrame}));
}

TEST_F(Doc, ConvertsBetweenFramesPixelsAndCells)
{
    doc.m_nFramesPerCell = 15;
    // The left edge is now at cell 2, frame 30. A cell is 80 pixels wide and holds 15 frames.
    doc.SetScrollPos(2);
    EXPECT_EQ(doc.PixelToFrame(0), 30);
    // 45 pixels are 8.4 frames, cut to 8 and added to the 30 at the left edge.
    EXPECT_EQ(doc.PixelToFrame(45), 38);
    // 160 pixels to the left are exactly two cells, back to frame 0. One pixel further lies before
    // the project and has no frame.
    EXPECT_EQ(doc.PixelToFrame(-160), 0);
    EXPECT_EQ(doc.PixelToFrame(-161), kNoFrame);
    EXPECT_EQ(doc.FramesToPixels(16), 85);
    // Frame 45 is one cell right of the edge, so x is 80; 30 frames are 160 pixels wide, and strip
    // 2 starts at 2 times 60.
    EXPECT_EQ(doc.GetStripRect(45, 2, 30), CRect(80, 120, 240, 180));
    // A single frame is 80 / 15 pixels, cut to 5. The rectangle may lie left of the visible part.
    EXPECT_EQ(doc.GetStripRect(0, 0, 1), CRect(-160, 0, -155, 60));

    auto* clip = MakeClip<CTestVideoClip>(20, 0, 0, 26).release();  // ends at 46
    doc.AddVideoClip(clip);
    // Frame 46 lies just past three cells of 15, so a fourth is needed.
    EXPECT_EQ(doc.GetCellCount(), 4);
    EXPECT_EQ(doc.GetDuration(), 46);
    int strip = -1;
    EXPECT_EQ(doc.GetVideoEnd(&strip), 46);
    EXPECT_EQ(strip, 0);
    clip->SetVisible(FALSE);
    EXPECT_EQ(doc.GetDuration(), 0);

    // The selection is brought to cell boundaries inside the project: -5 becomes 0 and 10 becomes
    // 15.
    const int range[2] = {-5, 10};
    doc.SetTimeSelection(range);
    int got[2];
    doc.GetTimeSelection(got);
    EXPECT_EQ(got[0], 0);
    EXPECT_EQ(got[1], 15);
}

TEST_F(Doc, AFrameRateChangeRescalesEveryClip)
{
    auto* video = MakeClip<CTestVideoClip>(100, 0, 0, 50).release();
    auto* sound = MakeClip<CTestSoundClip>(30, 1, 0, 10).release();
    doc.AddVideoClip(video);
    doc.AddSoundClip(sound);
    // Twice the rate doubles starts and lengths in frames, so the clips keep their times in
    // seconds.
    doc.SetFrameRate(30000);
    EXPECT_EQ(video->GetStart(), 200);
    EXPECT_EQ(video->GetLength(), 100);
    EXPECT_EQ(sound->GetStart(), 60);
    // A rate of 0 is refused and the old one stays.
    doc.SetFrameRate(0);
    EXPECT_EQ(doc.GetFrameRate(), 30000);
}

TEST_F(Doc, SelectionThroughGroupsAndTheAnchor)
{
    auto* a = MakeClip<CTestVideoClip>(0, 0, 0, 10).release();
    auto* b = MakeClip<CTestVideoClip>(0, 3, 0, 10).release();
    auto* s = MakeClip<CTestSoundClip>(0, 0, 0, 10).release();
    auto* t = MakeClip<CTestVideoClip>(20, 1, 0, 10).release();
    doc.AddVideoClip(a);
    doc.AddVideoClip(b);
    doc.AddVideoClip(t);
    doc.AddSoundClip(s);
    auto* group = new CGroupper;
    group->Add(a);
    group->Add(s);

    // The point is a frame and a strip. Frame 4 lies four frames into a, which becomes the grab
    // offset; frame 15 further down falls in the gap between a, ending at 10, and t, starting at
    // 20.
    EXPECT_TRUE(doc.SelectClipAt({4, 0}, TRUE));
    EXPECT_EQ(a->m_nGrabOffset, 4);
    EXPECT_EQ(doc.GetSelectionSet().GetAnchor(), a);
    EXPECT_EQ(doc.GetSelectedCount(), 2);  // a and, through the group, s
    EXPECT_EQ(doc.GetFirstSelectedClip(), a);
    EXPECT_FALSE(doc.IsSingleVideoSelected());
    EXPECT_FALSE(doc.SelectClipAt({15, 0}, TRUE));

    // With TRUE the set gets clones. They are joined in a new group of their own, and the anchor
    // moves to the clone of a, so work on the set leaves the originals and their group alone.
    doc.UpdateSelectionSet(TRUE);
    CPaneSet& set = doc.GetSelectionSet();
    ASSERT_EQ(set.GetCount(TRUE), 1);
    ASSERT_EQ(set.GetCount(FALSE), 1);
    CPane* va = set.GetPane(0, TRUE);
    CPane* vs = set.GetPane(0, FALSE);
    EXPECT_TRUE(va->IsClone() && vs->IsClone() && va->IsVisible());
    EXPECT_EQ(set.GetAnchor(), va);
    ASSERT_NE(va->m_pGroup, nullptr);
    EXPECT_NE(va->m_pGroup, group);
    EXPECT_EQ(va->m_pGroup, vs->m_pGroup);
    EXPECT_TRUE(set.IsSingleUnit());
    doc.ClearSelectionSet();
    EXPECT_EQ(a->GetTopGroup(), group);

    // Collecting into another set empties the document's own set too.
    doc.UpdateSelectionSet(TRUE);
    CPaneSet other;
    doc.CollectSelection(FALSE, &other);
    EXPECT_EQ(set.GetCount(TRUE) + set.GetCount(FALSE), 0);
    EXPECT_EQ(other.GetPane(0, TRUE), a);
    EXPECT_EQ(other.GetPane(0, FALSE), s);
    // Collecting again starts afresh; the clips are not entered twice.
    doc.CollectSelection(FALSE, &other);
    EXPECT_EQ(other.GetCount(TRUE) + other.GetCount(FALSE), 2);
    // This set holds the document's own clips, not clones, and the document goes on using them
    // after this line.
    other.Forget();

    doc.DeselectAll();
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    doc.SelectClip(t, TRUE);
    EXPECT_FALSE(doc.IsSingleVideoSelected());  // on the transition strip
    doc.SelectClip(t, FALSE);
    // Clip b is on strip 3 and belongs to no group, so selecting it selects one picture clip only.
    doc.SelectClip(b, TRUE);
    EXPECT_TRUE(doc.IsSingleVideoSelected());
    // Emptying the document lets go of the anchor with its clips.
    doc.RemoveAllClips();
    EXPECT_EQ(doc.GetSelectionSet().GetAnchor(), nullptr);
}

TEST_F(Doc, CommitSendsHintZeroAndRecordsAnUndoStep)
{
    doc.RecordChange();
    EXPECT_TRUE(doc.IsModified());
    // The first recorded change is the state that undo can return to, not yet a step, though it
    // already marks the document as modified.
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 0);
    doc.m_nPreviewStart = 5;
    doc.CommitEdit();
    EXPECT_EQ(view.hints, std::vector<int>{kHintAll});
    EXPECT_EQ(frame.m_nNavigatorRefreshes, 1);
    EXPECT_TRUE(frame.m_bLastNavigatorNow);
    EXPECT_EQ(frame.m_nPreviewRefreshes, 1);
    // A commit also clears the start of the preview range.
    EXPECT_EQ(doc.m_nPreviewStart, kNoFrame);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 1);
}

TEST_F(Doc, UndoAndRedoMoveBetweenSnapshots)
{
    CUndoManager& undo = doc.GetUndoManager();
    doc.RecordChange();
    doc.AddVideoClip(MakeClip<CTestVideoClip>(0, 0, 0, 10).release());
    // The current frame is part of the snapshot, so undo and redo must bring it back along with
    // the clips.
    doc.m_nCurrentFrame = 7;
    doc.RecordChange();
    undo.Undo(&doc);
    EXPECT_EQ(doc.GetClipCount(), 0);
    EXPECT_EQ(doc.GetCurrentFrame(), 0);
    EXPECT_EQ(undo.GetUndoCount(), 0);
    EXPECT_EQ(undo.GetRedoCount(), 1);
    // An undo without steps must leave the redo stack as it is.
    undo.Undo(&doc);  // nothing left to undo
    EXPECT_EQ(undo.GetRedoCount(), 1);
    undo.Redo(&doc);
    EXPECT_EQ(doc.GetClipCount(), 1);
    EXPECT_EQ(doc.GetCurrentFrame(), 7);
    undo.Undo(&doc);
    doc.RecordChange();  // an edit after an undo empties the redo stack
    EXPECT_EQ(undo.GetRedoCount(), 0);
    EXPECT_EQ(undo.GetUndoCount(), 1);
}

TEST_F(Doc, TheDeepCopyHoldsItsOwnClipsAndGroups)
{
    auto* a = MakeClip<CTestVideoClip>(0, 0, 0, 10).release();
    auto* b = MakeClip<CTestSoundClip>(0, 0, 0, 10).release();
    doc.AddVideoClip(a);
    doc.AddSoundClip(b);
    (new CGroupperAV)->Add(a);
    a->m_pGroup->Add(b);
    doc.SetProjectPath("/films/a.frp");
    doc.m_nFrameWidth = 720;
    CFrelDoc copy(doc);
    EXPECT_EQ(copy.GetProjectPath(), "/films/a.frp");
    EXPECT_EQ(copy.GetFrameSize().cx, 720);
    ASSERT_EQ(copy.GetClipCount(), 2);
    CPane* ca = copy.GetVideoClips()[0];
    EXPECT_NE(ca, a);
    EXPECT_NE(ca->m_pGroup, a->m_pGroup);
    // The copied clips share one new group, just as the originals share theirs.
    EXPECT_EQ(ca->m_pGroup, copy.GetSoundClips()[0]->m_pGroup);
    EXPECT_EQ(copy.GetPreviewFileName(), doc.GetPreviewFileName());
    // The auto-save file stays with the original; a copy has none of its own.
    EXPECT_TRUE(copy.GetAutoSaveFileName().empty());
}

TEST_F(Doc, PathsBelowTheProjectFolderAreStoredRelative)
{
    auto* in = MakeClip<CTestVideoClip>(0, 0, 0, 10).release();
    auto* out = MakeClip<CTestVideoClip>(20, 0, 0, 10).release();
    auto* cased = MakeClip<CTestVideoClip>(40, 0, 0, 10).release();
    in->m_strPath = "/films/clips/x.avi";
    out->m_strPath = "/y.avi";
    cased->m_strPath = "/Films/z.avi";
    for (CPane* p : {in, out, cased}) doc.AddVideoClip(p);
    doc.SetProjectPath("/films/a.frp");
    const auto bytes = ArchiveBytes([&](CArchive& ar) { doc.Serialize(ar); });
    const std::string all(bytes.begin(), bytes.end());
    // Each string is preceded by its length, here 11, so the match cannot be the tail of a longer
    // absolute path. The literal is split because the c of "clips" would otherwise be read as part
    // of the hex escape.
    EXPECT_NE(all.find("\x0b" "clips/x.avi"), std::string::npos);
    EXPECT_NE(all.find("\x06/y.avi"), std::string::npos);
    // The folder is compared with case: "/Films" is not below "/films", so the full path of 12
    // characters is stored.
    EXPECT_NE(all.find("\x0c/Films/z.avi"), std::string::npos);
    EXPECT_EQ(in->GetFilePath(), "/films/clips/x.avi");  // memory keeps absolute paths

    CFrelDoc moved(0);
    // The path has to be set before loading, since relative clip paths are completed with the
    // folder of the document that loads them.
    moved.SetProjectPath("/copy/a.frp");
    LoadBytes(bytes, [&](CArchive& ar) { moved.Serialize(ar); });
    EXPECT_EQ(moved.GetVideoClips()[0]->GetFilePath(), "/copy/clips/x.avi");
    EXPECT_EQ(moved.GetVideoClips()[1]->GetFilePath(), "/y.avi");
    EXPECT_EQ(g_strLoadFolder, "/copy/");
}

TEST_F(Doc, MissingClipsGoAndTakeTheirGroupWithThem)
{
    auto* a = MakeClip<CTestVideoClip>(0, 0, 0, 10).release();
    auto* b = MakeClip<CTestVideoClip>(20, 0, 0, 10).release();
    auto* c = MakeClip<CTestVideoClip>(40, 0, 0, 10).release();
    for (CPane* p : {a, b, c}) doc.AddVideoClip(p);
    auto* group = new CGroupper;
    group->Add(a);
    group->Add(b);
    a->m_bMissing = TRUE;
    doc.RemoveMissingClips();
    EXPECT_EQ(doc.GetVideoClips(), (std::vector<CPane*>{b, c}));
    // The group goes with the missing clip, so b must not keep a pointer to it.
    EXPECT_EQ(b->m_pGroup, nullptr);
}

TEST_F(Doc, NewDocumentTakesTheDialogsSettingsOrIsNotMade)
{
    dialogs.CancelGeneralProperties();
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(frame.m_nProjectFrames, 0);

    GeneralPropertiesRequest answer;
    answer.frameWidth = 720;
    answer.frameHeight = 576;
    answer.framesPerSecond = 29.97;
    answer.overlayStrips = 2;
    answer.soundStrips = 3;
    dialogs.AnswerGeneralProperties(answer);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_DOUBLE_EQ(dialogs.m_generalShown.back().framesPerSecond, 15.0);
    EXPECT_EQ(doc.GetFrameSize(), CSize(720, 576));
    EXPECT_EQ(doc.GetFrameRate(), 29970);
    // Three fixed strips plus the two overlay strips of the answer.
    EXPECT_EQ(doc.GetVideoStripCount(), 5);
    EXPECT_EQ(doc.GetSoundStripCount(), 3);
    const WAVEFORMATEX* format = doc.GetSoundFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->wFormatTag, 1);
    EXPECT_EQ(format->nChannels, 1);
    EXPECT_EQ(format->nSamplesPerSec, 22050u);
    // 22050 samples a second of 2 bytes each.
    EXPECT_EQ(format->nAvgBytesPerSec, 44100u);
    EXPECT_EQ(format->nBlockAlign, 2);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    EXPECT_EQ(frame.m_nPreviewRefreshes, 1);
    EXPECT_TRUE(doc.IsModified());
    // The new document has its baseline snapshot but nothing to undo.
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 0);

    SetRestoringProjects(TRUE);
    const size_t asked = dialogs.m_generalShown.size();
    EXPECT_TRUE(doc.OnNewDocument());
    // The flag lies outside the fixture and would carry over into later tests. The check before it
    // is an EXPECT, which does not leave the test early and skip this reset.
    SetRestoringProjects(FALSE);
    EXPECT_EQ(dialogs.m_generalShown.size(), asked);
}

TEST_F(Doc, OnlyTopLevelDocumentsOwnFiles)
{
    // The auto-save number is the tick count modulo 255, so 1788 gives 3.
    clock.m_nTicks = 255 * 7 + 3;
    // A file left over from an interrupted run could keep the number 3 from being free.
    std::remove((GetDataFolder() + "AutoSave/AS3.tmp").c_str());
    CString autoSave, preview;
    {
        CFrelDoc top;
        autoSave = top.GetAutoSaveFileName();
        preview = top.GetPreviewFileName();
        EXPECT_EQ(autoSave, GetDataFolder() + "AutoSave/AS3.tmp");
        EXPECT_TRUE(FileExists(autoSave));
        // The upper-case path must match too, so the comparison ignores case.
        EXPECT_TRUE(top.IsAutoSaveFile(AsciiUpper(autoSave).c_str()));
        CFrelDoc second;
        // The clock has not been moved, so the second document meets a number already taken and
        // must choose another.
        EXPECT_NE(second.GetAutoSaveFileName(), autoSave);
        EXPECT_NE(second.GetPreviewFileName(), preview);
        // A name from a file is taken only as a bare preview name no one else uses.
        EXPECT_FALSE(second.AcceptPreviewFileName(preview));
        EXPECT_FALSE(second.AcceptPreviewFileName("../preview00000001.tmp"));
        // This name has seven digits where a preview name has eight.
        EXPECT_FALSE(second.AcceptPreviewFileName("preview0000001.tmp"));
        EXPECT_TRUE(second.AcceptPreviewFileName("preview00000042.tmp"));
        EXPECT_EQ(second.GetPreviewFileName(), "preview00000042.tmp");

        CFrelDoc copy(top);
        EXPECT_TRUE(copy.GetAutoSaveFileName().empty());
    }
    // The block above ends the lives of the top-level documents, and with them their auto-save
    // files.
    EXPECT_FALSE(FileExists(autoSave));
    CFrelDoc nested(0);
    EXPECT_TRUE(nested.GetAutoSaveFileName().empty());
}

TEST_F(Doc, ClosingEmptiesThePreview)
{
    doc.OnCloseDocument();
    EXPECT_EQ(frame.m_nShown, 1);
    // The one image shown on closing is a null one, which clears the preview.
    EXPECT_EQ(frame.m_pLastImage, nullptr);
    // Closing leaves the view attached. The lookup by CView finds it because CHintView declares no
    // runtime class of its own.
    EXPECT_EQ(doc.FindView(RUNTIME_CLASS(CView)), &view);
}
}
