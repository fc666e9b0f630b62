// Titles. Glyph pixels differ between machines: only relations between planes,
// positions and sizes are checked.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "media/GaussBlur.h"
#include "media/Image.h"
#include "platform/gdi/DC.h"
#include "project/FrelDoc.h"
#include "project/PaneText.h"
#include "project/video/VideoClipsSupport.h"
#include "support/StripCanvas.h"

namespace {
// An 8-bit row of 320 pixels needs no padding, so DibStride8(kW) equals kW. Checks that compare
// CountValue with stride times height would break with a width such as 321.
constexpr int kW = 320, kH = 240;

// A plain picture of one colour, as any video beneath a title.
class CPlainClip : public CPaneVideo {
public:
    CPlainClip(COLORREF color, int length) : m_color(color)
    {
        m_marks[1] = DWORD(length);
        SetPosition(CPoint(0, 0));
        SetVisible(TRUE);
    }
    void GetFrame(double, CImage* out, BOOL) override
    {
        DetachPlanes(out);
        Fill(*out, m_color);
    }
    COLORREF m_color;
};

// Answers the text dialog through a function that a test can set. With none set it returns FALSE,
// which Tune takes as a cancelled dialog.
class CTextDialogs : public CClipDialogs {
public:
    std::function<BOOL(SetTextRequest&)> setText;
    BOOL RunSetText(SetTextRequest& r) override { return setText ? setText(r) : FALSE; }
};

// Where a plane is below `below`, in picture coordinates (top row 0); empty when nowhere.
CRect DarkBox(const BYTE* plane, int w, int h, int below = 128)
{
    const int stride = int(DibStride8(w));
    // Starts inside out, so the first pixel found sets all four sides. If none is found, left
    // stays greater than right and an empty rectangle is returned.
    CRect r(w, h, 0, 0);
    // The plane is stored bottom row first: picture row 0 is stored row h - 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (plane[stride * (h - 1 - y) + x] < below) {
                // Right and bottom lie one past the last pixel: a single dark pixel at (3, 7)
                // gives (3, 7, 4, 8).
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.left < r.right ? r : CRect();
}

int CountValue(const BYTE* plane, int w, int h, BYTE value)
{
    const int stride = int(DibStride8(w));
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += plane[stride * y + x] == value;
    return n;
}

struct TextClip : testing::Test {
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps references to argc and argv while the application lives, so they must be static
        // like the application itself.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    // Builds a visible title that starts at frame 0. The caller owns it and must release it before
    // handing it to a document.
    std::unique_ptr<CPaneText> Title(const CString& text, int length = 30)
    {
        auto clip = std::make_unique<CPaneText>(CString(), 15000, 0);
        clip->m_textParams.m_strText = text;
        clip->SetLength(length);
        clip->SetPosition(CPoint(0, 0));
        clip->SetVisible(TRUE);
        return clip;
    }
    // Renders at clip time t and boxes the letter pixels darker than 128. An empty box means that
    // no such pixel is inside the frame.
    CRect Letters(CPaneText& clip, double t, CSize size = CSize(kW, kH))
    {
        EXPECT_TRUE(clip.RenderText(t, size));
        return DarkBox(clip.m_pLetterPlane, size.cx, size.cy);
    }

    CTextDialogs dialogs;
    // Declared after dialogs because it is given that object's address: members are destroyed in
    // reverse order, so the scope ends first.
    CProjectServicesScope scope{{nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr}};
    CImage keep{CSize(1, 1)};
};

// The length is taken from the default at construction, so the clip keeps 45. The default outlives
// the clip and is put back to 30 before the checks, for the tests that follow.
TEST_F(TextClip, NewClipAnswers)
{
    SetDefaultTextLength(45);
    CPaneText clip(CString(), 25000, 0);
    SetDefaultTextLength(30);
    EXPECT_EQ(clip.GetInPoint(), 0);
    EXPECT_EQ(clip.GetLength(), 45);
    EXPECT_EQ(clip.m_textParams.m_nSize, 24);
    EXPECT_EQ(clip.GetTypeName(), "Text");
    EXPECT_EQ(clip.GetIconIndex(), 11);
    clip.SetVisible(TRUE);
    EXPECT_EQ(clip.GetIconIndex(), 10);
    EXPECT_FALSE(clip.AcceptsStrip(1));
    EXPECT_TRUE(clip.AcceptsStrip(3));
}

// The name ends at the first carriage return or newline, or at 32 bytes, and gets dots only when
// something was cut off. Forty digits give 32 digits and dots, while exactly 32 digits stay as
// they are.
TEST_F(TextClip, DisplayNameIsTheFirstLineUpTo32Bytes)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Title", "Title"},
        {"", ""},
        {"First\r\nSecond", "First..."},
        {"Only\rcarriage", "Only..."},
        {"0123456789012345678901234567890123456789", "01234567890123456789012345678901..."},
        {"01234567890123456789012345678901", "01234567890123456789012345678901"},
        {"\nafter", "..."},
        // 31 bytes and a two-byte letter: the letter is not cut in half.
        {"0123456789012345678901234567890\xC3\xA9xyz", "0123456789012345678901234567890..."},
    };
    for (const auto& c : cases) {
        CPaneText clip;
        clip.m_textParams.m_strText = c.text;
        EXPECT_EQ(clip.GetDisplayName(), c.name) << c.text;
    }
}

