/*
 * Stores picture and sequence clips as bytes, changes or removes the files they name, then loads
 * the bytes again to see how a single clip or a whole project copes. The fixture's scripted
 * dialogs answer the missing-file question, and the tests check both the loaded clips and the
 * messages shown. A load ends in one of three ways: the clip finds a file, it is marked missing,
 * or a CFileException leaves the load. The tests that remove files store their bytes first,
 * because the clip constructors need those files to exist.
 */
#include <gtest/gtest.h>

#include "media/Image.h"
#include "platform/framework/FileException.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "project/FrelDoc.h"
#include "project/PanePict.h"
#include "project/PaneSeq.h"
#include "project/video/VideoClipsSupport.h"
#include "res/Strings.h"

namespace {
struct Load : testing::Test {
    ClipEnvironment env;
    PictureFolder folder;
    CImage keep{CSize(1, 1)};

    // Loads a clip record; TRUE when it threw the file exception.
    template <class Clip> static bool LoadThrows(const std::vector<BYTE>& bytes, Clip& back)
    {
        try {
            LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        } catch (CFileException* e) {
            // MFC exceptions are thrown as heap pointers, so the handler that swallows one has to
            // call Delete. An exception of another type passes through and fails the test.
            e->Delete();
            return true;
        }
        return false;
    }
};

TEST_F(Load, ARelativePathIsTakenFromTheProjectsFolder)
{
    CPanePict pict(folder.Write("p.png", 2, 2, RGB(1, 2, 3)), 25000, 0);
    // The constructor needs the full path to read the picture. Only afterwards is the path cut to
    // the bare name, so that the record holds a relative one.
    pict.m_strPath = "p.png";
    const auto bytes = ArchiveBytes([&](CArchive& ar) { pict.Serialize(ar); });
    g_strLoadFolder = folder.Path();
    CPanePict back;
    EXPECT_FALSE(LoadThrows(bytes, back));
    EXPECT_EQ(back.GetFilePath(), folder / "p.png");
    EXPECT_FALSE(back.m_bMissing);
    // The load folder is a global; it is emptied so that later tests don't resolve relative paths
    // against this test's folder.
    g_strLoadFolder.clear();
}

TEST_F(Load, AMissingFileOffersSkipFindAndCancel)
{
    const CString path = folder.Write("gone.png", 2, 2, RGB(1, 2, 3));
    const CString found = folder.Write("found.png", 2, 2, RGB(1, 2, 3));
    CPanePict pict(path, 25000, 0);
    const auto bytes = ArchiveBytes([&](CArchive& ar) { pict.Serialize(ar); });
    folder.Remove("gone.png");

    // One answer is used per question, so the message count must equal the number of answers. In
    // the last row Find picks the removed gone.png again, the question comes back, and Skip ends
    // it after two messages.
    struct Case {
        std::vector<int> answers;
        std::vector<const char*> chosen;  // "" cancels the chooser
        bool thrown, missing;
        bool foundPath;
    } cases[] = {
        {{kMissingSkip}, {}, false, true, false},
        {{kMissingCancel}, {}, true, false, false},
        {{kMissingFind}, {"found.png"}, false, false, true},
        {{kMissingFind}, {""}, true, false, false},
        {{kMissingFind, kMissingSkip}, {"gone.png"}, false, true, false},  // found file unreadable too
    };
    for (const Case& c : cases) {
        CScriptedFileChooser chooser;
        for (const char* name : c.chosen) {
            if (*name) chooser.Answer(folder / name);
            else chooser.Cancel();
        }
        env.dialogs.missingAnswers = c.answers;
        env.dialogs.missingMessages.clear();
        CPanePict back;
        EXPECT_EQ(LoadThrows(bytes, back), c.thrown) << c.answers.size();
        EXPECT_EQ(bool(back.m_bMissing), c.missing);
        EXPECT_EQ(back.GetFilePath() == found, c.foundPath);
        ASSERT_FALSE(env.dialogs.missingMessages.empty());
        EXPECT_EQ(env.dialogs.missingMessages[0],
                  "Cannot find file '" + path +
                      "'.\nPress Skip to open project without this clip.\nPress Find to locate file manually, press "
                      "Cancel to abort project loading.");
        EXPECT_EQ(env.dialogs.missingMessages.size(), c.answers.size());
    }
}

TEST_F(Load, ASequenceThatLostItsLastFilesKeepsItsMarks)
{
    for (int k = 1; k <= 5; ++k) folder.Write(FormatString("f%02d.png", k), 2, 2, RGB(10 * k, 0, 0));
    CPaneSeq seq(folder / "f01.png", 25000, 0);
    seq.SetVisible(TRUE);
    seq.m_marks[0] = 1;
    // The out-point 5 and the bookmark 4 both lie past the three pictures that remain after the
    // removal, so a load that cut marks to the picture count would show up in either.
    seq.m_marks[1] = 5;
    seq.m_marks[2] = 4;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { seq.Serialize(ar); });
    folder.Remove("f04.png");
    folder.Remove("f05.png");

    CPaneSeq back;
    EXPECT_FALSE(LoadThrows(bytes, back));
    EXPECT_EQ(back.m_nPictureCount, 3);
    EXPECT_EQ(back.GetInPoint(), 1);
    EXPECT_EQ(back.GetOutPoint(), 5);
    EXPECT_EQ(back.m_marks[2], 4u);
    // Its last frames show the last picture there is.
    CImage out(CSize(2, 2));
    // In-point 1 plus frame 3 asks for index 4, the removed f05.png. The highest index left is 2,
    // which is f03.png with red 10 * 3 = 30.
    back.GetFrame(3.0, &out, FALSE);
    EXPECT_EQ(PixelAt(out, 0, 0), RGB(30, 0, 0));
}

TEST_F(Load, AProjectLoadsWithoutASkippedClipAndFailsOnCancel)
{
    CFrelDoc doc(1);
    auto* pict = new CPanePict(folder.Write("p.png", 2, 2, RGB(1, 2, 3)), 15000, 0);
    pict->SetPosition(CPoint(0, 0));
    doc.AddVideoClip(pict);
    folder.Write("s1.png", 2, 2, RGB(1, 2, 3));
    auto* seq = new CPaneSeq(folder / "s1.png", 15000, 0);
    seq->SetPosition(CPoint(40, 0));
    doc.AddVideoClip(seq);
    const auto bytes = ArchiveBytes([&](CArchive& ar) { doc.Serialize(ar); });
    // Only the picture's file goes. The sequence's s1.png stays, so one clip raises the question
    // and a skip leaves exactly the sequence.
    folder.Remove("p.png");

    env.dialogs.missingAnswers = {kMissingSkip};
    CFrelDoc skipped(1);
    LoadBytes(bytes, [&](CArchive& ar) { skipped.Serialize(ar); });
    ASSERT_EQ(skipped.GetVideoClips().size(), 1u);
    EXPECT_NE(dynamic_cast<CPaneSeq*>(skipped.GetVideoClips()[0]), nullptr);

    env.dialogs.missingAnswers = {kMissingCancel};
    env.dialogs.missingMessages.clear();
    CFrelDoc cancelled(1);
    bool failed = false;
    try {
        LoadBytes(bytes, [&](CArchive& ar) { cancelled.Serialize(ar); });
    } catch (CFileException* e) {
        failed = true;
        e->Delete();
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(cancelled.GetVideoClips().empty());
}
}  // namespace
