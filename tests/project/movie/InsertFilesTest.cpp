/*
 * Checks how media and project files become clips, whether inserted directly, dropped as a list or
 * chosen through menu commands. The fixture writes small real media files to a test folder, and
 * the document opens them and places the clips. MediaDialogs supplies the dialog answers, while
 * the prompter records messages. Expectations then compare clip kinds, places, links and the
 * number of undo steps. Several files in one request are placed automatically, while a single file
 * uses the insert point.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestMediaSupport.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PaneAVI.h"
#include "project/PaneDocSound.h"
#include "project/PaneDocVideo.h"
#include "project/PaneSound.h"
#include "project/services/ProjectServices.h"

namespace {
// Plays back prepared answers in order and takes each one off the front. An empty queue acts as a
// cancelled dialog.
class MediaDialogs : public CNullDialogFactory {
public:
    BOOL RunMediaOpen(MediaOpenRequest& r) override
    {
        // Noted before the answer is looked up, so cancelled dialogs appear in the list as well.
        shown.push_back(r.sound);
        if (answers.empty()) return FALSE;
        // Only the files and the two marks are copied. The other fields of a queued answer have no
        // effect on the request.
        r.files = answers.front().files;
        r.markIn = answers.front().markIn;
        r.markOut = answers.front().markOut;
        answers.erase(answers.begin());
        return TRUE;
    }
    std::vector<MediaOpenRequest> answers;
    std::vector<BOOL> shown;
};

struct Placed {
    int start, strip, length;
    bool operator==(const Placed&) const = default;
};
void PrintTo(const Placed& p, std::ostream* os) { *os << "(" << p.start << "," << p.strip << "," << p.length << ")"; }

// A project at 25 fps, clips placed by hand unless a test says otherwise.
struct InsertFiles : testing::Test {
    InsertFiles() : scope({&frame, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr, &app})
    {
        app.m_insertPreferences.useAutoInsert = 0;
        // The overlap is set although automatic insertion is off, because inserting several files
        // at once uses it.
        app.m_insertPreferences.autoInsertOverlap = 10;
        // Marks are given in seconds, so the expected frame numbers in these tests depend on this
        // rate.
        doc.SetFrameRate(25000);
        doc.RecordChange();
    }
    // 40 frames (1.6 s) of 64 x 48 at 25 fps, with 16-bit stereo sound when asked.
    static std::string Movie(const std::string& name, bool sound, int frames = 40)
    {
        TestMediaSpec spec;
        spec.container = "avi";
        spec.video = AV_CODEC_ID_MJPEG;
        spec.audio = sound ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_NONE;
        spec.frames = frames;
        const std::string path = TestMediaFolder() + "/" + name;
        EXPECT_EQ(WriteTestMedia(path, spec), "") << name;
        return path;
    }
    // 44100 samples, which come out as 50 frames at 25 fps, so two seconds of sound.
    static std::string Sound(const std::string& name)
    {
        TestMediaSpec spec;
        spec.container = "wav";
        spec.audio = AV_CODEC_ID_PCM_S16LE;
        spec.samples = 22050 * 2;
        const std::string path = TestMediaFolder() + "/" + name;
        EXPECT_EQ(WriteTestMedia(path, spec), "") << name;
        return path;
    }
    static std::vector<Placed> Places(const std::vector<CPane*>& clips)
    {
        std::vector<Placed> out;
        for (const CPane* p : clips)
            if (p->IsVisible()) out.push_back({p->GetStart(), p->GetStrip(), p->GetLength()});
        return out;
    }
    int Snapshots() { return doc.GetUndoManager().GetUndoCount(); }
    // Sends a command id to the document as a menu would. TRUE means the command was handled, not
    // that anything was inserted: a cancelled dialog gives TRUE too.
    BOOL Run(UINT id) { return CCmdRouteChain({nullptr, &doc}).Route(id); }

    CScriptedMainFrameServices frame;
    MediaDialogs dialogs;
    CApplicationState app;
    CProjectServicesScope scope;
    CScriptedPrompter prompter;
    CFrelDoc doc{0};
};

// Both clips get the same start, in-point and length, so picture and sound stay in step, and a
// CGroupperAV link holds them together.
TEST_F(InsertFiles, AMovieWithSoundComesLinkedAndTakesTheMarkedRange)
{
    const std::string path = Movie("linked.avi", true);
    doc.SetInsertPoint(30, 0, TRUE);
    ASSERT_TRUE(doc.InsertMovieFile(path.c_str(), 0.4, 1.2));
    ASSERT_EQ(doc.GetVideoClips().size(), 1u);
    ASSERT_EQ(doc.GetSoundClips().size(), 1u);
    CPane* picture = doc.GetVideoClips()[0];
    CPane* sound = doc.GetSoundClips()[0];
    EXPECT_NE(dynamic_cast<CPaneAVI*>(picture), nullptr);
    EXPECT_NE(dynamic_cast<CPaneSound*>(sound), nullptr);
    // 0.4 s and 1.2 s at 25 fps: frames 10 to 30.
    EXPECT_EQ(picture->GetInPoint(), 10);
    EXPECT_EQ(picture->GetLength(), 20);
    EXPECT_EQ(sound->GetInPoint(), 10);
    EXPECT_EQ(sound->GetLength(), 20);
    EXPECT_EQ(Places(doc.GetVideoClips()), (std::vector<Placed>{{30, 0, 20}}));
    EXPECT_EQ(Places(doc.GetSoundClips()), (std::vector<Placed>{{30, 0, 20}}));
    EXPECT_TRUE(picture->IsInSameGroup(sound));
    EXPECT_NE(dynamic_cast<CGroupperAV*>(picture->GetGroup()), nullptr);

    // With the project's sound off only the picture comes.
    doc.RemoveAllClips();
    // The file still has its sound track. The project setting alone keeps the sound clip from
    // being made, and with no marks the picture has its full 40 frames.
    doc.m_bSoundOn = FALSE;
    EXPECT_TRUE(doc.InsertMovieFile(path.c_str()));
    EXPECT_EQ(doc.GetVideoClips().size(), 1u);
    EXPECT_EQ(doc.GetVideoClips()[0]->GetLength(), 40);
    EXPECT_TRUE(doc.GetSoundClips().empty());
    EXPECT_TRUE(prompter.Messages().empty());
}

// Each of the four kinds of file fails with one message and leaves nothing behind, not even a clip
// in the bin.
TEST_F(InsertFiles, UnreadableFilesInsertNothingAndSaySo)
{
    const std::string bad = TestMediaFolder() + "/bad.avi";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the document opens the file.
    std::ofstream(bad) << "not a movie at all";
    EXPECT_FALSE(doc.InsertMovieFile(bad.c_str()));
    EXPECT_FALSE(doc.InsertSoundFile(bad.c_str()));
    const std::string project = TestMediaFolder() + "/bad.frp";
    std::ofstream(project) << "not a project";
    EXPECT_FALSE(doc.InsertProjectFile(project));
    const std::string picture = TestMediaFolder() + "/bad.png";
    std::ofstream(picture) << "not a picture";
    EXPECT_FALSE(doc.InsertPictureFile(picture));
    EXPECT_EQ(doc.GetClipCount(), 0);
    ASSERT_EQ(prompter.Messages().size(), 4u);
    EXPECT_NE(prompter.Messages()[3].text.find("bad.png"), CString::npos);
}

TEST_F(InsertFiles, ASoundFileGoesToTheFirstFreeStripAtTheInsertFrame)
{
    const std::string path = Sound("tone.wav");
    // Occupies strip 0 up to frame 99, so the strip is busy at frame 50 but free at 120.
    auto* taken = new CPaneSound;
    taken->m_marks[0] = 0;
    taken->m_marks[1] = 100;
    taken->SetPosition(CPoint(0, 0));
    taken->SetVisible(TRUE);
    doc.AddSoundClip(taken);
    doc.SetInsertPoint(120, 0, TRUE);
    ASSERT_TRUE(doc.InsertSoundFile(path.c_str()));
    // Strip 0 is free at frame 120, where the clip goes.
    EXPECT_EQ(Places(doc.GetSoundClips()), (std::vector<Placed>{{0, 0, 100}, {120, 0, 50}}));
    // FALSE puts the insert point on the sound side, so strip 1 is taken from the point itself.
    doc.SetInsertPoint(50, 1, FALSE);
    // An in mark without an out mark is not used as a range: the clip keeps all 50 frames instead
    // of starting at 1.0 s.
    ASSERT_TRUE(doc.InsertSoundFile(path.c_str(), 1.0, -1.0));
    EXPECT_EQ(Places(doc.GetSoundClips()).back(), (Placed{50, 1, 50}));  // no marks: the whole file
}

// The remote address and the relative path are skipped without a message. That leaves one local
// file, which goes to the drop point: x is the frame and y the strip.
TEST_F(InsertFiles, ADroppedListInsertsItsLocalFilesAsOneUndoStep)
{
    const std::string movie = Movie("dropped.avi", false);
    const int before = Snapshots();
    const CPoint at(25, 2);
    doc.InsertDroppedFiles({"http://example.com/remote.avi", CString(movie), "relative.avi"}, &at, TRUE);
    EXPECT_EQ(Places(doc.GetVideoClips()), (std::vector<Placed>{{25, 2, 40}}));
    EXPECT_EQ(Snapshots(), before + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(prompter.Messages().empty());
    // The insert point is gone: the next drop without one only fills the bin.
    doc.InsertDroppedFiles({CString(movie)});
    EXPECT_EQ(doc.GetVideoClips().size(), 2u);
    EXPECT_FALSE(doc.GetVideoClips()[1]->IsVisible());

    // Nothing inserted: no undo step.
    doc.InsertDroppedFiles({"relative.avi"});
    // Two of the three drops inserted something, and only those added an undo step.
    EXPECT_EQ(Snapshots(), before + 2);
}

// Automatic insertion is switched on just for this list, so the drop point at 500 is not used.
// Sorting by name, inverted, puts b at 0, and a follows at 40 - 10 = 30 on strip 2. The unusable
// text file is reported without stopping the others.
TEST_F(InsertFiles, SeveralDroppedFilesArePlacedAutomaticallyAndThePreferenceComesBack)
{
    const std::string a = Movie("a.avi", false), b = Movie("b.avi", false);
    const std::string bad = TestMediaFolder() + "/c.txt";
    std::ofstream(bad) << "text";
    app.m_insertPreferences.sort = 1;  // by name
    app.m_insertPreferences.sortInvert = 1;
    const CPoint at(500, 0);
    doc.InsertDroppedFiles({CString(a), CString(bad), CString(b)}, &at, TRUE);
    // b before a, each overlapping the one before by 10 frames, alternating A and B.
    EXPECT_EQ(Places(doc.GetVideoClips()), (std::vector<Placed>{{0, 0, 40}, {30, 2, 40}}));
    EXPECT_EQ(doc.GetVideoClips()[0]->GetFilePath(), CString(b));
    EXPECT_EQ(app.m_insertPreferences.useAutoInsert, 0);
    ASSERT_EQ(prompter.Messages().size(), 1u);  // the text file is named
    EXPECT_NE(prompter.Messages()[0].text.find("c.txt"), CString::npos);

    // One dropped file goes to the drop point.
    doc.InsertDroppedFiles({CString(a)}, &at, TRUE);
    // Landing at 500 again shows that the automatic setting did not outlast the previous drop.
    EXPECT_EQ(Places(doc.GetVideoClips()).back(), (Placed{500, 0, 40}));
}

// The whole inner project turns into one picture clip and one sound clip, each 20 frames long like
// its only movie. The sound clip is made although that movie has no sound track. Switching the
// outer project's sound off leaves the picture clip alone.
TEST_F(InsertFiles, AProjectFileBecomesNestedClipsLinkedWhenBothHaveSound)
{
    const std::string movie = Movie("inner.avi", false, 20);
    const CString project = CString(TestMediaFolder() + "/inner.frp");
    {
        CFrelDoc inner(0);
        inner.SetFrameRate(25000);
        ASSERT_TRUE(inner.InsertMovieFile(movie.c_str()));
        // Without an insert point the movie only reached the bin, so it is positioned and shown by
        // hand to give the saved project a picture on its timeline.
        inner.GetVideoClips()[0]->SetPosition(CPoint(0, 0));
        inner.GetVideoClips()[0]->SetVisible(TRUE);
        ASSERT_TRUE(inner.OnSaveDocument(project.c_str()));
    }
    doc.SetInsertPoint(5, 0, TRUE);
    ASSERT_TRUE(doc.InsertProjectFile(project));
    ASSERT_EQ(doc.GetVideoClips().size(), 1u);
    ASSERT_EQ(doc.GetSoundClips().size(), 1u);
    EXPECT_NE(dynamic_cast<CPaneDocVideo*>(doc.GetVideoClips()[0]), nullptr);
    EXPECT_NE(dynamic_cast<CPaneDocSound*>(doc.GetSoundClips()[0]), nullptr);
    EXPECT_EQ(Places(doc.GetVideoClips()), (std::vector<Placed>{{5, 0, 20}}));
    EXPECT_TRUE(doc.GetVideoClips()[0]->IsInSameGroup(doc.GetSoundClips()[0]));

    doc.RemoveAllClips();
    doc.m_bSoundOn = FALSE;
    ASSERT_TRUE(doc.InsertProjectFile(project));
    EXPECT_EQ(doc.GetVideoClips().size(), 1u);
    EXPECT_TRUE(doc.GetSoundClips().empty());
}

// 32781 opens the dialog for pictures and 32789 the one for sound, as the recorded flags show.
TEST_F(InsertFiles, InsertCommandsTakeTheMediaOpenDialogsChoice)
{
    const std::string a = Movie("cmd_a.avi", false), b = Movie("cmd_b.avi", false);
    const std::string tone = Sound("cmd.wav");
    const int before = Snapshots();
    EXPECT_TRUE(Run(32781));  // cancelled: nothing
    EXPECT_EQ(doc.GetClipCount(), 0);
    EXPECT_EQ(Snapshots(), before);

    // One file with marks goes to the insert point; the point is reset afterwards.
    dialogs.answers.push_back({FALSE, TRUE, {CString(a)}, 0.2, 1.0});
    doc.SetInsertPoint(10, 0, TRUE);
    EXPECT_TRUE(Run(32781));
    EXPECT_EQ(Places(doc.GetVideoClips()), (std::vector<Placed>{{10, 0, 20}}));
    // The command clears the insert point, so a later insertion cannot land on the same place by
    // accident.
    EXPECT_EQ(doc.m_nInsertStrip, kNoInsert);
    EXPECT_EQ(Snapshots(), before + 1);

    // Two files: placed one after the other, the marks unused.
    dialogs.answers.push_back({FALSE, TRUE, {CString(a), CString(b)}, 0.2, 1.0});
    EXPECT_TRUE(Run(32781));
    // The earlier clip ends at 30, so the next starts at 30 - 10 = 20 on strip 2, and the last at
    // 60 - 10 = 50 back on strip 0. Both have all 40 frames, since marks apply to a single file
    // only.
    EXPECT_EQ(Places(doc.GetVideoClips()), (std::vector<Placed>{{10, 0, 20}, {20, 2, 40}, {50, 0, 40}}));
    EXPECT_EQ(app.m_insertPreferences.useAutoInsert, 0);

    dialogs.answers.push_back({TRUE, TRUE, {CString(tone)}, 0.0, -1.0});
    EXPECT_TRUE(Run(32789));
    EXPECT_EQ(dialogs.shown, (std::vector<BOOL>{FALSE, FALSE, FALSE, TRUE}));
    EXPECT_EQ(doc.GetSoundClips().size(), 1u);
    // Three insertions make three undo steps: the two files chosen together count as one, and the
    // cancelled dialog as none.
    EXPECT_EQ(Snapshots(), before + 3);
    EXPECT_TRUE(prompter.Messages().empty());
}

// This command goes through the file chooser rather than the media dialog and offers only project
// files. Cancelling it still counts as handled and adds no clip.
TEST_F(InsertFiles, TheProjectInsertAsksForAProjectFile)
{
    CScriptedFileChooser chooser;
    chooser.Cancel();
    EXPECT_TRUE(Run(32856));
    ASSERT_EQ(chooser.Requests().size(), 1u);
    EXPECT_EQ(chooser.Requests()[0].filter, "Video files (*.frp)|*.frp|");
    EXPECT_EQ(doc.GetClipCount(), 0);
}
}