TEST_F(TextClip, MotionPositions)
{
    const CSize frame(400, 200), text(100, 50);
    auto at = [&](LONG dynamic, LONG invert, double t, int length) {
        CTextParameters p;
        p.m_nDynamic = dynamic;
        p.m_bInvert = invert;
        // Offsets are hundredths of a percent of the frame: 1000 is 10 % of 400, so x is 40, and
        // -4000 is -40 % of 200, so y is -80.
        p.m_nFirstX = 1000;
        p.m_nFirstY = 2000;
        p.m_nLastX = 5000;
        p.m_nLastY = -4000;
        return TextPosition(p, t, length, frame, text);
    };
    // The end is reached at t = length - 1, hence t 10 of 11. At t 5 the position is halfway: (40
    // + 200) / 2 = 120 and (40 - 80) / 2 = -20. A one-frame clip at t 3 runs on past the end: 40 +
    // 3 * 160 = 520. Motions 1 and 2 ignore the last offsets and travel the frame plus the text,
    // 500 or 250 pixels, along one axis; the other stays at the first offset.
    const struct {
        LONG dynamic, invert;
        double t;
        int length;
        CPoint expected;
    } cases[] = {
        // User: first to last over length - 1 frames; Invert runs last to first.
        {0, 0, 0, 11, {40, 40}},
        {0, 0, 10, 11, {200, -80}},
        {0, 0, 5, 11, {120, -20}},
        {0, 1, 0, 11, {200, -80}},
        {0, 1, 10, 11, {40, 40}},
        {0, 0, 3, 1, {520, -320}},  // one frame: the divisor is 1
        // String: hw = 100 * 5000 / 400 = 1250; from the right edge out at the left.
        {1, 0, 0, 101, {400, 40}},
        {1, 0, 100, 101, {-100, 40}},
        {1, 0, 50, 101, {400 - 3125 * 400 / 5000, 40}},
        {1, 1, 0, 101, {-100, 40}},
        {1, 1, 100, 101, {400, 40}},
        // Drum: hh = 50 * 5000 / 200 = 1250; from the bottom out at the top.
        {2, 0, 0, 101, {40, 200}},
        {2, 0, 100, 101, {40, -50}},
        {2, 1, 0, 101, {40, -50}},
        {2, 1, 100, 101, {40, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.dynamic, c.invert, c.t, c.length), c.expected)
            << "motion " << c.dynamic << " invert " << c.invert << " t " << c.t;

    // A damaged record gives a far-away position, not an overflow.
    CTextParameters wild;
    // The offsets are 2^32 - 1 apart, more than a LONG holds, and length 2 makes the divisor 1, so
    // t is not scaled down. The exact result is left open.
    wild.m_nFirstX = INT32_MIN;
    wild.m_nLastX = INT32_MAX;
    const CPoint far = TextPosition(wild, 1e12, 2, CSize(30000, 30000), text);
    EXPECT_GT(far.x, 1 << 20);
}

// The background is scaled by s first, then mixed with the text colour by m; adding 127 before
// dividing by 255 rounds to nearest. For m 128 and s 255 the red is (50 * 128 + 200 * 127 + 127) /
// 255 = 125.
TEST_F(TextClip, ComposeWorkedValues)
{
    const COLORREF text = RGB(200, 100, 0), back = RGB(50, 150, 250);
    // Values near the ends snap to them: 251 acts as 255 and 4 as 0, but 250 is computed. With
    // both at 250 the background red becomes (250 * 50 + 127) / 255 = 49, then (49 * 250 + 200 * 5
    // + 127) / 255 = 52.
    const struct {
        BYTE m, s;
        COLORREF expected;
    } cases[] = {
        {255, 255, back},
        {251, 251, back},
        {255, 4, RGB(0, 0, 0)},
        {255, 128, RGB((128 * 50 + 127) / 255, (128 * 150 + 127) / 255, (128 * 250 + 127) / 255)},
        {4, 255, text},
        {0, 0, text},
        {128, 255, RGB((50 * 128 + 200 * 127 + 127) / 255, (150 * 128 + 100 * 127 + 127) / 255, (250 * 128 + 127) / 255)},
        {100, 3, RGB((200 * 155 + 127) / 255, (100 * 155 + 127) / 255, 0)},
        {250, 250, RGB(((250 * 50 + 127) / 255 * 250 + 200 * 5 + 127) / 255, ((250 * 150 + 127) / 255 * 250 + 100 * 5 + 127) / 255,
                       ((250 * 250 + 127) / 255 * 250 + 127) / 255)},
    };
    const int n = int(std::size(cases));
    CImage out(CSize(n, 1));
    // Nine pixels take a stride of 12, so each row ends in three padding bytes.
    std::vector<BYTE> m(DibStride8(n)), s(DibStride8(n));
    for (int i = 0; i < n; ++i) m[i] = cases[i].m, s[i] = cases[i].s;
    ComposeTextPixels(m.data(), s.data(), int(m.size()), text, back, &out);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(PixelAt(out, i, 0), cases[i].expected) << "m " << int(cases[i].m) << " s " << int(cases[i].s);
}

TEST_F(TextClip, LettersDarkInTheLetterPlaneAndWhiteAround)
{
    auto clip = Title("ABC");
    CImage out(CSize(kW, kH));
    clip->GetFrame(3, &out, TRUE);
    // The image gets the clip's own planes by pointer, not copies, so the clip has to outlive
    // their use.
    ASSERT_EQ(out.m_pMask, clip->m_pLetterPlane);
    ASSERT_EQ(out.m_pScale, clip->m_pShadowPlane);
    const CRect box = DarkBox(clip->m_pLetterPlane, kW, kH);
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_GT(CountValue(clip->m_pLetterPlane, kW, kH, 0), 50);
    // Left justified at the top-left corner; white everywhere else, no shadow.
    EXPECT_LT(box.left, kW / 10);
    EXPECT_LT(box.top, kH / 10);
    EXPECT_EQ(CountValue(clip->m_pShadowPlane, kW, kH, 255), int(DibStride8(kW)) * kH);
    EXPECT_EQ(PixelAt(out, kW - 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(PixelAt(out, kW - 1, kH - 1), RGB(255, 255, 255));
    // The letters themselves show in the text colour.
    int black = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) black += PixelAt(out, x, y) == RGB(0, 0, 0);
    // Composing takes mask values up to 4 as pure text colour, so these five counts add up to the
    // black pixels. A mask of 5 over white already gives (255 * 5 + 127) / 255 = 5, which is not
    // black.
    EXPECT_EQ(black, CountValue(clip->m_pLetterPlane, kW, kH, 0) + CountValue(clip->m_pLetterPlane, kW, kH, 1) +
                         CountValue(clip->m_pLetterPlane, kW, kH, 2) + CountValue(clip->m_pLetterPlane, kW, kH, 3) +
                         CountValue(clip->m_pLetterPlane, kW, kH, 4));
}

// The size is a percentage of the frame height: 24 % of 240 is 57.6, and a capital fills about
// 0.73 of that, 42 pixels. Doubling the frame height or the percentage must double the letters.
TEST_F(TextClip, LetterHeightFollowsFrameHeightAndPercent)
{
    auto clip = Title("HHH");
    const int base = Letters(*clip, 0).Height();
    // A capital is about 0.7 of the character height.
    EXPECT_NEAR(base, 0.24 * kH * 0.73, 6);
    EXPECT_NEAR(Letters(*clip, 0, CSize(kW, 2 * kH)).Height(), 2 * base, 3);
    clip->m_textParams.m_nSize = 48;
    EXPECT_NEAR(Letters(*clip, 0).Height(), 2 * base, 3);
    // The high word is the dialog's point size; only the low word is drawn.
    clip->m_textParams.m_nSize = (18 << 16) | 24;
    EXPECT_EQ(Letters(*clip, 0).Height(), base);
    // The low word 0x0018 is again 24, but the high word makes the whole LONG negative, so the low
    // word has to be cut out before the height is computed.
    clip->m_textParams.m_nSize = LONG(0xFFFF0018u);
    EXPECT_EQ(Letters(*clip, 0).Height(), base);
}

TEST_F(TextClip, ShadowDarkensTheVideoBelowAndRightOfTheLetters)
{
    CFrelDoc doc(1);
    doc.AddVideoClip(new CPlainClip(RGB(200, 200, 200), 30));
    auto owned = Title("IIII");
    // The document takes ownership, so the unique_ptr must let go. The raw pointer stays for
    // setting up the title and reading its planes.
    CPaneText* clip = owned.release();
    clip->m_textParams.m_nSize = 40;
    clip->m_textParams.m_nStyle = 2;
    clip->m_textParams.m_nBrightness = 128;
    clip->m_textParams.m_nShadowX = 5;
    clip->m_textParams.m_nShadowY = 5;
    clip->SetPosition(CPoint(0, 3));
    doc.AddVideoClip(clip);
    CImage out(doc.GetFrameSize());
    doc.RenderFrame(2, &out, FALSE);
    const int w = out.GetWidth(), h = out.GetHeight();
    clip->RenderText(2, CSize(w, h));
    const CRect letters = DarkBox(clip->m_pLetterPlane, w, h);
    // The shadow is drawn with value 128, so the default limit, which needs less than 128, would
    // miss it. The letters are measured again with the same limit of 200 for the comparison.
    const CRect shadow = DarkBox(clip->m_pShadowPlane, w, h, 200);
    const CRect inked = DarkBox(clip->m_pLetterPlane, w, h, 200);
    ASSERT_FALSE(letters.IsRectEmpty());
    // Shifted by 5 % of the frame height on both axes.
    EXPECT_EQ(shadow.left - inked.left, 5 * h / 100);
    EXPECT_EQ(shadow.top - inked.top, 5 * h / 100);

    int halved = 0, kept = 0, letter = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = PixelAt(out, x, y);
            // Full shadow over the grey video: (200 * 128 + 127) / 255 = 100.
            if (c == RGB(100, 100, 100)) {
                ++halved;
                // Only beside or below the letters, never above or left of them.
                EXPECT_GE(x, letters.left + 1);
                // PixelAt counts rows from the bottom and DarkBox from the top, hence h - 1 - y.
                EXPECT_GE(h - 1 - y, letters.top + 1);
            }
            kept += c == RGB(200, 200, 200);
            letter += c == RGB(0, 0, 0);
        }
    EXPECT_GT(halved, 100);
    EXPECT_GT(letter, 100);
    EXPECT_GT(kept, w * h / 2);
    EXPECT_EQ(PixelAt(out, w - 1, 0), RGB(200, 200, 200));
    EXPECT_EQ(out.m_pMask, nullptr);
}

TEST_F(TextClip, ShadowBlurOnThePlaneGivesTheBytesOfTheSectionBlur)
{
    // The section holds grey text only, so its blue bytes blurred alone are what the
    // blur of the whole section leaves in them.
    auto clip = Title("Soft\r\nshadow");
    clip->m_textParams.m_nStyle = 2;
    clip->m_textParams.m_nBrightness = 60;
    clip->m_textParams.m_nSmoothness = 10;
    clip->m_textParams.m_nShadowX = 3;
    clip->m_textParams.m_nShadowY = 3;
    // RenderText fills a plane of one byte per pixel. The rest of the test draws the same text
    // into a 24-bit section, blurs it with GaussBlurRgb and expects equal bytes, so both paths
    // have to change together.
    ASSERT_TRUE(clip->RenderText(0, CSize(kW, kH)));
    const std::vector<BYTE> shadow(clip->m_pShadowPlane, clip->m_pShadowPlane + DibStride8(kW) * kH);

    CBitmap section;
    BITMAPINFOHEADER hdr{};
    hdr.biSize = sizeof hdr;
    hdr.biWidth = kW;
    hdr.biHeight = kH;
    hdr.biPlanes = 1;
    hdr.biBitCount = 24;
    ASSERT_TRUE(section.CreateDIBSection(hdr));
    CDC dc;
    dc.SelectObject(&section);
    dc.FillSolidRect(CRect(0, 0, kW, kH), RGB(255, 255, 255));
    // 24 is the size of a new title, and 24 % of 240 is 57 in whole numbers. The negative sign
    // asks for character height, not cell height; another rounding would give other glyphs.
    dc.SelectFont(CFont(-(24 * kH / 100), "Arial", FW_NORMAL, false, false, false));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(60, 60, 60));
    CRect r(0, 0, kW, kH);
    // 3 % of 240 is 7 pixels in whole numbers, the shadow offset set on the clip.
    r.OffsetRect(3 * kH / 100, 3 * kH / 100);
    dc.DrawText("Soft\r\nshadow", r, DT_NOCLIP | DT_VCENTER);
    std::vector<BYTE> bits(section.GetDibBitsSize());
    section.CopyDibBits(bits.data(), bits.size());
    GaussBlurRgb(kW, kH, int(DibStride24(kW)), bits.data(), 10);
    int differing = 0, shaded = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BYTE s = shadow[size_t(DibStride8(kW) * y + x)];
            differing += s != bits[size_t(DibStride24(kW) * y + 3 * x)];
            shaded += s < 250;
        }
    EXPECT_EQ(differing, 0);
    // Two blank planes would also be equal, so this makes sure that text was drawn.
    EXPECT_GT(shaded, 100);
}

