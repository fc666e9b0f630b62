/*
 * Checks how video clips store, copy, render and show their effects, and how a document finds the
 * clips beside a transition. Most tests build a small two-coloured picture clip, give it filters,
 * a path or a key, and compare bytes or pixels with a result put together by hand. Rendering runs
 * the filters in list order, then the path; the key is applied when the clip is laid over a
 * background. The remaining tests cover the mask plane, sequential reading, the context menu and
 * the marks drawn on the strip.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "media/Image.h"
#include "platform/framework/Exception.h"
#include "platform/framework/Menu.h"
#include "platform/gdi/DC.h"
#include "project/FrelDoc.h"
#include "project/PanePict.h"
#include "project/PaneSeq.h"
#include "project/video/VideoClipsSupport.h"
#include "support/StripCanvas.h"

namespace {
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

struct Clips : testing::Test {
    ClipEnvironment env;
    PictureFolder folder;
    CImage keep{CSize(1, 1)};  // keeps the resampler's table alive

    // A visible picture clip of `length` frames at (start, strip), left half red, right half blue.
    std::unique_ptr<CPanePict> Picture(int start = 0, int strip = 0, int length = 10)
    {
        // The picture is 16x8, so columns 0 to 7 are red and 8 to 15 blue. Every call writes the
        // same file name again.
        auto clip = std::make_unique<CPanePict>(folder.Write("p.png", 16, 8, kRed, kBlue), 25000, 0);
        clip->m_marks[1] = DWORD(length);
        clip->SetPosition(CPoint(start, strip));
        clip->SetVisible(TRUE);
        return clip;
    }
    // Three filters whose values differ from their entries' defaults.
    static void AddThreeFilters(CPaneVideo& clip)
    {
        // The record and clone tests look for indexes 0, 4 and 19 in this order, and for the alias
        // and changed parameters on the middle one. Changing them here means changing those tests.
        clip.m_filters.push_back(std::make_unique<CFilter>(0));
        auto posterize = std::make_unique<CFilter>(4);
        posterize->m_strAlias = "Poster";
        posterize->m_values.m_params[0]->m_nStart = 7;
        posterize->m_values.m_params[2]->m_nEnd = 40;
        clip.m_filters.push_back(std::move(posterize));
        clip.m_filters.push_back(std::make_unique<CFilter>(19));
    }
};

// --- the record ---

TEST_F(Clips, TheEffectsFollowTheClipRecordAndRoundTripExactly)
{
    auto clip = Picture(40, 3, 12);
    AddThreeFilters(*clip);
    clip->m_pPath = std::make_unique<CPath>();
    clip->m_pPath->m_Nodes[0]->m_nAngle = 30;
    clip->m_key.m_Params.m_nKind = kKeyChroma;
    clip->m_key.m_Params.m_crKey = RGB(0, 200, 10);
    clip->m_key.m_Params.m_ptCorner[2] = CPoint(9000, 8000);

    // The clip record, the key, the path flag and path, the filter count and filters.
    std::vector<BYTE> want = ArchiveBytes([&](CArchive& ar) {
        // The qualified call writes the base part alone; a plain one would go to the picture
        // clip's override and store the effects twice.
        clip->CPane::Serialize(ar);
        clip->m_key.Serialize(ar);
        // The flag tells the reader whether a path follows, and the count below how many filters
        // do. Writing them by hand pins the layout, which a round trip alone would not: a matching
        // change to writer and reader would pass it.
        ar << DWORD(1);
        clip->m_pPath->Serialize(ar);
        ar << DWORD(3);
        for (const auto& f : clip->m_filters) f->Serialize(ar);
    });
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    EXPECT_EQ(bytes, want);

    CPanePict back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.m_filters.size(), 3u);
    EXPECT_EQ(back.m_filters[0]->m_nIndex, 0);
    EXPECT_EQ(back.m_filters[1]->m_nIndex, 4);
    EXPECT_EQ(back.m_filters[2]->m_nIndex, 19);
    EXPECT_EQ(back.m_filters[1]->m_strAlias, "Poster");
    EXPECT_EQ(back.m_filters[1]->m_values.m_params[0]->m_nStart, 7);
    EXPECT_EQ(back.m_filters[1]->m_values.m_params[2]->m_nEnd, 40);
    ASSERT_TRUE(back.m_pPath);
    ASSERT_EQ(back.m_pPath->m_Nodes.size(), clip->m_pPath->m_Nodes.size());
    EXPECT_EQ(*back.m_pPath->m_Nodes[0], *clip->m_pPath->m_Nodes[0]);
    EXPECT_EQ(back.m_key.m_Params.m_nKind, kKeyChroma);
    EXPECT_EQ(back.m_key.m_Params.m_ptCorner[2], CPoint(9000, 8000));
    EXPECT_EQ(back.GetStart(), 40);
    // The loaded clip must write the same bytes again, which also covers fields without a check
    // above.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

TEST_F(Clips, AClipWithoutPathStoresAZeroFlagAndASequenceAppendsItsCount)
{
    folder.Write("s1.png", 4, 4, kRed);
    folder.Write("s2.png", 4, 4, kBlue);
    CPaneSeq seq(folder / "s1.png", 25000, 0);
    const auto want = ArchiveBytes([&](CArchive& ar) {
        seq.CPane::Serialize(ar);
        seq.m_key.Serialize(ar);
        // No path, no filters, then the sequence's own count of two pictures. The count stands
        // after the effects, so the shared part of the record keeps its place in both kinds of
        // clip.
        ar << DWORD(0) << DWORD(0) << DWORD(2);
    });
    const auto bytes = ArchiveBytes([&](CArchive& ar) { seq.Serialize(ar); });
    EXPECT_EQ(bytes, want);

    CPaneSeq back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_FALSE(back.m_pPath);
    EXPECT_TRUE(back.m_filters.empty());
    EXPECT_EQ(back.m_nPictureCount, 2);
}

TEST_F(Clips, ARecordCutShortFailsWithTheArchiveException)
{
    auto clip = Picture();
    AddThreeFilters(*clip);
    clip->m_pPath = std::make_unique<CPath>();
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    // The cuts fall near the start, in the middle and five bytes before the end, so a reader that
    // ignores a short read in one part of the record is still found out.
    for (size_t cut : {size_t(60), bytes.size() / 2, bytes.size() - 5}) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + long(cut));
        CPanePict back;
        bool failed = false;
        try {
            LoadBytes(part, [&](CArchive& ar) { back.Serialize(ar); });
        } catch (CException* e) {
            failed = true;
            e->Delete();
        }
        EXPECT_TRUE(failed) << cut;
    }
}

// --- copies ---

TEST_F(Clips, AClonesEffectsAreItsOwn)
{
    auto clip = Picture();
    AddThreeFilters(*clip);
    clip->m_pPath = std::make_unique<CPath>();
    clip->m_key.m_Params.m_nKind = kKeyLuminance;
    // Clone returns a base pointer; the cast is sound because the source is a picture clip.
    std::unique_ptr<CPaneVideo> copy(static_cast<CPaneVideo*>(clip->Clone()));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsClone());
    ASSERT_EQ(copy->m_filters.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->m_filters[i].get(), clip->m_filters[i].get());
        EXPECT_EQ(copy->m_filters[i]->m_nIndex, clip->m_filters[i]->m_nIndex);
    }
    EXPECT_EQ(copy->m_filters[1]->m_values.m_params[0]->m_nStart, 7);
    ASSERT_TRUE(copy->m_pPath);
    EXPECT_NE(copy->m_pPath.get(), clip->m_pPath.get());
    EXPECT_EQ(copy->m_key.m_Params.m_nKind, kKeyLuminance);

    // Each kind of effect is changed in the copy: a filter's value, the filter list, a path node
    // and the key. The original must keep 7, three filters, scale 100 and its own kind, so a
    // shallow copy of one of them fails here.
    copy->m_filters[1]->m_values.m_params[0]->m_nStart = 60;
    copy->m_filters.pop_back();
    copy->m_pPath->m_Nodes[0]->m_nScale = 10;
    copy->m_key.m_Params.m_nKind = kKeyAuto;
    EXPECT_EQ(clip->m_filters.size(), 3u);
    EXPECT_EQ(clip->m_filters[1]->m_values.m_params[0]->m_nStart, 7);
    EXPECT_EQ(clip->m_pPath->m_Nodes[0]->m_nScale, 100);
    EXPECT_EQ(clip->m_key.m_Params.m_nKind, kKeyLuminance);
}

// --- progress and effects ---

TEST(PaneVideoProgress, RunsFromZeroAtTheFirstFrameToTenThousandAtTheLast)
{
    // The expected values equal frame * 10000 / (length - 1), rounded down: frame 3 of 7 gives
    // 30000 / 6 = 5000. Lengths 0 and 1 leave no span to divide by and give 0. For frame 299999
    // the product is 2999990000, too large for a signed 32-bit int.
    struct Case {
        int length, frame, progress;
    } cases[] = {
        {51, 0, 0},     {51, 25, 5000}, {51, 50, 10000}, {1, 0, 0},      {2, 1, 10000},
        {3, 1, 5000},   {0, 0, 0},      {7, 3, 5000},    {300000, 299999, 10000}, {300000, 150000, 5000},
    };
    CPaneVideo clip;
    for (const Case& c : cases) {
        clip.m_marks[0] = 0;
        clip.m_marks[1] = DWORD(c.length);
        EXPECT_EQ(clip.ProgressAt(c.frame), c.progress) << c.length << " " << c.frame;
    }
}

TEST_F(Clips, ASuperimposedClipIsKeyedAtItsProgress)
{
    auto clip = Picture(100, 3, 51);
    // A key that fades the clip out over its length.
    clip->m_key.m_Params.m_Opacity.SetAt(1, CPoint(10000, 10000));
    CImage reference(CSize(16, 8));
    CImage first(CSize(16, 8));
    // The clip is 51 frames long, so frames 0, 25 and 50 are the start, middle and end of the
    // progress. They count from the clip's start, not from its place at 100.
    for (auto [r, progress] : {std::pair{0, 0}, {25, 5000}, {50, 10000}}) {
        CImage out(CSize(16, 8));
        Fill(out, kWhite);
        clip->RenderTransparent(r, &out);

        // The expected picture is made step by step: the clip's frame without the key, laid over
        // white by a copy of the key at the known progress.
        CImage background(CSize(16, 8)), overlay(CSize(16, 8));
        Fill(background, kWhite);
        clip->GetFrame(r, &overlay, TRUE);
        CTransparency key(clip->m_key);
        key.Apply(progress, &background, &overlay, &reference);
        EXPECT_EQ(PixelBytes(out), PixelBytes(reference)) << r;
        // Later frames must differ from the first. Without this, a key that ignored its progress
        // would pass, since the reference is made with the same code.
        if (r == 0) first.DrawFrom(&out.GetInfo()->bmiHeader, out.GetBits(), FALSE);
        else EXPECT_NE(PixelBytes(out), PixelBytes(first)) << r;
    }
}

TEST_F(Clips, FiltersRunInListOrderBeforeThePath)
{
    // Reversal in time replaces the picture, so it undoes the filters before it only.
    struct Case {
        std::vector<int> filters;
        bool grey;
    } cases[] = {{{0, 1}, false}, {{1, 0}, true}, {{0}, true}, {{}, false}};
    for (const Case& c : cases) {
        auto clip = Picture();
        for (int index : c.filters) clip->m_filters.push_back(std::make_unique<CFilter>(index));
        CImage out(CSize(16, 8));
        clip->GetFrame(2.0, &out, TRUE);
        const COLORREF left = PixelAt(out, 1, 4);
        EXPECT_EQ(left, c.grey ? RGB(85, 85, 85) : kRed) << c.filters.size();
    }

    // A half-size picture in the middle: the path's outside colour is not greyed.
    auto clip = Picture();
    clip->m_filters.push_back(std::make_unique<CFilter>(0));
    clip->m_pPath = std::make_unique<CPath>();
    // All nodes get the same values, so the path holds still. Half of 16x8 placed in the middle
    // covers columns 4 to 11 and rows 2 to 5: (0, 0) is outside it and (5, 4) inside, on the red
    // half.
    for (auto& node : clip->m_pPath->m_Nodes) {
        node->m_ptPosition = CPoint(5000, 5000);
        node->m_nScale = 50;
        node->m_crOutframe = RGB(0, 255, 0);
    }
    CImage out(CSize(16, 8));
    clip->GetFrame(0.0, &out, TRUE);
    // Had the filter run after the path, this green would have come out grey as well.
    EXPECT_EQ(PixelAt(out, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt(out, 5, 4), RGB(85, 85, 85));
}

TEST_F(Clips, EveryFrameSetsBothPlanesOfItsPicture)
{
    auto clip = Picture();
    BYTE stale[64] = {};
    CImage out(CSize(16, 8));
    for (double t : {1.0, 50.0, -1.0}) {  // inside and outside the clip
        // The image arrives with planes left from an earlier use. A frame that left them in place
        // would have the next step read a mask that doesn't belong to this picture, so they must
        // be reset even when the time lies outside the clip's ten frames.
        out.m_pMask = stale;
        out.m_pScale = stale;
        clip->GetFrame(t, &out, TRUE);
        EXPECT_EQ(out.m_pMask, nullptr) << t;
        EXPECT_EQ(out.m_pScale, nullptr) << t;
    }
    // Outside the clip the picture is black.
    EXPECT_EQ(PixelAt(out, 1, 1), RGB(0, 0, 0));
}

TEST(PaneVideoMaskPlane, IsClearedEveryFrameAndRemadeOnlyForANewSize)
{
    CPaneVideo clip;
    CImage out(CSize(5, 3));
    BYTE stale[4] = {};
    out.m_pScale = stale;
    // Attaching gives the image a mask plane of zeros and removes its scale plane.
    clip.AttachMaskPlane(&out);
    ASSERT_NE(out.m_pMask, nullptr);
    EXPECT_EQ(out.m_pScale, nullptr);
    BYTE* const first = out.m_pMask;
    EXPECT_EQ(clip.m_nMaskPlaneWidth, 5);
    // The loop runs over stride times height, so padding at the row ends has to be zero too.
    for (int i = 0; i < out.m_nPlaneStride * 3; ++i) EXPECT_EQ(first[i], 0);
    // Filled with 255 so that the second call has something to clear; at the same size it must do
    // so in the same buffer.
    std::fill(first, first + out.m_nPlaneStride * 3, BYTE(255));

    clip.AttachMaskPlane(&out);
    EXPECT_EQ(out.m_pMask, first);
    for (int i = 0; i < out.m_nPlaneStride * 3; ++i) ASSERT_EQ(first[i], 0);

    // A new size calls for a new plane, so from here on only the larger image's mask is read.
    CImage larger(CSize(9, 7));
    clip.AttachMaskPlane(&larger);
    EXPECT_EQ(clip.m_nMaskPlaneWidth, 9);
    EXPECT_EQ(clip.m_nMaskPlaneHeight, 7);
    for (int i = 0; i < larger.m_nPlaneStride * 7; ++i) ASSERT_EQ(larger.m_pMask[i], 0);
}

TEST(PaneVideoPlayback, SequentialReadingStartsAndEndsAfresh)
{
    CPaneVideo clip;
    BYTE frame[3];
    clip.BeginPlayback();
    EXPECT_TRUE(clip.m_bSequential);
    EXPECT_EQ(clip.m_dLastPos, kNoLastPos);
    // Set as if a frame had been read. The end of playback must drop both the position and the
    // pointer, so that the next run can't take an old buffer for the previous frame.
    clip.m_dLastPos = 12.0;
    clip.m_pLastBits = frame;
    clip.EndPlayback();
    EXPECT_FALSE(clip.m_bSequential);
    EXPECT_EQ(clip.m_dLastPos, kNoLastPos);
    EXPECT_EQ(clip.m_pLastBits, nullptr);
}

TEST_F(Clips, OnlyFrameLocalFiltersAllowSequentialReading)
{
    CPaneVideo clip;
    EXPECT_TRUE(clip.AllFiltersOk());
    clip.m_filters.push_back(std::make_unique<CFilter>(0));
    clip.m_filters.push_back(std::make_unique<CFilter>(18));
    EXPECT_TRUE(clip.AllFiltersOk());
    // One filter that looks at other frames is enough to rule out sequential reading, whatever the
    // others are.
    clip.m_filters.push_back(std::make_unique<CFilter>(1));  // reversal reads other frames
    EXPECT_FALSE(clip.AllFiltersOk());
}

TEST_F(Clips, PictureClipsOfferTheirEffectCommandsBeforeTheClipCommands)
{
    // Collects the command ids in menu order; a separator appears as 0.
    auto ids = [](CPane& clip) {
        CMenu menu;
        clip.BuildContextMenu(&menu);
        std::vector<UINT> out;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) out.push_back(menu.GetMenuItemID(i));
        return out;
    };
    const std::vector<UINT> clipItems = {32784, 32782, 32813, 0, 32792};
    std::vector<UINT> base = {32785, 32787};
    base.insert(base.end(), clipItems.begin(), clipItems.end());
    std::vector<UINT> picture = {32786, 32791};
    // The picture clips' two commands go in front of what the base offers. Position 0 is therefore
    // the path command and position 3 is 32787, the second of the base, which the text checks
    // below rely on.
    picture.insert(picture.end(), base.begin(), base.end());

    CPaneVideo video;
    EXPECT_EQ(ids(video), base);
    auto pict = Picture();
    EXPECT_EQ(ids(*pict), picture);
    folder.Write("q1.png", 2, 2, kRed);
    CPaneSeq seq(folder / "q1.png", 25000, 0);
    EXPECT_EQ(ids(seq), picture);

    CMenu menu;
    pict->BuildContextMenu(&menu);
    CString text;
    menu.GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Path...");
    menu.GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Transpar&ency...");
}

// --- clips beside a transition ---

TEST(BaseClips, AreTheFirstTwoVideoStripClipsCoveringTheFrameInListOrder)
{
    CFrelDoc doc(1);
    // The document takes the new clip over; the returned pointer is only for comparing.
    auto add = [&](int start, int strip, int length) {
        auto* clip = new CPaneVideo();
        clip->m_marks[1] = DWORD(length);
        clip->SetPosition(CPoint(start, strip));
        clip->SetVisible(TRUE);
        doc.AddVideoClip(clip);
        return clip;
    };
    add(0, 0, 40)->SetVisible(FALSE);  // only in the bin: its old place counts for nothing
    // Added before the other two although it starts later, so that list order and time order
    // differ.
    CPaneVideo* c = add(10, 0, 10);
    add(0, 3, 40);  // superimposed
    CPaneVideo* a = add(0, 0, 10);
    add(5, 1, 5);  // transition strip
    CPaneVideo* b = add(5, 2, 15);
    CPaneVideo* d = add(25, 2, 3);

    // Ends are exclusive. At frame 10 the clip from 0 to 9 is over, and the one starting there
    // comes first because it was added before its partner on strip 2. At 20 both have ended; at 26
    // only the short clip from 25 to 27 is left, so the second place is null.
    struct Case {
        int frame;
        CPane *first, *second;
    } cases[] = {{5, a, b}, {9, a, b}, {10, c, b}, {19, c, b}, {20, nullptr, nullptr}, {26, d, nullptr}, {28, nullptr, nullptr}};
    for (const Case& k : cases) {
        // A value that is neither null nor a real clip: the call has to write null itself where it
        // finds nothing. It is never dereferenced.
        CPane* first = reinterpret_cast<CPane*>(1);
        CPane* second = reinterpret_cast<CPane*>(1);
        doc.FindBaseClipsAt(CPoint(k.frame, 0), &first, &second);
        EXPECT_EQ(first, k.first) << k.frame;
        EXPECT_EQ(second, k.second) << k.frame;
    }
}

// --- strip marks ---

struct StripMarks : testing::Test, StripCanvas {
    // Drawing text needs a Qt application, and a process may hold only one. It is static, and so
    // are its arguments, because Qt goes on using them for as long as the application lives.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    StripMarks() : StripCanvas(400, 60)
    {
        // Five frames on a 400 pixel canvas give cells 80 pixels wide, the width the tests count
        // with.
        clip.m_marks[1] = 5;
        clip.SetPosition(CPoint(0, 0));
    }
    // Pixels other than the background in the rectangle.
    int Marked(const CRect& r) const
    {
        // Right and bottom are exclusive, so neighbouring rectangles share no pixels.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) != RGB(128, 128, 128);
        return n;
    }
    ClipEnvironment env;
    CPaneVideo clip;
};

TEST_F(StripMarks, FiltersShowALetterAndAPathARedLineInEveryCell)
{
    // A clip without effects must leave the background untouched; otherwise the counts below would
    // include other drawing.
    clip.DrawOnStrip(ctx);
    EXPECT_EQ(Marked(CRect(0, 0, 400, 60)), 0);

    clip.m_filters.push_back(std::make_unique<CFilter>(0));
    clip.m_pPath = std::make_unique<CPath>();
    clip.DrawOnStrip(ctx);
    for (int cell = 0; cell < 5; ++cell) {
        const int left = cell * 80;
        // The rectangle ends above row 15, so the path's line can't be counted as the letter.
        EXPECT_GT(Marked(CRect(left, 0, left + 14, 15)), 0) << cell;  // the letter
        EXPECT_EQ(Marked(CRect(left + 20, 30, left + 80, 60)), 0) << cell;
        for (int x = left; x < left + 80; ++x) ASSERT_EQ(dc.GetPixel(x, 15), kRed) << x;
        // The line is one pixel high. Column 40 of the cell is well clear of the letter, so the
        // rows above and below it can be checked there.
        EXPECT_NE(dc.GetPixel(left + 40, 14), kRed);
        EXPECT_NE(dc.GetPixel(left + 40, 16), kRed);
    }
}

TEST_F(StripMarks, OnlyCellsInTheUpdateRectangleAreMarked)
{
    clip.m_pPath = std::make_unique<CPath>();
    // The update area from 170 to 249 touches the cells at 160 and 240. Columns 100 and 330 belong
    // to the cells at 80 and 320, which must stay bare, while 200 lies in a touched cell.
    ctx.update = CRect(170, 0, 250, 60);
    clip.DrawOnStrip(ctx);
    EXPECT_EQ(dc.GetPixel(100, 15), RGB(128, 128, 128));
    EXPECT_EQ(dc.GetPixel(200, 15), kRed);
    EXPECT_EQ(dc.GetPixel(330, 15), RGB(128, 128, 128));
}
}  // namespace
