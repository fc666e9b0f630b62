/*
 * Checks picture and sequence clips from construction to drawing, on small files whose colours
 * tell which picture was shown. The first fixture writes numbered files and renders single frames,
 * so a test can compare one pixel with the colour of an expected index. On that base the tests
 * cover counting files, decoding through the shared cache, speed and length limits, and the two
 * dialogs that change marks. The second fixture adds a strip canvas and a list of pending cells,
 * to watch how thumbnails arrive over several drawing passes. Many tests change the same clip step
 * by step, so their statements depend on the order they stand in.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>

#include "media/Image.h"
#include "media/MyException.h"
#include "platform/framework/FileException.h"
#include "platform/framework/ScriptedPrompter.h"
#include "platform/gdi/DC.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PanePict.h"
#include "project/PaneSeq.h"
#include "project/PictureCache.h"
#include "project/video/VideoClipsSupport.h"
#include "support/StripCanvas.h"

namespace {
// Gives each index its own colour: 0 is RGB(0, 100, 200) and 5 is RGB(200, 100, 100). Red passes
// 255 from index 7 on (40 * 7 = 280), so pixel checks should keep to the lower indexes.
COLORREF PictureColor(int k) { return RGB(40 * k, 100, 200 - 20 * k); }

struct Pictures : testing::Test {
    ClipEnvironment env;
    PictureFolder folder;
    CImage keep{CSize(1, 1)};

    // frame<first>.png ... with `digits` digits, each of its own colour (by index from 0).
    CString WriteSequence(int first, int count, int digits = 3)
    {
        CString path;
        for (int k = 0; k < count; ++k) {
            // The star takes the field width from digits: first 1, k 0 and three digits give
            // frame001.png.
            const CString name = FormatString("frame%0*d.png", digits, first + k);
            const CString p = folder.Write(name, 8, 4, PictureColor(k));
            // The path of the first file is what the CPaneSeq constructor takes; it finds the
            // following files by itself. A count of 0 returns an empty path.
            if (k == 0) path = p;
        }
        return path;
    }
    std::unique_ptr<CPaneSeq> Sequence(int count)
    {
        auto seq = std::make_unique<CPaneSeq>(WriteSequence(1, count), 25000, 0);
        // The edge checks further down count from this start of 100, so moving the clip changes
        // their expected numbers.
        seq->SetPosition(CPoint(100, 0));
        seq->SetVisible(TRUE);
        return seq;
    }
    static COLORREF FrameColor(CPane& clip, double t)
    {
        CImage out(CSize(8, 4));
        clip.GetFrame(t, &out, FALSE);
        // Each picture of a written sequence has a single colour, so one pixel well inside the
        // frame identifies it.
        return PixelAt(out, 2, 2);
    }
};

TEST_F(Pictures, ASequenceCountsTheConsecutiveFilesThatExist)
{
    // Counting stops at the first gap: shot007 to shot012 make 6, and shot014 is left out because
    // shot013 is absent. The number may grow a digit, as from s9 to s10, and a first name without
    // a number is followed by take1 and take2.
    struct Case {
        const char* names;  // written, separated by spaces
        const char* first;
        int count;
    } cases[] = {
        {"shot007.png shot008.png shot009.png shot010.png shot011.png shot012.png shot014.png", "shot007.png", 6},
        {"s1.png s2.png s3.png s4.png s5.png s6.png s7.png s8.png s9.png s10.png", "s1.png", 10},
        {"take.png take1.png take2.png", "take.png", 3},
        {"one5.png", "one5.png", 1},
    };
    for (const Case& c : cases) {
        // A folder per case keeps the files of one row out of the count of another.
        PictureFolder here;
        std::string names = c.names;
        for (size_t at = 0; at < names.size();) {
            size_t end = names.find(' ', at);
            if (end == std::string::npos) end = names.size();
            here.Write(names.substr(at, end - at), 2, 2, RGB(1, 2, 3));
            // After the last name this steps one past the end of the string, which ends the loop.
            at = end + 1;
        }
        CPaneSeq seq(here / c.first, 25000, 0);
        EXPECT_EQ(seq.m_nPictureCount, c.count) << c.first;
        EXPECT_EQ(seq.GetLength(), c.count) << c.first;
        EXPECT_EQ(seq.GetMediaDuration(), c.count) << c.first;
    }
}

TEST_F(Pictures, NewClipsTakeTheirLengthAndAliasFromTheFile)
{
    const CString path = folder.Write("sunset.png", 4, 4, RGB(1, 2, 3));
    CPanePict pict(path, 25000, 1);
    EXPECT_EQ(pict.GetInPoint(), 0);
    EXPECT_EQ(pict.GetLength(), 30);
    EXPECT_EQ(pict.GetAlias(), "sunset");
    EXPECT_EQ(pict.GetTypeName(), "Picture");
    EXPECT_EQ(pict.GetIconIndex(), 7);
    EXPECT_FALSE(pict.HasFrames());
    EXPECT_TRUE(pict.HasPicture());
    EXPECT_FALSE(pict.AcceptsStrip(1));
    EXPECT_TRUE(pict.IsValidLength(100000));  // any positive length
    SetDefaultPictureLength(12);
    EXPECT_EQ(CPanePict(path, 25000, 1).GetLength(), 12);
    // The default length outlives the clip it was set for, so it goes back to 30, the length the
    // first check of this test expects.
    SetDefaultPictureLength(30);

    auto seq = Sequence(4);
    EXPECT_EQ(seq->GetLength(), 4);
    EXPECT_EQ(seq->m_dStep, 10000.0);
    EXPECT_EQ(seq->m_dBaseStep, 10000.0);
    EXPECT_EQ(seq->GetAlias(), "frame001");
    EXPECT_EQ(seq->GetTypeName(), "Sequence");
    EXPECT_EQ(seq->GetIconIndex(), 8);
    EXPECT_TRUE(seq->CanTrim());

    seq->ShowInfo(nullptr);
    pict.ShowInfo(nullptr);
    EXPECT_EQ(env.dialogs.infoTemplates, (std::vector<int>{292, 290}));
}

TEST_F(Pictures, AFileThatDoesNotReadThrowsTheFileExceptionWithoutAsking)
{
    FILE* f = std::fopen((folder / "notes.png").c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    // One path names no file and the other a file of plain text. Both must give the same cause,
    // fileNotFound, with the path that was asked for.
    for (const CString& path : {folder / "none.png", folder / "notes.png"}) {
        for (int kind = 0; kind < 2; ++kind) {
            bool thrown = false;
            try {
                // The clip is a temporary that is dropped at once; only whether its constructor
                // throws matters.
                if (kind == 0) CPanePict(path, 25000, 0);
                else CPaneSeq(path, 25000, 0);
            } catch (CFileException* e) {
                thrown = true;
                EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
                EXPECT_EQ(e->m_strFileName, path);
                e->Delete();
            }
            EXPECT_TRUE(thrown) << path;
        }
    }
    EXPECT_TRUE(env.dialogs.missingMessages.empty());
}

TEST_F(Pictures, ANameHoldingANulIsNoFileEvenWhenTheTextBeforeItIs)
{
    const CString first = WriteSequence(1, 3);
    CString withNul = first;
    // Code that hands the name on as a C string would stop at the NUL and open frame001.png, which
    // exists. The clips and GetStatus must therefore look at the full length of the string.
    withNul += '\0';
    withNul += "frame7";
    for (int kind = 0; kind < 2; ++kind) {
        bool thrown = false;
        try {
            if (kind == 0) CPanePict(withNul, 25000, 0);
            else CPaneSeq(withNul, 25000, 0);
        } catch (CFileException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown) << kind;
    }
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(first, status));
    EXPECT_FALSE(CFile::GetStatus(withNul, status));
}

TEST_F(Pictures, APictureFillsTheFrameAtEveryFrameOfTheClip)
{
    const CString path = folder.Write("p.png", 4, 2, RGB(200, 0, 0), RGB(0, 0, 200));
    CPanePict pict(path, 25000, 0);
    pict.SetVisible(TRUE);
    // The time is truncated toward zero: half a frame before the start is frame 0.
    for (double t : {-0.5, 0.0, 29.0, 29.9, -1.0, 30.0}) {
        // The clip has the default 30 frames. Truncation takes -0.5 to 0 and 29.9 to 29, both
        // inside, while -1.0 and 30.0 fall outside and give black.
        const bool inside = t > -1.0 && t < 30.0;
        CImage out(CSize(40, 20));
        // The fill differs from both the picture and black, so a call that left the frame
        // untouched would fail the checks.
        Fill(out, RGB(9, 9, 9));
        pict.GetFrame(t, &out, FALSE);
        EXPECT_EQ(PixelAt(out, 2, 10), inside ? RGB(200, 0, 0) : RGB(0, 0, 0)) << t;
        EXPECT_EQ(PixelAt(out, 37, 10), inside ? RGB(0, 0, 200) : RGB(0, 0, 0)) << t;
    }
}

TEST_F(Pictures, APictureIsDecodedOnceWhileItsFileStaysTheSame)
{
    // The cache is shared by the whole process, so it is emptied to make the first read below come
    // from the file.
    CPictureCache::Shared().Clear();
    const CString path = folder.Write("p.bmp", 8, 4, RGB(200, 0, 0));
    CPanePict pict(path, 25000, 0);
    pict.SetVisible(TRUE);
    EXPECT_EQ(FrameColor(pict, 0), RGB(200, 0, 0));
    struct stat first {};
    ASSERT_EQ(stat(path.c_str(), &first), 0);

    // Other pixels of the same size under the old modification time: still the kept picture.
    folder.Write("p.bmp", 8, 4, RGB(0, 200, 0));
    // Both times are put back to the nanosecond. An 8 by 4 bitmap has the same file size whatever
    // its colours, so neither time nor size gives the change away.
    const timespec old[2] = {first.st_atim, first.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    EXPECT_EQ(FrameColor(pict, 1), RGB(200, 0, 0));

    // A new modification time, or a new size, reads the file again.
    timespec later[2] = {first.st_atim, first.st_mtim};
    later[1].tv_sec += 5;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_EQ(FrameColor(pict, 2), RGB(0, 200, 0));
    // The file gets the same later time as before, so only the size, now that of 16 by 4 pixels,
    // tells the cache that the file changed.
    folder.Write("p.bmp", 16, 4, RGB(0, 0, 200));
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_EQ(FrameColor(pict, 3), RGB(0, 0, 200));
}

TEST_F(Pictures, ThePictureCacheKeepsWithinItsLimit)
{
    // Room for exactly three pictures: each takes a 40-byte header plus 64 * 64 * 3 = 12288 bytes,
    // 12328 in all, and three make 36984. Rows of 192 bytes are a multiple of four and need no
    // padding.
    CPictureCache cache(3 * (sizeof(BITMAPINFOHEADER) + 64 * 64 * 3));
    for (int k = 0; k < 5; ++k) {
        const CString path = folder.Write(FormatString("c%d.bmp", k), 64, 64, PictureColor(k));
        ASSERT_TRUE(cache.Get(path));
        EXPECT_LE(cache.GetBytes(), 3 * (sizeof(BITMAPINFOHEADER) + 64 * 64 * 3));
    }
    // Five pictures were read but only three fit, so the cache is full to the byte and two have
    // been dropped.
    EXPECT_EQ(cache.GetBytes(), 3 * (sizeof(BITMAPINFOHEADER) + 64 * 64 * 3));
    // A picture larger than the whole cache is given but not kept; a missing one is none.
    cache.SetLimit(100);
    // Lowering the limit drops the kept pictures at once, without waiting for the next Get.
    EXPECT_EQ(cache.GetBytes(), 0u);
    EXPECT_TRUE(cache.Get(folder / "c0.bmp"));
    EXPECT_EQ(cache.GetBytes(), 0u);
    EXPECT_FALSE(cache.Get(folder / "none.bmp"));
}

TEST_F(Pictures, ASequenceShowsThePictureOfItsStep)
{
    // The step is in units where 10000 is one picture per frame, and the picture is ((in + t) *
    // step + 5000) / 10000, truncated. With step 20000, frame 2 shows picture 4; with step 5000
    // and in-point 1, frame 2 gives (15000 + 5000) / 10000 = 2. A stop frame overrides this and
    // shows picture 3 throughout.
    struct Case {
        double step;
        BOOL stop;
        int in;
        std::vector<int> pictures;  // shown at frames 0, 1, 2, ...
    } cases[] = {
        {10000.0, FALSE, 0, {0, 1, 2, 3, 4, 5}},
        {20000.0, FALSE, 0, {0, 2, 4}},
        {5000.0, FALSE, 1, {1, 1, 2, 2, 3}},  // (1 + t + 1) / 2, truncated
        {10000.0, TRUE, 0, {3, 3, 3}},
        {10000.0, FALSE, 4, {4, 5, 5, 5}},  // beyond the last picture the last one stays
    };
    auto seq = Sequence(6);
    for (const Case& c : cases) {
        seq->m_dStep = c.step;
        seq->m_bUseStopFrame = c.stop;
        seq->m_nStopFrame = 3;
        seq->m_marks[0] = DWORD(c.in);
        // The out-point follows from the number of listed pictures, so each frame that is asked
        // for lies inside the clip.
        seq->m_marks[1] = DWORD(c.in + int(c.pictures.size()));
        for (size_t t = 0; t < c.pictures.size(); ++t)
            EXPECT_EQ(FrameColor(*seq, double(t)), PictureColor(c.pictures[t])) << c.step << " t " << t;
    }
    // Half a frame before the start counts as frame 0: ((4 - 0.5) * 10000 + 5000) / 10000 = 4.
    EXPECT_EQ(FrameColor(*seq, -0.5), PictureColor(4));
}

TEST_F(Pictures, TheSequenceLengthIsHeldByItsPictures)
{
    auto seq = Sequence(6);
    seq->m_marks[0] = 1;
    seq->m_marks[1] = 3;
    // Start 100, in-point 1: the pictures end at frame 105 at speed 100 %, 102 at 200 %.
    EXPECT_TRUE(seq->IsValidLength(5));
    EXPECT_FALSE(seq->IsValidLength(6));
    EXPECT_FALSE(seq->IsValidLength(0));
    // The right edge moves between the start, 100, and the end of the pictures, 105. The left edge
    // may go back to 99, because in-point 1 leaves one picture in front, and forward to the
    // present end, 100 + (3 - 1) = 102.
    struct Edge {
        int x, right, left;
    } edges[] = {{90, 100, 99}, {99, 100, 99}, {101, 101, 101}, {104, 104, 102}, {110, 105, 102}};
    for (const Edge& e : edges) {
        EXPECT_EQ(seq->ClampRightEdge(e.x), e.right) << e.x;
        EXPECT_EQ(seq->ClampLeftEdge(e.x), e.left) << e.x;  // at most the end, 102
    }
    seq->SetLength(4);
    EXPECT_EQ(seq->GetOutPoint(), 5);
    // In-point 1 plus 9 would put the out-point at 10, so it is cut to the picture count, 6.
    seq->SetLength(9);
    EXPECT_EQ(seq->GetOutPoint(), 6);  // the end of the pictures

    // At double speed six pictures last three frames. From in-point 1 two remain, which puts the
    // furthest right edge at 102 and the largest out-point at 3.
    seq->m_dStep = 20000.0;
    EXPECT_TRUE(seq->IsValidLength(2));
    EXPECT_FALSE(seq->IsValidLength(3));
    EXPECT_EQ(seq->ClampRightEdge(110), 102);
    seq->SetLength(7);
    EXPECT_EQ(seq->GetOutPoint(), 3);

    // With the stop frame the clip may be as long as wanted.
    seq->m_bUseStopFrame = TRUE;
    EXPECT_TRUE(seq->IsValidLength(500));
    EXPECT_EQ(seq->ClampRightEdge(900), 900);
    EXPECT_EQ(seq->ClampLeftEdge(90), 90);
}

TEST_F(Pictures, ClipSpeedRescalesTheMarksToKeepTheirPictures)
{
    auto seq = Sequence(12);
    seq->m_marks[0] = 2;
    seq->m_marks[1] = 6;
    seq->m_marks[5] = 4;
    ClipSpeedRequest shown;
    int answer = 50;
    // The request is copied before the speed is overwritten, so shown holds what the clip offered.
    // The answer is captured by reference, so assigning it later changes what the dialog returns.
    env.dialogs.clipSpeed = [&](ClipSpeedRequest& r) {
        shown = r;
        r.speed = answer;
        return TRUE;
    };
    CFrelDoc doc(1);
    EXPECT_TRUE(seq->Trim(&doc));
    EXPECT_EQ(shown.speed, 100);
    EXPECT_EQ(shown.duration, 4);
    EXPECT_EQ(shown.frameRate, 25000);
    // Half speed halves the step and doubles the marks, by 100 / 50: 2 becomes 4, 6 becomes 12 and
    // bookmark 4 becomes 8. An unset mark must stay unset instead of being scaled, and the base
    // step doesn't move.
    EXPECT_EQ(seq->m_dStep, 5000.0);
    EXPECT_EQ(seq->m_dBaseStep, 10000.0);
    EXPECT_EQ(seq->GetInPoint(), 4);
    EXPECT_EQ(seq->GetOutPoint(), 12);
    EXPECT_EQ(seq->m_marks[5], 8u);
    EXPECT_EQ(seq->m_marks[6], kUnsetMark);

    answer = 50;  // the same speed changes nothing
    EXPECT_FALSE(seq->Trim(nullptr));
    EXPECT_EQ(seq->GetOutPoint(), 12);

    seq->m_bUseStopFrame = TRUE;
    // With the stop frame on, Trim returns FALSE without opening the dialog, which the unchanged
    // call count proves.
    const int calls = env.dialogs.calls;
    EXPECT_FALSE(seq->Trim(nullptr));
    EXPECT_EQ(env.dialogs.calls, calls);
}

TEST_F(Pictures, TuningTakesTheMarksAndKeepsTheLengthWithinThePictures)
{
    auto seq = Sequence(6);
    TuneSequenceRequest shown;
    env.dialogs.tuneSequence = [&](TuneSequenceRequest& r) {
        shown = r;
        r.marks[0] = 2;
        r.marks[1] = 9;  // past the last picture
        r.marks[3] = 4;
        return TRUE;
    };
    EXPECT_TRUE(seq->Tune(nullptr));
    EXPECT_EQ(shown.pictureCount, 6);
    EXPECT_EQ(shown.speedFactor, 10000);
    EXPECT_EQ(shown.path, seq->GetFilePath());
    EXPECT_EQ(shown.marks[1], 6u);
    // The in-point and the bookmark are taken as given, but the out-point 9 is cut back to 6, the
    // number of pictures.
    EXPECT_EQ(seq->GetInPoint(), 2);
    EXPECT_EQ(seq->GetOutPoint(), 6);
    EXPECT_EQ(seq->m_marks[3], 4u);

    // The stop frame frees the length from the picture count, so this time the out-point 50 is
    // kept whole.
    env.dialogs.tuneSequence = [](TuneSequenceRequest& r) {
        r.marks[1] = 50;
        r.useStopFrame = TRUE;
        r.stopFrame = 1;
        return TRUE;
    };
    EXPECT_TRUE(seq->Tune(nullptr));
    EXPECT_EQ(seq->GetOutPoint(), 50);
    EXPECT_TRUE(seq->m_bUseStopFrame);
    EXPECT_EQ(seq->m_nStopFrame, 1);

    // A dialog that returns FALSE was cancelled, so the mark it had already changed must not reach
    // the clip.
    env.dialogs.tuneSequence = [](TuneSequenceRequest& r) {
        r.marks[1] = 7;
        return FALSE;
    };
    EXPECT_FALSE(seq->Tune(nullptr));
    EXPECT_EQ(seq->GetOutPoint(), 50);
}

TEST_F(Pictures, RenderingAVanishedPictureAsksNothing)
{
    CScriptedPrompter prompter;
    // Both clips are built while the files exist, since their constructors throw otherwise. Frame
    // 1 of the sequence is frame002.png, the same file the picture clip shows, so both miss it
    // when they render.
    auto seq = Sequence(3);
    auto pict = std::make_unique<CPanePict>(folder / "frame002.png", 25000, 0);
    pict->SetVisible(TRUE);
    folder.Remove("frame002.png");
    folder.Remove("frame003.png");
    for (CPaneVideo* clip : {static_cast<CPaneVideo*>(seq.get()), static_cast<CPaneVideo*>(pict.get())}) {
        CImage out(CSize(8, 4));
        // Starting from 0 makes a GetFrame that doesn't throw fail the check for code 3.
        LONG code = 0;
        try {
            clip->GetFrame(1.0, &out, TRUE);
        } catch (CMyException* e) {
            code = e->m_nCode;
            e->Delete();
        }
        EXPECT_EQ(code, 3);
    }
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_TRUE(env.dialogs.missingMessages.empty());
}

// --- strips ---

struct PictureStrip : Pictures, StripCanvas {
    // DrawOnStrip reports the cells still waiting for a thumbnail through this pointer, and the
    // tests read them from the list. The pointer stays valid because the list lives as long as the
    // fixture.
    PictureStrip() : StripCanvas(400, 30) { ctx.pPending = &pending; }
    std::vector<CRect> pending;
};

TEST_F(PictureStrip, APictureCopiesOneCellBitmapIntoEveryCell)
{
    CPanePict pict(folder.Write("p.png", 4, 2, RGB(200, 0, 0), RGB(0, 0, 200)), 25000, 0);
    // Five frames in cells of 80 pixels fill the 400-pixel canvas exactly. The red left half and
    // blue right half then show that each cell holds the whole picture, not a slice of it.
    pict.m_marks[1] = 5;
    pict.SetPosition(CPoint(0, 0));
    pict.DrawOnStrip(ctx);
    EXPECT_EQ(pict.m_bmpCell.GetSize(), CSize(80, 30));
    for (int cell = 0; cell < 5; ++cell) {
        EXPECT_EQ(At(cell * 80 + 5, 15), RGB(200, 0, 0)) << cell;
        EXPECT_EQ(At(cell * 80 + 75, 15), RGB(0, 0, 200)) << cell;
    }
    EXPECT_TRUE(pending.empty());
}

TEST_F(PictureStrip, ASequenceReadsOneMissingThumbnailPerPass)
{
    auto seq = Sequence(5);
    seq->SetPosition(CPoint(0, 0));
    seq->DrawOnStrip(ctx);
    // Every cell waits in the flat colour; only the first picture was read.
    for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(At(cell * 80 + 40, 15), RGB(250, 49, 5)) << cell;
    ASSERT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending[1], CRect(80, 0, 160, 30));
    EXPECT_EQ(seq->m_cache.GetCount(), 1);

    pending.clear();
    // Each pass draws what earlier passes read and then reads one more. After the first, one
    // thumbnail is cached and none shown; after this one, two are cached, one is shown and four
    // cells still wait.
    seq->DrawOnStrip(ctx);
    EXPECT_EQ(At(40, 15), PictureColor(0));
    EXPECT_EQ(At(120, 15), RGB(250, 49, 5));
    EXPECT_EQ(pending.size(), 4u);
    EXPECT_EQ(seq->m_cache.GetCount(), 2);
}
TEST_F(PictureStrip, ClipsNearTheEndsOfTheIntRangeDrawWithoutOverflow)
{
    CPanePict pict(folder.Write("p.png", 4, 2, RGB(200, 0, 0)), 25000, 0);
    auto seq = Sequence(2);
    CFrelDoc doc(0);
    CGroupper group;
    // Each place takes some sum or difference past the int range. In the first the start plus the
    // length exceeds INT_MAX; in the second 0xFFFFFFFE - 0x7FFFFFFE is 0x80000000, a length one
    // larger than INT_MAX.
    struct Place {
        int start, strip;
        DWORD in, out;
    } const places[] = {
        {INT_MAX - 1, INT_MAX, 0, 0x7FFFFFFF},
        {INT_MAX, 0, 0x7FFFFFFE, 0xFFFFFFFE},
        {INT_MIN, INT_MIN, 0, 0x7FFFFFFF},
        {0, -1, 0, 0xFFFFFFFE},
    };
    for (CPane* clip : std::initializer_list<CPane*>{&pict, seq.get()}) {
        group.Add(clip);
        group.m_bSelected = TRUE;
        for (const Place& p : places) {
            for (int mode = 0; mode < 3; ++mode) {
                clip->m_nStart = p.start;
                clip->m_nStrip = p.strip;
                clip->m_marks[0] = p.in;
                clip->m_marks[1] = p.out;
                clip->m_marks[2] = p.in + 1;  // a bookmark inside
                clip->m_nDisplayMode = mode;
                clip->m_bSelected = TRUE;
                const StripDrawContext at = doc.MakeStripDrawContext(clip, &dc, CRect(0, 0, 400, 30), 400, &pending);
                // The edges are widened first, as adding 4 to a left edge near INT_MAX would
                // overflow in the check itself.
                EXPECT_GE(int64_t(at.clip.right), int64_t(at.clip.left) + 4);
                clip->DrawOnStrip(at);
            }
        }
        // The group and the clips are locals, so each clip is taken out of the group by hand and
        // its pointer cleared. That leaves neither side pointing at the other when they are
        // destroyed, and the next clip joins an empty group.
        group.ForgetMember(clip);
        clip->m_pGroup = nullptr;
    }
}
}  // namespace