TEST_F(TextClip, EmbossLeaves192InsideStrokes)
{
    auto clip = Title("MW");
    clip->m_textParams.m_nSize = 60;
    clip->m_textParams.m_bBold = TRUE;
    clip->m_textParams.m_nStyle = 1;
    ASSERT_TRUE(clip->RenderText(0, CSize(kW, kH)));
    EXPECT_GT(CountValue(clip->m_pLetterPlane, kW, kH, 192), 500);
    EXPECT_GT(CountValue(clip->m_pLetterPlane, kW, kH, 0) + CountValue(clip->m_pLetterPlane, kW, kH, 1), 50);
    // On a base strip the inside blends the text colour into the background.
    CImage out(CSize(kW, kH));
    clip->m_textParams.m_crText = RGB(255, 0, 0);
    clip->m_textParams.m_crBack = RGB(0, 0, 255);
    clip->GetFrame(0, &out, FALSE);
    // Mask 192 keeps 192 parts of the blue background and adds 63 of the red text, giving (63, 0,
    // 192). No other mask value gives this colour, so the count must match the 192s in the plane.
    int blended = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            blended += PixelAt(out, x, y) == RGB((255 * 63 + 127) / 255, 0, (255 * 192 + 127) / 255);
    EXPECT_EQ(blended, CountValue(clip->m_pLetterPlane, kW, kH, 192));
}

