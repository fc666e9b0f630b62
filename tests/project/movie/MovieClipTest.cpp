/*
 * Exercises movie clips against small generated movies whose pictures carry their own frame
 * number, so a test can read back which source frame was shown. Each test writes its media with
 * Make, builds a clip by itself or through OnTimeline, and compares the result of GetFrame, Trim,
 * Tune, DrawOnStrip or Serialize with figures worked out from the frame count. Dialogs are
 * answered by callbacks and lists that a test sets before the call that opens them. The fixture's
 * service scope points at those dialogs for as long as the test lives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "TestMediaSupport.h"
#include "media/Image.h"
#include "platform/framework/FileException.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PaneAVI.h"
#include "project/PaneSound.h"
#include "project/services/ProjectServices.h"
#include "support/ArchiveBytes.h"
#include "support/StripCanvas.h"

namespace {
// Each callback plays the user: it may edit the request and returns TRUE for OK. With no callback
// set, the dialog behaves as cancelled and returns FALSE.
class MovieDialogs : public CNullDialogFactory {
public:
    std::function<BOOL(ClipSpeedRequest&)> clipSpeed;
    std::function<BOOL(TuneMovieRequest&)> tuneMovie;
    // Answers are taken by position, the n-th message getting the n-th answer, and kMissingCancel
    // once the list runs out. Clearing missingMessages therefore starts the list again from its
    // first answer.
    std::vector<int> missingAnswers;
    std::vector<CString> missingMessages;
    int speedCalls = 0;

    // Counts the call before looking for a callback, so speedCalls also shows dialogs that were
    // opened with none set.
    BOOL RunClipSpeed(ClipSpeedRequest& r) override { return ++speedCalls, clipSpeed ? clipSpeed(r) : FALSE; }
    BOOL RunTuneMovie(TuneMovieRequest& r) override { return tuneMovie ? tuneMovie(r) : FALSE; }
    int RunMissingFile(const CString& message) override
    {
        missingMessages.push_back(message);
        const size_t i = missingMessages.size() - 1;
        return i < missingAnswers.size() ? missingAnswers[i] : kMissingCancel;
    }
};

struct Movie : testing::Test {
    Movie() : scope(ProjectServices{nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr}) {}

    // A numbered movie of 64 x 48 pictures at 25 fps.
    static std::string Make(const std::string& name, int frames, AVCodecID video = AV_CODEC_ID_MJPEG,
                            AVCodecID audio = AV_CODEC_ID_NONE, const char* container = "avi", int bframes = 0)
    {
        TestMediaSpec spec;
        spec.container = container;
        spec.video = video;
        spec.audio = audio;
        spec.frames = frames;
        spec.bframes = bframes;
        const std::string path = TestMediaFolder() + "/" + name;
        // An empty string means the file was written; any other text is the reason for the
        // failure. The check does not stop the test, and the path is returned either way.
        EXPECT_EQ(WriteTestMedia(path, spec), "") << name;
        return path;
    }
    static int Shown(const CImage& image) { return FrameNumberOf(image.GetBits(), image.GetWidth(), image.GetHeight()); }
    static std::unique_ptr<CPaneAVI> OnTimeline(const std::string& path)
    {
        auto clip = std::make_unique<CPaneAVI>(path, 25000, 0);
        clip->SetPosition(CPoint(0, 0));
        clip->SetVisible(TRUE);
        return clip;
    }

    // Must stay declared before scope: members are destroyed in reverse order, so the scope that
    // holds a pointer to the dialogs goes first.
    MovieDialogs dialogs;
    CProjectServicesScope scope;
};

TEST_F(Movie, A250FrameMovieAndItsSpeed)
{
    CPaneAVI clip(Make("m250.avi", 250), 25000, 0);
    // A step of 10000 is normal speed, one source frame per timeline frame. Half speed gives 5000
    // further down.
    EXPECT_EQ(clip.m_dStep, 10000.0);
    EXPECT_EQ(clip.m_dBaseStep, 10000.0);
    EXPECT_EQ(clip.GetInPoint(), 0);
    EXPECT_EQ(clip.GetOutPoint(), 250);
    EXPECT_EQ(clip.GetMediaDuration(), 250);
    EXPECT_EQ(clip.GetMediaRate(), 25.0);
    EXPECT_EQ(clip.GetFrameSize(), CSize(64, 48));
    EXPECT_EQ(clip.GetAlias(), "m250.avi");
    EXPECT_TRUE(clip.IsValidLength(250));
    EXPECT_FALSE(clip.IsValidLength(251));

    dialogs.clipSpeed = [](ClipSpeedRequest& r) {
        EXPECT_EQ(r.speed, 100);
        EXPECT_EQ(r.duration, 250);
        // Only the speed is changed; the duration stays at 250, and the clip works out the new
        // length itself: 250 source frames at half speed fill 250 / 0.5 = 500 timeline frames.
        r.speed = 50;
        return TRUE;
    };
    EXPECT_TRUE(clip.Trim(nullptr));
    EXPECT_EQ(clip.m_dStep, 5000.0);
    EXPECT_EQ(clip.GetSourceLength(), 500.0);
    EXPECT_EQ(clip.GetOutPoint(), 500);  // the end keeps its source frame
    EXPECT_TRUE(clip.IsValidLength(500));
    // At half speed 501 timeline frames need 250.5 source frames, which is still accepted, while
    // 502 need 251. At full speed 251 was already refused, being a whole frame too long.
    EXPECT_TRUE(clip.IsValidLength(501));  // half a source frame of slack
    EXPECT_FALSE(clip.IsValidLength(502));
    // The earlier callback expects a speed of 100, so it has to be replaced before the dialog
    // opens on a clip that now runs at 50.
    dialogs.clipSpeed = [](ClipSpeedRequest& r) { return r.speed = 50, TRUE; };
    EXPECT_FALSE(clip.Trim(nullptr));  // the same speed changes nothing
}

TEST_F(Movie, TheStopFrameHoldsOneSourceFrame)
{
    auto clip = OnTimeline(Make("stop.avi", 100));
    clip->m_bUseStopFrame = TRUE;
    clip->m_nStopFrame = 77;
    // A held frame has no end in the source, so a movie of 100 frames can fill 1000 timeline
    // frames, and the right edge may be pulled on to 5000.
    clip->SetLength(1000);
    EXPECT_EQ(clip->GetLength(), 1000);
    EXPECT_EQ(clip->ClampRightEdge(5000), 5000);
    CImage out(CSize(64, 48));
    for (double t : {0.0, 10.0, 999.0}) {
        clip->GetFrame(t, &out, FALSE);
        EXPECT_EQ(Shown(out), 77) << t;
    }
    // A still picture has no speed to change: Trim returns FALSE without opening the dialog, as
    // the call count shows.
    EXPECT_FALSE(clip->Trim(nullptr));
    EXPECT_EQ(dialogs.speedCalls, 0);
}

TEST_F(Movie, RandomTimesShowWhatReadingOnShows)
{
    // H.264 with B-frames stores pictures in another order than it shows them, so a jump to a
    // frame has to decode its neighbours first. This is the hard case for random access.
    auto clip = OnTimeline(Make("seq.mp4", 60, AV_CODEC_ID_H264, AV_CODEC_ID_NONE, "mp4", 2));
    clip->m_marks[0] = 5;
    clip->m_marks[1] = 45;
    CImage out(CSize(64, 48));
    // The times run forwards and backwards and include a fraction. With the in-point at 5, time 17
    // must show source frame 22.
    for (double t : {17.0, 3.0, 39.0, 0.0, 29.6, 12.0}) {
        clip->GetFrame(t, &out, FALSE);
        EXPECT_EQ(Shown(out), clip->SourceFrameAt(t)) << t;
    }
    for (double step : {10000.0, 5000.0}) {
        clip->m_dStep = step;
        std::vector<std::vector<BYTE>> random;
        // These pictures, read outside playback, become the reference for the playback pass below.
        // Whole rows are copied, so the comparison covers every byte and not just the frame
        // number.
        for (int t = 0; t < clip->GetLength(); ++t) {
            clip->GetFrame(t, &out, FALSE);
            random.emplace_back(out.GetBits(), out.GetBits() + out.GetStride() * 48);
        }
        // Playback reading must be bracketed by BeginPlayback and EndPlayback, here once for each
        // speed, and has to give the same bytes as the reads outside it.
        clip->BeginPlayback();
        for (int t = 0; t < clip->GetLength(); ++t) {
            clip->GetFrame(t, &out, FALSE);
            ASSERT_EQ(std::vector<BYTE>(out.GetBits(), out.GetBits() + out.GetStride() * 48), random[size_t(t)])
                << step << " " << t;
        }
        clip->EndPlayback();
    }
    // Past the clip: black.
    clip->GetFrame(100.0, &out, FALSE);
    EXPECT_EQ(out.GetBits()[0], 0);
}

TEST_F(Movie, StripThumbnailsComeOneDecodeAPass)
{
    auto clip = OnTimeline(Make("strip.avi", 20));
    StripCanvas strip(400, 48);
    std::vector<CRect> pending;
    // Collects the cells that a drawing pass could not fill yet. The strip is 400 pixels wide and
    // shows five cells of 80 pixels, so the first pass leaves five.
    strip.ctx.pPending = &pending;
    clip->DrawOnStrip(strip.ctx);
    EXPECT_EQ(pending.size(), 5u);
    for (int x : {40, 120, 360}) EXPECT_EQ(strip.At(x, 24), RGB(250, 49, 5));
    // One cell is filled in a pass, so five passes are enough. The list is emptied before each
    // pass so that it holds only what that pass leaves, and the limit keeps a cell that never
    // fills from looping for ever.
    for (int pass = 0; pass < 5 && !pending.empty(); ++pass) {
        pending.clear();
        clip->DrawOnStrip(strip.ctx);
    }
    EXPECT_TRUE(pending.empty());
    // Cell k shows frame k: its bars, lowest bit on the right of the cell.
    auto bright = [&](int x) { return GetGValue(strip.At(x, 24)) > 128; };
    EXPECT_FALSE(bright(75));   // frame 0
    EXPECT_TRUE(bright(155));   // frame 1
    // Cell 2 starts at x 160. Offset 65 is the bar of bit 1 and offset 75 that of bit 0, so the
    // number 2 lights the first and leaves the second dark.
    EXPECT_TRUE(bright(225));   // frame 2: bit 1
    EXPECT_FALSE(bright(235));
}

TEST_F(Movie, TheRecordIsThePictureClipsAndAMissingFileOffersChoices)
{
    const std::string path = Make("rec.avi", 10);
    const std::string other = Make("other.avi", 12);
    auto clip = OnTimeline(path);
    clip->m_bUseStopFrame = TRUE;
    clip->m_nStopFrame = 4;
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    // The movie clip adds nothing of its own to the record, so the bytes equal those written by
    // the base class alone.
    EXPECT_EQ(bytes, ArchiveBytes([&](CArchive& ar) { clip->CPaneVideo::Serialize(ar); }));
    {
        CPaneAVI back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_TRUE(back.m_bUseStopFrame);
        EXPECT_EQ(back.m_nStopFrame, 4);
        EXPECT_EQ(back.GetMediaDuration(), 10);
    }
    // From here on the same bytes are loaded without their movie, which brings up the missing-file
    // question.
    std::filesystem::remove(path);
    struct Case {
        int answer;
        const char* chosen;  // nullptr cancels the chooser
        bool thrown, missing;
        // The duration comes from the movie that was opened and not from the record: the same
        // bytes give 10 with the original, 0 when skipped and 12 with the replacement.
        int frames;
    } const cases[] = {
        {kMissingSkip, nullptr, false, true, 0},
        {kMissingCancel, nullptr, true, false, 0},
        {kMissingFind, nullptr, true, false, 0},
        {kMissingFind, "other.avi", false, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CScriptedFileChooser chooser;
        if (c.chosen) chooser.Answer(TestMediaFolder() + "/" + c.chosen);
        dialogs.missingAnswers = {c.answer};
        dialogs.missingMessages.clear();
        CPaneAVI back;
        bool thrown = false;
        try {
            LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        } catch (CFileException* e) {
            // The exception is thrown as a pointer, so whoever catches it has to release it.
            e->Delete();
            thrown = true;
        }
        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(bool(back.m_bMissing), c.missing);
        EXPECT_EQ(back.GetMediaDuration(), c.frames);
        // Stops here unless there is exactly one message, because the next line indexes it.
        ASSERT_EQ(dialogs.missingMessages.size(), 1u);
        EXPECT_NE(dialogs.missingMessages[0].find(path), CString::npos);
        if (c.answer == kMissingFind) {
            ASSERT_EQ(chooser.Requests().size(), 1u);
            EXPECT_EQ(chooser.Requests()[0].initialPath, "*.avi");
            EXPECT_EQ(chooser.Requests()[0].filterIndex, 1);
        }
    }
}

TEST_F(Movie, TuningALinkedMovieTrimsItsSound)
{
    const std::string path = Make("linked.avi", 100, AV_CODEC_ID_MJPEG, AV_CODEC_ID_PCM_S16LE);
    CFrelDoc doc(1);
    // release() ends the unique_ptr's ownership, so that it does not delete a clip that is handed
    // on as a raw pointer.
    auto* movie = OnTimeline(path).release();
    auto* sound = new CPaneSound(path, 25000, 0);
    sound->SetPosition(CPoint(0, 0));
    sound->SetVisible(TRUE);
    doc.AddVideoClip(movie);
    doc.AddSoundClip(sound);
    // The link is what carries the change from one clip to the other: Tune is called on the movie
    // only, yet the sound must end with the same in-point of 20 and length of 60 - 20 = 40.
    auto* link = new CGroupperAV;
    link->Add(movie);
    link->Add(sound);
    dialogs.tuneMovie = [](TuneMovieRequest& r) {
        EXPECT_EQ(r.marks[1], 100u);
        EXPECT_EQ(r.sourceRate, 25000);
        r.marks[0] = 20;
        r.marks[1] = 60;
        return TRUE;
    };
    EXPECT_TRUE(movie->Tune(&doc));
    EXPECT_EQ(movie->GetInPoint(), 20);
    EXPECT_EQ(movie->GetLength(), 40);
    EXPECT_EQ(sound->GetInPoint(), 20);
    EXPECT_EQ(sound->GetLength(), 40);
}
}
