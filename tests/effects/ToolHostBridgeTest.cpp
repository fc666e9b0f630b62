/*
 * Runs image tools through RunTool with a tool scripted by the test, and checks the parsing of
 * parameter texts and the conversion between DIBs and image buffers. A fixture test registers its
 * Script under a name of its own; the host then makes a CScriptedTool that acts on the script's
 * settings and records the parameter values it receives. The caps decide whether the image is
 * changed in place, replaced by a new one or pasted over with a piece. TearDown unregisters the
 * names and checks that no image buffer was left alive.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/ToolHostBridge.h"
#include "effects/ToolHostSite.h"
#include "lib/Zuapi/ZuapiTool.h"

namespace {

struct Site {
    ToolHostSite site{};
    ToolCallbackDesc desc[9]{};
    Site()
    {
        // The site and its nine descriptors are handed over by address and are members of one
        // object, so they live equally long.
        ToolSitePointers p{&site, {}};
        for (int i = 0; i < 9; ++i) p.descriptors[i] = &desc[i];
        InitToolSite(p);
    }
};

// What a scripted tool does; each test registers its own under a name of its own.
struct Script {
    // Indexed by the argument of GetCapsFlags. In these tests a nonzero entry 0 sets the run mode;
    // with 0 there, entry 3 answers for a grey image: 0 is in place, 1 a new image, 0x08 a
    // fragment.
    int caps[5] = {0, 0, 0, 0, 0};
    int executeResult = 0;
    bool giveOutFrg = true;
    FRGRECT outFrg{0, 0, 4, 2};
    bool makeOutput = false;      // new-image path: write an output image of 99s
    bool fillPiece = false;       // fragment path: fill the piece and select its first column
    std::vector<WAPOINT> offsets; // fragment path: placement points to declare
    bool hideFragment = false;    // give back no TP_FRAGMENT
    std::vector<std::vector<BYTE>> values; // what parameters 0, 1, ... received
};

// The script is borrowed from the fixture and must outlive the tool; it carries settings in and
// recorded values out.
class CScriptedTool : public CZuTool {
public:
    explicit CScriptedTool(Script* s) : m_s(s) {}
    int GetCapsFlags(int k) override { return m_s->caps[k]; }
    int Execute(int, int) override
    {
        // A scripted failure returns before anything is drawn, so the image must come back
        // unchanged.
        if (m_s->executeResult) return m_s->executeResult;
        if (m_s->makeOutput && m_pImage) {
            WA* out = new WA(m_pImage->m_nKind, m_pImage->m_nWidth, m_pImage->m_nHeight, nullptr);
            std::memset(out->m_pBits, 99, size_t(out->m_nRowBytes) * out->m_nHeight);
            SetOutputImage(out);
            // The tool gives up its own hold on the image once it is set as output; otherwise the
            // count of live images would not return to its start.
            ReleaseWA(out);
        }
        // Output and mask are there only on the fragment path. The whole piece is filled with 200
        // but only column 0 is selected, so a paste that ignores the mask shows up in column 1.
        if (m_s->fillPiece && m_pOutput && m_pMask) {
            std::memset(m_pOutput->m_pBits, 200, size_t(m_pOutput->m_nRowBytes) * m_pOutput->m_nHeight);
            WA* mask = GetMaskWA(m_pMask);
            for (int y = 0; y < mask->m_nHeight; ++y) mask->m_pBits[y * mask->m_nRowBytes] = 1;
            ReleaseWA(mask);
        }
        for (const WAPOINT& p : m_s->offsets) SetParameter(TP_OFFSET, m_nOffsets, &p);
        return 0;
    }
    // The result is 0 even when no fragment is given out, so the caller has to notice the null
    // pointer itself.
    int GetOutFrg(FRAGMENT** f) override
    {
        *f = m_s->giveOutFrg ? CreateRectFrg(&m_s->outFrg, 0) : nullptr;
        return 0;
    }
    int GetParameter(int id, int element, void* value) override
    {
        if (id == TP_FRAGMENT && m_s->hideFragment) {
            // Success with a null pointer stands for a tool that has no fragment to offer.
            std::memset(value, 0, sizeof(FRAGMENT*));
            return 0;
        }
        return CZuTool::GetParameter(id, element, value);
    }

protected:
    // The list grows to the highest number received, and a parameter skipped on the way keeps an
    // empty vector. The value is copied in full, so the caller's buffer need not outlast the call.
    int SetOwnParameter(int number, int, const void* value) override
    {
        if (int(m_s->values.size()) <= number) m_s->values.resize(size_t(number) + 1);
        const BYTE* v = static_cast<const BYTE*>(value);
        m_s->values[size_t(number)].assign(v, v + QV_VALUE_SIZE);
        return 0;
    }

private:
    Script* m_s;
};

CZuTool* MakeScripted(void* context) { return new CScriptedTool(static_cast<Script*>(context)); }

class ToolHostBridge : public ::testing::Test {
protected:
    // A failed assertion leaves this function at once, so TearDown unregisters only names that
    // were really registered.
    void Register(const char* name) { ASSERT_EQ(QvRegisterHostTool(name, MakeScripted, &script), 0); names.push_back(name); }
    void TearDown() override
    {
        for (const std::string& n : names) QvUnregisterHostTool(n.c_str());
        EXPECT_EQ(WA::LiveCount(), live);
    }
    WA* Grey(int w, int h, BYTE v)
    {
        WA* wa = new WA(WA_KIND_GREY, w, h, nullptr);
        std::memset(wa->m_pBits, v, size_t(wa->m_nRowBytes) * h);
        return wa;
    }
    static int Int(const std::vector<BYTE>& v)
    {
        int32_t n;
        std::memcpy(&n, v.data(), 4);
        return n;
    }
    static BYTE At(const WA* wa, int x, int y) { return wa->m_pBits[y * wa->m_nRowBytes + x]; }

    // Counted when the fixture is built, before the site is set up, and compared again in
    // TearDown.
    int live = WA::LiveCount();
    Site s;
    Script script;
    std::vector<std::string> names;
};

// A negative %d becomes 0, and digits count up to the first other character. %c packs red lowest
// and keeps 8 bits of each part, so 300 becomes 44. Too few parts or an unknown letter make the
// call fail.
TEST(ToolValues, ItemsParseByTheirLetters)
{
    const struct {
        const char* item;
        const char* text;
        bool ok;
        std::vector<int32_t> ints;
    } cases[] = {
        {"%d", "7", true, {7}},       {"%d", "-5", true, {0}},         {"%d", "12ab", true, {12}},
        {"%d", "", true, {0}},        {"%c", "128,64,32", true, {32 << 16 | 64 << 8 | 128}},
        {"%c", "300,0,1", true, {1 << 16 | 44}}, {"%c", "1,2", false, {}}, {"%p", "3, 4", true, {3, 4}},
        {"%r", "1,2,3,4", true, {1, 2, 3, 4}},   {"%r", "1,2,3", false, {}}, {"%x", "1", false, {}},
    };
    for (const auto& c : cases) {
        BYTE out[QV_VALUE_SIZE];
        ASSERT_EQ(ParseToolValue(c.item, c.text, out), c.ok) << c.item << " " << c.text;
        for (size_t i = 0; i < c.ints.size(); ++i) {
            int32_t n;
            std::memcpy(&n, out + 4 * i, 4);
            EXPECT_EQ(n, c.ints[i]) << c.item << " " << c.text << " #" << i;
        }
        // The rest of the value must be zero-filled. After a failure the buffer is not looked at,
        // since it may hold anything.
        for (size_t i = c.ints.size() * 4; c.ok && i < QV_VALUE_SIZE; ++i) EXPECT_EQ(out[i], 0);
    }
    BYTE text[QV_VALUE_SIZE];
    ASSERT_TRUE(ParseToolValue("%s", "abc", text));
    EXPECT_STREQ(reinterpret_cast<char*>(text), "abc");
}

TEST(ToolValues, GroupsRunToTheirMatchingCloserAndLongTextsAreCut)
{
    const char* t = "%d,%c %r\t%s";
    // Leading blanks are dropped but trailing ones stay, as in "3 ". A group loses its outer
    // brackets and keeps its inner commas, and what follows the closer up to the next comma is
    // ignored, here the b.
    const char* v = " 3 , {128,(1,2),[x]} ,[1,2,3,4],{a}b,";
    std::vector<std::string> items, values;
    std::string item, value;
    while (NextToolValue(t, v, item, value)) items.push_back(item), values.push_back(value);
    EXPECT_EQ(items, (std::vector<std::string>{"%d", "%c", "%r", "%s"}));
    EXPECT_EQ(values, (std::vector<std::string>{"3 ", "128,(1,2),[x]", "1,2,3,4", "a"}));

    const std::string longValue(40, '7');
    const char* t2 = "%s";
    // The text is walked through this pointer, so the string it points into must stay alive. Of
    // its 40 digits 31 are kept.
    const char* v2 = longValue.c_str();
    ASSERT_TRUE(NextToolValue(t2, v2, item, value));
    EXPECT_EQ(value.size(), 31u);
}

TEST_F(ToolHostBridge, InPlaceToolGetsItsValuesAndSucceeds)
{
    Register("test_inplace");
    WA* image = Grey(4, 4, 10);
    // The braces keep the three colour parts together as the fifth value instead of splitting them
    // at their commas.
    EXPECT_TRUE(RunTool(&s.site, "test_inplace", image, "7,9,0,0,{128,64,32}", "%d,%d,%d,%d,%c", nullptr));
    EXPECT_EQ(GetToolLastError(), 0);
    ASSERT_EQ(script.values.size(), 5u);
    EXPECT_EQ(Int(script.values[0]), 7);
    EXPECT_EQ(Int(script.values[1]), 9);
    EXPECT_EQ(Int(script.values[3]), 0);
    EXPECT_EQ(Int(script.values[4]), int(RGB(128, 64, 32)));

    // More template items than values: only the values given are set.
    script.values.clear();
    EXPECT_TRUE(RunTool(&s.site, "test_inplace", image, "5", "%d,%d,%d", nullptr));
    EXPECT_EQ(script.values.size(), 1u);
    ReleaseWA(image);
}

TEST_F(ToolHostBridge, HostErrorsPassThroughAndTheImageStays)
{
    Register("test_fails");
    script.executeResult = 777;
    WA* image = Grey(4, 4, 10);
    EXPECT_FALSE(RunTool(&s.site, "test_fails", image, "", "%d", nullptr));
    EXPECT_EQ(GetToolLastError(), 777);
    // The tool's own code is found in two places, in the bridge's last error and in the site's
    // record.
    EXPECT_EQ(QvGetRecordedError(&s.site, nullptr, 0), 777);
    EXPECT_EQ(At(image, 0, 0), 10);

    // An unknown tool leaves the last error as it was.
    EXPECT_FALSE(RunTool(&s.site, "test_nothing", image, "", "", nullptr));
    EXPECT_EQ(GetToolLastError(), 777);
    ReleaseWA(image);
}

TEST_F(ToolHostBridge, RunModesOtherThanZeroAndOneEndIn114)
{
    Register("test_mode");
    WA* image = Grey(2, 2, 0);
    for (int mode : {3, 4, 5}) {
        script.caps[0] = mode;
        script.caps[3] = 0; // the grey image's own answer would be in place
        EXPECT_FALSE(RunTool(&s.site, "test_mode", image, "", "", nullptr));
        EXPECT_EQ(GetToolLastError(), TOOLERR_BAD_MODE);
    }
    // With entry 0 back at 0 the answer for the grey image counts, and its 2 is refused in the
    // same way.
    script.caps[0] = 0;
    script.caps[3] = 2;
    EXPECT_FALSE(RunTool(&s.site, "test_mode", image, "", "", nullptr));
    EXPECT_EQ(GetToolLastError(), TOOLERR_BAD_MODE);
    ReleaseWA(image);
}

TEST_F(ToolHostBridge, NewImageToolsCopyTheirOutputOrLeaveTheImage)
{
    Register("test_newimage");
    script.caps[3] = 1;
    WA* image = Grey(3, 3, 10);
    // A tool that produces no output image still counts as a success.
    EXPECT_TRUE(RunTool(&s.site, "test_newimage", image, "", "", nullptr));
    EXPECT_EQ(At(image, 0, 0), 10) << "no output image: unchanged";
    script.makeOutput = true;
    EXPECT_TRUE(RunTool(&s.site, "test_newimage", image, "", "", nullptr));
    // The output's pixels are copied into the caller's image, so the caller's pointer stays valid.
    EXPECT_EQ(At(image, 2, 2), 99);
    ReleaseWA(image);
}

TEST_F(ToolHostBridge, FragmentPieceIsCentredOrPlacedAndPastedThroughItsMask)
{
    Register("test_piece");
    script.caps[3] = 0x08;
    script.fillPiece = true;
    script.outFrg = FRGRECT{0, 0, 2, 2}; // a 2 x 2 piece whose first column is selected
    {
        WA* image = Grey(10, 10, 0);
        EXPECT_TRUE(RunTool(&s.site, "test_piece", image, "", "", nullptr)) << GetToolLastError();
        // Whole image (inverted fragment): centred at 10/2 - 2/2 = 4.
        EXPECT_EQ(At(image, 4, 4), 200);
        EXPECT_EQ(At(image, 4, 5), 200);
        EXPECT_EQ(At(image, 5, 4), 0) << "masked out";
        ReleaseWA(image);
    }
    {
        WA* image = Grey(10, 10, 0);
        // Left 1, top 1, width 4, height 6.
        const FRGRECT r{1, 1, 4, 6};
        FRAGMENT* f = CreateRectFrg(&r, 0);
        EXPECT_TRUE(RunTool(&s.site, "test_piece", image, "", "", f));
        EXPECT_EQ(At(image, 2, 3), 200) << "x = 4/2 - 1 + 1, y = 6/2 - 1 + 1";
        // The fragment still belongs to the caller after the run.
        DeleteFragment(f);
        ReleaseWA(image);
    }
    {
        // The piece goes where the first point minus the second leads: (7 - 1, 6 - 2) = (6, 4).
        // The centre position must then stay empty.
        script.offsets = {WAPOINT{7, 6}, WAPOINT{1, 2}};
        WA* image = Grey(10, 10, 0);
        EXPECT_TRUE(RunTool(&s.site, "test_piece", image, "", "", nullptr));
        EXPECT_EQ(At(image, 6, 4), 200);
        EXPECT_EQ(At(image, 4, 4), 0);
        ReleaseWA(image);
    }
    {
        // An output fragment at (1, 2) makes the piece (2 + 1) x (2 + 2).
        script.offsets.clear();
        script.outFrg = FRGRECT{1, 2, 2, 2};
        WA* image = Grey(10, 10, 0);
        EXPECT_TRUE(RunTool(&s.site, "test_piece", image, "", "", nullptr));
        // The 3 x 4 piece is centred at 5 - 3/2 = 4 and 5 - 4/2 = 3, so it covers rows 3 to 6 and
        // leaves row 7 alone.
        EXPECT_EQ(At(image, 5 - 1, 3), 200);
        EXPECT_EQ(At(image, 4, 6), 200);
        EXPECT_EQ(At(image, 4, 7), 0);
        ReleaseWA(image);
    }
}

// Each step puts the previous fault right before setting the next, so each code has one cause.
// They follow the path: no output fragment, a fragment of width 0, and no fragment parameter.
TEST_F(ToolHostBridge, FragmentPathFailuresGiveTheirCodes)
{
    Register("test_piecefail");
    script.caps[3] = 0x08;
    WA* image = Grey(6, 6, 0);

    script.giveOutFrg = false;
    EXPECT_FALSE(RunTool(&s.site, "test_piecefail", image, "", "", nullptr));
    EXPECT_EQ(GetToolLastError(), TOOLERR_NO_OUT_FRAGMENT);

    script.giveOutFrg = true;
    script.outFrg = FRGRECT{0, 0, 0, 3}; // no piece can be made of it
    EXPECT_FALSE(RunTool(&s.site, "test_piecefail", image, "", "", nullptr));
    EXPECT_EQ(GetToolLastError(), TOOLERR_NO_IMAGE);

    script.outFrg = FRGRECT{0, 0, 2, 2};
    script.hideFragment = true;
    EXPECT_FALSE(RunTool(&s.site, "test_piecefail", image, "", "", nullptr));
    EXPECT_EQ(GetToolLastError(), TOOLERR_BAD_MODE);
    ReleaseWA(image);
}

TEST_F(ToolHostBridge, WithoutAPasteToolTheHostIsToldAndTheRunEndsIn51)
{
    Register("test_nopaste");
    script.caps[3] = 0x08;
    script.fillPiece = true;
    WA* image = Grey(6, 6, 0);
    // This test does not register the paste tool again, so tests that need pasting belong before
    // it.
    ASSERT_EQ(QvUnregisterHostTool("#Insert_Tool"), 0); // this test binary's host only
    EXPECT_FALSE(RunTool(&s.site, "test_nopaste", image, "", "", nullptr));
    EXPECT_EQ(GetToolLastError(), TOOLERR_NO_INSERT_TOOL);
    char text[64];
    QvGetRecordedError(&s.site, text, sizeof text);
    EXPECT_STREQ(text, "Insert fragment");
    EXPECT_EQ(At(image, 3, 3), 0);
    ReleaseWA(image);
}

TEST(DibConversion, A24BitFrameRoundTripsWithItsResolution)
{
    const int w = 300, h = 200;
    const int stride = int(DibStride24(w));
    const BITMAPINFOHEADER bi = DibHeader24(w, h, 0);
    std::vector<BYTE> bits(size_t(stride) * h), back(bits.size());
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = BYTE(i * 7);
    WA* wa = DibToImageBuffer(&bi, bits.data(), FALSE);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->m_nKind, WA_KIND_RGB);
    EXPECT_EQ(wa->m_nWidth, w);
    // Both halves of the resolution hold 300 dots per inch; going back this is 300 * 10000 / 254 =
    // 11811 per metre.
    EXPECT_EQ(wa->m_dwResolution, DWORD(300 << 16 | 300));
    BITMAPINFOHEADER out = bi;
    ASSERT_TRUE(ImageBufferToDib(wa, &out, back.data()));
    EXPECT_EQ(back, bits);
    EXPECT_EQ(out.biXPelsPerMeter, 300 * 10000 / 254);
    EXPECT_EQ(out.biYPelsPerMeter, 300 * 10000 / 254);
    EXPECT_EQ(out.biSizeImage, DWORD(stride * h));

    // Only a frame of the same size and depth is written.
    BITMAPINFOHEADER other = bi;
    // A row of 299 pixels is padded to the same 900 bytes as one of 300, so the refusal must come
    // from comparing the widths.
    other.biWidth = 299;
    std::vector<BYTE> untouched(back.size(), 5);
    EXPECT_FALSE(ImageBufferToDib(wa, &other, untouched.data()));
    EXPECT_EQ(untouched[0], 5);
    ReleaseWA(wa);
}

// The palette has to follow the header directly in memory, because the conversion is given only
// one pointer for both.
struct PalettedDib {
    BITMAPINFOHEADER bi{};
    RGBQUAD palette[256]{};
};

TEST(DibConversion, KindsFollowDepthAndPalette)
{
    PalettedDib d;
    d.bi.biSize = 40, d.bi.biWidth = 3, d.bi.biHeight = 1, d.bi.biPlanes = 1, d.bi.biBitCount = 8;
    // A palette with equal red, green and blue in its entries makes the result a grey image.
    for (int i = 0; i < 256; ++i) d.palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    const BYTE row[4] = {0, 5, 255, 0};
    WA* grey = DibToImageBuffer(&d, row, FALSE);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->m_nKind, WA_KIND_GREY);
    ReleaseWA(grey);

    // One coloured entry is enough to turn the same pixels into a palette image.
    d.palette[5] = RGBQUAD{1, 2, 3, 0}; // blue, green, red
    WA* pal = DibToImageBuffer(&d, row, FALSE);
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ(pal->m_nKind, WA_KIND_256COLORS);
    PALETTEENTRY pe;
    pal->GetPaletteEntries(5, 1, &pe);
    EXPECT_EQ(pe.peRed, 3);
    EXPECT_EQ(pe.peBlue, 1);
    ReleaseWA(pal);

    // TRUE asks for 24 bits. Pixel 1 has index 5, so its blue, green and red land in bytes 3, 4
    // and 5 as 1, 2 and 3.
    WA* rgb = DibToImageBuffer(&d, row, TRUE);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->m_nKind, WA_KIND_RGB);
    EXPECT_EQ(rgb->m_pBits[3], 1);
    EXPECT_EQ(rgb->m_pBits[5], 3);
    ReleaseWA(rgb);

    // 1 bit, most significant first, through the palette.
    d.bi.biBitCount = 1;
    d.bi.biWidth = 9;
    d.palette[0] = RGBQUAD{0, 0, 0, 0};
    d.palette[1] = RGBQUAD{10, 20, 30, 0};
    // 0x40 sets pixel 1, and 0x80 in the second byte sets pixel 8, the last of the nine. Its green
    // is byte 8 * 3 + 1.
    const BYTE bitsRow[4] = {0x40, 0x80, 0, 0};
    WA* bilevel = DibToImageBuffer(&d, bitsRow, TRUE);
    ASSERT_NE(bilevel, nullptr);
    EXPECT_EQ(bilevel->m_pBits[3], 10);
    EXPECT_EQ(bilevel->m_pBits[5], 30);
    EXPECT_EQ(bilevel->m_pBits[0], 0);
    EXPECT_EQ(bilevel->m_pBits[8 * 3 + 1], 20);
    ReleaseWA(bilevel);
    WA* raw = DibToImageBuffer(&d, bitsRow, FALSE);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->m_nKind, WA_KIND_BILEVEL);
    ReleaseWA(raw);
}

// Rows of every depth and of small widths, their padding included, come into the buffer as
// they stand and go back the same.
TEST(DibConversion, RowsOfEachDepthRoundTripAsTheyStand)
{
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    uint32_t seed = 7;
    auto next = [&] { return BYTE((seed = seed * 1664525u + 1013904223u) >> 24); };
    for (const int depth : {1, 4, 8, 24})
        for (int w = 1; w <= 9; ++w)
            for (int h = 1; h <= 3; ++h) {
                PalettedDib d;
                d.bi.biSize = 40, d.bi.biWidth = w, d.bi.biHeight = h, d.bi.biPlanes = 1;
                d.bi.biBitCount = WORD(depth);
                for (RGBQUAD& q : d.palette) q = RGBQUAD{next(), next(), next(), 0};
                // Rows are rounded up to 4 bytes: 9 pixels of 24 bits are 216 bits, which take 28
                // bytes.
                const size_t rowBytes = size_t((depth * w + 31) / 32 * 4);
                std::vector<BYTE> bits(rowBytes * size_t(h)), back(bits.size());
                for (BYTE& b : bits) b = next();
                WA* wa = DibToImageBuffer(&d, bits.data(), FALSE);
                ASSERT_NE(wa, nullptr) << depth << " " << w << "x" << h;
                EXPECT_EQ(size_t(wa->m_nRowBytes), rowBytes);
                EXPECT_EQ(std::vector<BYTE>(wa->m_pBits, wa->m_pBits + bits.size()), bits) << depth << " " << w;
                ASSERT_TRUE(ImageBufferToDib(wa, &d.bi, back.data()));
                EXPECT_EQ(back, bits) << depth << " " << w << "x" << h;
                ReleaseWA(wa);
            }
}

TEST(DibConversion, CoreHeadersAndBadHeaders)
{
    // A 12-byte header: 16-bit fields, 3-byte palette entries, bits right after the palette.
    BYTE core[12 + 16 * 3 + 4] = {};
    // Width 2, height 1, one plane, 4 bits a pixel; with the size before them they fill the 12
    // bytes.
    const WORD fields[4] = {2, 1, 1, 4};
    const DWORD size = 12;
    std::memcpy(core, &size, 4);
    std::memcpy(core + 4, fields, 8);
    // Entries are stored blue, green, red, so the red of entry 1 is the third byte of the second
    // entry.
    core[12 + 3 * 1 + 2] = 77; // red of entry 1
    core[12 + 48] = 0x10;      // pixel 0 = 1, pixel 1 = 0
    // With no separate bits pointer the pixels are taken from behind the 16 palette entries, at
    // byte 60.
    WA* wa = DibToImageBuffer(core, nullptr, TRUE);
    ASSERT_NE(wa, nullptr);
    EXPECT_EQ(wa->m_pBits[2], 77);
    EXPECT_EQ(wa->m_dwResolution, DWORD(300 << 16 | 300));
    ReleaseWA(wa);

    const BITMAPINFOHEADER bi = DibHeader24(2, 2, 0);
    BYTE bits[16] = {};
    const struct {
        DWORD size;
        LONG width, height;
        WORD bitCount;
        DWORD compression;
    } bad[] = {{41, 2, 2, 24, 0}, {40, 2, 2, 24, 1}, {40, 2, 2, 16, 0}, {40, 0, 2, 24, 0}, {40, 2, -2, 24, 0},
               {40, 100000, 2, 24, 0}};
    // Each row spoils one field of a valid header: size, compression, depth, zero width, negative
    // height or excessive width.
    for (const auto& b : bad) {
        BITMAPINFOHEADER h = bi;
        h.biSize = b.size, h.biWidth = b.width, h.biHeight = b.height, h.biBitCount = b.bitCount;
        h.biCompression = b.compression;
        EXPECT_EQ(DibToImageBuffer(&h, bits, FALSE), nullptr) << b.size << " " << b.width << " " << b.bitCount;
    }
    EXPECT_EQ(DibToImageBuffer(nullptr, bits, FALSE), nullptr);
    EXPECT_EQ(CreateImageBuffer(5, 2, 2, nullptr), nullptr);
}

} // namespace