TEST_F(TextClip, StringStartsAtTheRightEdgeAndLeavesAtTheLeft)
{
    auto clip = Title("Crawl", 101);
    clip->m_textParams.m_nDynamic = 1;
    clip->m_textParams.m_nFirstY = 4000;
    // At t 0 the text begins at x 320, the first column outside the frame; at t 100 its right edge
    // has reached 0.
    EXPECT_TRUE(Letters(*clip, 0).IsRectEmpty());
    const CRect early = Letters(*clip, 3);
    ASSERT_FALSE(early.IsRectEmpty());
    EXPECT_GT(early.left, kW * 3 / 4);
    EXPECT_GE(early.top, kH * 2 / 5);
    const CRect late = Letters(*clip, 97);
    ASSERT_FALSE(late.IsRectEmpty());
    EXPECT_LT(late.right, kW / 4);
    EXPECT_TRUE(Letters(*clip, 100).IsRectEmpty());
    // Drum rolls in from the bottom.
    clip->m_textParams.m_nDynamic = 2;
    EXPECT_TRUE(Letters(*clip, 0).IsRectEmpty());
    EXPECT_GT(Letters(*clip, 5).top, kH * 3 / 4);
    EXPECT_TRUE(Letters(*clip, 100).IsRectEmpty());
}

TEST_F(TextClip, FramesOutsideTheClipAreBlackAndASplitTitleShowsAtOnce)
{
    auto clip = Title("Split", 30);
    CImage out(CSize(64, 48));
    for (double t : {-0.5, 30.0, 31.0}) {
        // A colour that is neither black nor white shows that GetFrame really wrote the black.
        Fill(out, RGB(9, 9, 9));
        clip->GetFrame(t, &out, FALSE);
        EXPECT_EQ(PixelAt(out, 60, 40), RGB(0, 0, 0)) << t;
        EXPECT_EQ(out.m_pMask, nullptr);
    }
    // The left part keeps frames 0 to 9, the right part the other 20. GetFrame counts from each
    // part's own start, so 19 is the last frame on the right.
    std::unique_ptr<CPane> right(clip->Split(10));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->GetInPoint(), 10);
    right->GetFrame(0, &out, FALSE);
    EXPECT_EQ(PixelAt(out, 60, 40), RGB(255, 255, 255));
    right->GetFrame(19, &out, FALSE);
    EXPECT_EQ(PixelAt(out, 60, 40), RGB(255, 255, 255));
    clip->GetFrame(9, &out, FALSE);
    EXPECT_EQ(PixelAt(out, 60, 40), RGB(255, 255, 255));
}

TEST_F(TextClip, RecordRoundTripAndClone)
{
    auto clip = Title("Line one\r\nLine two");
    CTextParameters& p = clip->m_textParams;
    p.m_bBold = p.m_bItalic = p.m_bStrikeOut = p.m_bUnderline = 1;
    p.m_strFace = "DejaVu Serif";
    p.m_nSize = (20 << 16) | 33;
    p.m_nStyle = 2;
    p.m_nShadowX = -7;
    p.m_nShadowY = 9;
    p.m_nBrightness = 77;
    p.m_nSmoothness = 12;
    p.m_nFirstX = -12345;
    p.m_nFirstY = 222;
    p.m_nLastX = 500000;
    p.m_nLastY = -1;
    p.m_nDynamic = 2;
    p.m_bInvert = 1;
    p.m_nJustify = 2;
    p.m_crText = RGB(1, 2, 3);
    p.m_crBack = RGB(4, 5, 6);
    // Equal bytes after loading and saving show that both directions agree, but a field that
    // neither handles would go unnoticed. The direct checks cover that for the text, one offset
    // and the length.
    const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    CPaneText back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    EXPECT_EQ(back.m_textParams.m_strText, p.m_strText);
    EXPECT_EQ(back.m_textParams.m_nLastX, 500000);
    EXPECT_EQ(back.GetLength(), 30);

    std::unique_ptr<CPane> copy(clip->Clone());
    auto* text = dynamic_cast<CPaneText*>(copy.get());
    ASSERT_TRUE(text);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { text->m_textParams.Serialize(ar); }),
              ArchiveBytes([&](CArchive& ar) { p.Serialize(ar); }));
    EXPECT_EQ(text->m_pLetterPlane, nullptr);
    text->m_textParams.m_strText = "Other";
    EXPECT_EQ(p.m_strText, "Line one\r\nLine two");
}

TEST_F(TextClip, TuneHandsOffsetsInPercentAndTakesThemBack)
{
    CFrelDoc doc(1);
    auto clip = Title("Tune");
    // The dialog works in whole percent. The division drops the fraction towards zero: 12345
    // becomes 123, -150 becomes -1 and 99 becomes 0.
    clip->m_textParams.m_nFirstX = 12345;
    clip->m_textParams.m_nFirstY = -150;
    clip->m_textParams.m_nLastX = 99;
    clip->m_textParams.m_nLastY = 10000;
    // Fills the cache, and the thumbnail bitmap is created next, so the checks after each Tune can
    // tell whether they were dropped.
    StripCanvas canvas(160, 60);
    clip->DrawOnStrip(canvas.ctx);
    clip->m_bmpThumb.CreateCompatibleBitmap(nullptr, 4, 4);

    SetTextRequest shown;
    dialogs.setText = [&](SetTextRequest& r) {
        shown = r;
        return FALSE;
    };
    EXPECT_FALSE(clip->Tune(&doc));
    EXPECT_EQ(shown.params.m_nFirstX, 123);
    EXPECT_EQ(shown.params.m_nFirstY, -1);
    EXPECT_EQ(shown.params.m_nLastX, 0);
    EXPECT_EQ(shown.params.m_nLastY, 100);
    EXPECT_EQ(shown.frame, CRect(0, 0, 320, 240));
    EXPECT_EQ(clip->m_textParams.m_nFirstX, 12345);
    EXPECT_FALSE(clip->m_bmpThumb.IsNull());

    dialogs.setText = [&](SetTextRequest& r) {
        r.params.m_strText = "Changed";
        return TRUE;
    };
    EXPECT_TRUE(clip->Tune(&doc));
    EXPECT_EQ(clip->m_textParams.m_strText, "Changed");
    // Accepting stores whole percent times 100, so 12345 becomes 12300 although only the text was
    // edited. Cancelling above kept the exact value.
    EXPECT_EQ(clip->m_textParams.m_nFirstX, 12300);
    EXPECT_EQ(clip->m_textParams.m_nFirstY, -100);
    EXPECT_EQ(clip->m_textParams.m_nLastY, 10000);
    EXPECT_TRUE(clip->m_bmpThumb.IsNull());
    EXPECT_EQ(clip->m_cache.GetCount(), 0);
}

TEST_F(TextClip, StripShowsThumbnailsBodyOrBoth)
{
    auto clip = Title("Strip");
    clip->m_textParams.m_crBack = RGB(0, 200, 0);
    StripCanvas canvas(240, 60);
    std::vector<CRect> pending;
    canvas.ctx.pPending = &pending;
    clip->DrawOnStrip(canvas.ctx);
    // One thumbnail made per pass; the other cells wait in the placeholder colour.
    EXPECT_EQ(pending.size(), 3u);
    EXPECT_EQ(clip->m_cache.GetCount(), 1);
    EXPECT_EQ(canvas.At(120, 50), RGB(122, 49, 5));
    pending.clear();
    // A thumbnail made in one pass is drawn in the next, so the first cell changes colour only
    // now.
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(canvas.At(70, 50), RGB(0, 200, 0));  // the first cell from the cache
    EXPECT_EQ(canvas.At(120, 50), RGB(122, 49, 5));

    clip->m_nDisplayMode = 1;
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(canvas.At(70, 50), RGB(12, 100, 116));

    // A mode out of range is replaced by 2 and stored in the clip. Mode 2 shows a thumbnail at
    // each end and the body between them.
    clip->m_nDisplayMode = 7;
    clip->m_cache.Clear();
    pending.clear();
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(clip->m_nDisplayMode, 2);
    EXPECT_EQ(canvas.At(120, 50), RGB(12, 100, 116));
    EXPECT_EQ(canvas.At(70, 50), RGB(122, 49, 5));
    // Still one thumbnail per pass: the pass before made the left one, this one shows it and makes
    // the right one, and the next shows both.
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(canvas.At(70, 50), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(235, 50), RGB(122, 49, 5));
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(canvas.At(235, 50), RGB(0, 200, 0));
    EXPECT_EQ(canvas.At(120, 50), RGB(12, 100, 116));
}

TEST_F(TextClip, EdgesClearTheCacheAndKeepTheInPointAtZero)
{
    auto clip = Title("Edges", 30);
    clip->SetPosition(CPoint(100, 0));
    StripCanvas canvas(80, 60);
    clip->DrawOnStrip(canvas.ctx);
    ASSERT_EQ(clip->m_cache.GetCount(), 1);
    // This edge alone slides the title: the in and out points stay, so it ends at 140 until the
    // right edge is moved too.
    clip->MoveLeftEdge(110);
    EXPECT_EQ(clip->m_cache.GetCount(), 0);
    EXPECT_EQ(clip->GetStart(), 110);
    EXPECT_EQ(clip->GetInPoint(), 0);
    EXPECT_EQ(clip->GetOutPoint(), 30);
    // The view moves the right edge after the left: the end stays where it was.
    clip->MoveRightEdge(130);
    EXPECT_EQ(clip->GetLength(), 20);
    // Fills the cache again, so that the next move has something to clear.
    clip->DrawOnStrip(canvas.ctx);
    clip->MoveRightEdge(140);
    EXPECT_EQ(clip->m_cache.GetCount(), 0);
    EXPECT_EQ(clip->GetLength(), 30);
}

}  // namespace
