/*
 * Tests a 24-bit bottom-up picture class, the two functions that resample its pixels, and its
 * loading from files and resources. Memory row 0 is the bottom line, and the pixel helpers address
 * rows in that order. Failures are thrown as CMyException pointers, whose code a helper extracts.
 * Live images are counted, and a shared rounding table exists while that count is above zero, so
 * each test has to start and end with none. File loading runs against scripted answers in place of
 * real dialogs.
 */
#include "media/Image.h"

#include "media/MyException.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "res/Strings.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {
// Every test starts and ends without a live image, so the shared table's
// lifetime can be seen.
class ImageTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so an image left over from elsewhere
    // does not distort its counts.
    void SetUp() override { ASSERT_EQ(CImage::GetInstanceCount(), 0); }
    void TearDown() override { EXPECT_EQ(CImage::GetInstanceCount(), 0); }
};

// Runs `f` and returns the code of the CMyException it throws (0: none thrown).
template <class F>
LONG CodeOf(F f)
{
    try {
        f();
    } catch (CMyException* e) {
        // Read before Delete, which frees the exception. Other exception types are not caught and
        // fail the test.
        const LONG code = e->m_nCode;
        e->Delete();
        return code;
    }
    return 0;
}

// The fields follow the byte order of a DIB pixel, blue first, so bytes and members match one to
// one.
struct Bgr {
    BYTE b, g, r;
    bool operator==(const Bgr&) const = default;
};

Bgr PixelAt(const CImage& im, int x, int y)
{
    const BYTE* p = im.GetRow(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

void SetPixel(CImage& im, int x, int y, Bgr c)
{
    BYTE* p = im.GetRow(y) + 3 * x;
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

void FillPattern(CImage& im)
{
    BYTE* p = im.GetBits();
    // 37 is odd, so the values repeat only after 256 bytes and a shifted copy shows. biSizeImage
    // includes the padding, so the pad bytes get the pattern too.
    for (DWORD i = 0; i < im.GetInfo()->bmiHeader.biSizeImage; ++i) p[i] = BYTE(i * 37 + 11);
}

std::filesystem::path TestFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path dir = std::filesystem::path(data ? data : ::testing::TempDir()) / "image-test";
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes a 3 x 2 picture: top line red, green, blue; bottom line white, black, (10, 20, 30).
CString WriteGoodPicture(const char* name)
{
    QImage q(3, 2, QImage::Format_RGB888);
    q.setPixelColor(0, 0, QColor(255, 0, 0));
    q.setPixelColor(1, 0, QColor(0, 255, 0));
    q.setPixelColor(2, 0, QColor(0, 0, 255));
    q.setPixelColor(0, 1, QColor(255, 255, 255));
    q.setPixelColor(1, 1, QColor(0, 0, 0));
    q.setPixelColor(2, 1, QColor(10, 20, 30));
    const std::filesystem::path path = TestFolder() / name;
    EXPECT_TRUE(q.save(QString::fromStdString(path.string()), "BMP"));
    return path.string();
}

// The 3 x 2 picture above as the image holds it: memory row 0 is the bottom line.
void ExpectGoodPicture(const CImage& im)
{
    ASSERT_EQ(im.GetWidth(), 3);
    ASSERT_EQ(im.GetHeight(), 2);
    // Three pixels take 9 bytes, rounded up to 12; two such rows make the 24 bytes checked last.
    EXPECT_EQ(im.GetStride(), 12);
    EXPECT_EQ(PixelAt(im, 0, 0), (Bgr{255, 255, 255}));
    EXPECT_EQ(PixelAt(im, 1, 0), (Bgr{0, 0, 0}));
    // Set as red 10, green 20, blue 30 and stored blue first, hence the reversed numbers.
    EXPECT_EQ(PixelAt(im, 2, 0), (Bgr{30, 20, 10}));
    EXPECT_EQ(PixelAt(im, 0, 1), (Bgr{0, 0, 255}));
    EXPECT_EQ(PixelAt(im, 1, 1), (Bgr{0, 255, 0}));
    EXPECT_EQ(PixelAt(im, 2, 1), (Bgr{255, 0, 0}));
    EXPECT_EQ(im.GetInfo()->bmiHeader.biSizeImage, 24u);
}
}

TEST_F(ImageTest, SizedImageHasItsHeaderStridesAndBlackPixels)
{
    struct Case {
        int width, height;
        LONG stride, planeStride;
    };
    // Both strides round up to a multiple of four bytes: at width 5 the picture needs 15 and gets
    // 16, and a plane of one byte a pixel needs 5 and gets 8.
    for (const Case c : {Case{1, 1, 4, 4}, Case{5, 3, 16, 8}, Case{4, 2, 12, 4}, Case{720, 576, 2160, 720}}) {
        SCOPED_TRACE(c.width);
        CImage im(CSize(c.width, c.height));
        EXPECT_EQ(im.m_nStride, c.stride);
        EXPECT_EQ(im.m_nPlaneStride, c.planeStride);
        const BITMAPINFOHEADER& h = im.GetInfo()->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width);
        EXPECT_EQ(h.biHeight, c.height);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 24);
        EXPECT_EQ(h.biCompression, BI_RGB);
        EXPECT_EQ(h.biSizeImage, DWORD(c.stride * c.height));
        // The values are joined with OR, so a bit set in one of the four fields fails the check.
        EXPECT_EQ(h.biXPelsPerMeter | h.biYPelsPerMeter | h.biClrUsed | h.biClrImportant, 0u);
        // The whole 1,064-byte block exists and its colour table is zero.
        const BYTE* block = reinterpret_cast<const BYTE*>(im.GetInfo());
        // After the 40-byte header come 256 colour entries of 4 bytes, 1,024 in all.
        EXPECT_EQ(std::count(block + 40, block + 1064, 0), 1024);
        const BYTE* bits = im.GetBits();
        EXPECT_EQ(std::count(bits, bits + h.biSizeImage, 0), std::ptrdiff_t(h.biSizeImage));
        EXPECT_EQ(im.m_pMask, nullptr);
        EXPECT_EQ(im.m_pScale, nullptr);
        EXPECT_EQ(im.GetRow(c.height - 1), bits + c.stride * (c.height - 1));
    }
}

TEST_F(ImageTest, UnusableSizesFailWithCode2AndCreateKeepsTheOldPicture)
{
    // Besides empty and negative sides these are sizes whose byte counts overflow. A width of 2^30
    // needs a stride of 3 x 2^30, more than an int holds. For 2^20 x 2^20 the stride still fits,
    // but the total of 3 x 2^40 does not fit the 32-bit biSizeImage.
    const CSize bad[] = {{0, 1}, {1, 0}, {-1, 5}, {5, INT_MIN}, {INT_MAX, 1}, {1 << 30, 1}, {1 << 20, 1 << 20}, {INT_MAX, INT_MAX}};
    for (const CSize s : bad) {
        SCOPED_TRACE(testing::Message() << s.cx << " x " << s.cy);
        EXPECT_EQ(CodeOf([&] { CImage im(s); }), 2);
        // No destructor runs for an object whose constructor throws, so the constructor itself has
        // to take back its count and, as the last user, the table.
        EXPECT_EQ(CImage::GetInstanceCount(), 0);
        EXPECT_EQ(SmoothTable, nullptr);

        CImage kept(CSize(2, 2));
        FillPattern(kept);
        const std::vector<BYTE> before(kept.GetBits(), kept.GetBits() + 16);
        // The new size has to be rejected before the old buffer is given up. A 2 x 2 picture has a
        // stride of 8, so its 16 bytes are all of it.
        EXPECT_EQ(CodeOf([&] { kept.Create(s); }), 2);
        EXPECT_EQ(kept.GetWidth(), 2);
        EXPECT_EQ(kept.GetHeight(), 2);
        EXPECT_EQ(std::vector<BYTE>(kept.GetBits(), kept.GetBits() + 16), before);

        EXPECT_EQ(CodeOf([&] { CImage resampled(kept, s); }), 2);
        // The image that failed to build is no longer counted; kept is the one that remains.
        EXPECT_EQ(CImage::GetInstanceCount(), 1);
    }
}

TEST_F(ImageTest, EmptyImageIsHarmless)
{
    CImage empty;
    EXPECT_EQ(empty.GetSafeWidth(), 0);
    EXPECT_EQ(empty.GetSafeHeight(), 0);
    EXPECT_EQ(empty.GetInfo(), nullptr);
    EXPECT_EQ(empty.GetBits(), nullptr);
    empty.Clear();

    CImage copy(empty);
    EXPECT_EQ(copy.GetInfo(), nullptr);
    CImage other(CSize(3, 3));
    // With one side empty there is nothing to copy or draw, so these three calls have to return
    // without touching a null buffer.
    empty.CopyField(other, TRUE);
    other.CopyField(empty, TRUE);
    empty.DrawFrom(&other.GetInfo()->bmiHeader, other.GetBits(), TRUE);

    // Resampling nothing to a size leaves that size black.
    CImage fromEmpty(empty, CSize(4, 2));
    EXPECT_EQ(fromEmpty.GetWidth(), 4);
    EXPECT_EQ(PixelAt(fromEmpty, 3, 1), (Bgr{0, 0, 0}));

    empty.Create(CSize(2, 1));
    EXPECT_EQ(empty.GetWidth(), 2);
    EXPECT_EQ(empty.GetStride(), 8);
}

TEST_F(ImageTest, IsAVersionableSerialClass)
{
    const CRuntimeClass* cls = RUNTIME_CLASS(CImage);
    // The schema number is written into archives, and the flag lets the class read objects stored
    // under other schema numbers.
    EXPECT_EQ(cls->m_wSchema, 3u | VERSIONABLE_SCHEMA);
    // Deleted through the base class, so the zero count in TearDown also depends on a virtual
    // destructor.
    std::unique_ptr<CObject> ob(cls->CreateObject());
    EXPECT_EQ(CImage::GetInstanceCount(), 1);
    EXPECT_EQ(static_cast<CImage*>(ob.get())->GetSafeWidth(), 0);
}

TEST_F(ImageTest, CopiesKeepPixelsButNeverThePlanes)
{
    CImage source(CSize(5, 3));
    FillPattern(source);
    // Each plane is 3 rows of 8 bytes. They live on the stack, so the image merely borrows them
    // and must not free them.
    BYTE mask[24] = {}, scale[24] = {};
    source.m_pMask = mask;
    source.m_pScale = scale;

    CImage copy(source);
    EXPECT_EQ(copy.GetStride(), 16);
    EXPECT_EQ(copy.m_nPlaneStride, 8);
    EXPECT_EQ(std::memcmp(copy.GetInfo(), source.GetInfo(), 40), 0);
    EXPECT_EQ(std::memcmp(copy.GetBits(), source.GetBits(), 48), 0);
    // The copy owns its pixels; a shared buffer would be blackened by the later Create on source.
    EXPECT_NE(copy.GetBits(), source.GetBits());
    EXPECT_EQ(copy.m_pMask, nullptr);
    EXPECT_EQ(copy.m_pScale, nullptr);

    // Create changes the size and blackens, but the attached planes stay.
    source.Create(CSize(2, 2));
    EXPECT_EQ(source.m_pMask, mask);
    EXPECT_EQ(source.m_pScale, scale);
    EXPECT_EQ(PixelAt(source, 1, 1), (Bgr{0, 0, 0}));

    copy.Clear();
    EXPECT_EQ(std::count(copy.GetBits(), copy.GetBits() + 48, 0), 48);
}

TEST_F(ImageTest, SmoothTableLivesWhileAnImageDoes)
{
    EXPECT_EQ(SmoothTable, nullptr);
    {
        CImage a;
        ASSERT_NE(SmoothTable, nullptr);
        // Rounded quotient by 225, saturated at 255.
        EXPECT_EQ(SmoothTable[0], 0);
        // The entries agree with (i + 112) / 225: 224 / 225 is 0 and 225 / 225 is 1. The divisor
        // is 15 x 15, the sum of the weights in a bilinear blend.
        EXPECT_EQ(SmoothTable[112], 0);
        EXPECT_EQ(SmoothTable[113], 1);
        EXPECT_EQ(SmoothTable[225 * 200], 200);
        EXPECT_EQ(SmoothTable[225 * 255], 255);
        EXPECT_EQ(SmoothTable[225 * 255 + 112], 255);
        EXPECT_EQ(SmoothTable[kSmoothTableSize - 1], 255);
        const BYTE* table = SmoothTable;
        {
            CImage b(CSize(1, 1));
            EXPECT_EQ(CImage::GetInstanceCount(), 2);
        }
        // The same pointer after a second image has come and gone: that image neither rebuilt the
        // table nor freed it.
        EXPECT_EQ(SmoothTable, table);
    }
    EXPECT_EQ(SmoothTable, nullptr);
    // The table has been released by now, so the next image has to build it again.
    CImage again(CSize(1, 1));
    ASSERT_NE(SmoothTable, nullptr);
    EXPECT_EQ(SmoothTable[225 * 100], 100);
}

TEST_F(ImageTest, SameSizeResamplingCopiesEveryByte)
{
    CImage source(CSize(5, 3));
    FillPattern(source);
    for (const BOOL smooth : {FALSE, TRUE}) {
        CImage dest(CSize(5, 3));
        dest.DrawFrom(&source.GetInfo()->bmiHeader, source.GetBits(), smooth);
        // Each row has 15 pixel bytes and one pad byte. All 48 bytes are compared, so equal sizes
        // have to copy the padding as well, in both modes.
        EXPECT_EQ(std::memcmp(dest.GetBits(), source.GetBits(), 48), 0) << smooth;
    }
    CImage same(source, CSize(5, 3));
    EXPECT_EQ(std::memcmp(same.GetBits(), source.GetBits(), 48), 0);
}

TEST_F(ImageTest, NearestPicksTruncatedSourceColumnsAndRows)
{
    struct Case {
        int from, to;
        std::vector<int> picked;
    };
    // Output pixel k takes source pixel k x from / to, cut to a whole number. For 10 to 4 that is
    // 0, 2.5, 5 and 7.5, so 0, 2, 5 and 7 are picked.
    const Case cases[] = {
        {4, 10, {0, 0, 0, 1, 1, 2, 2, 2, 3, 3}},
        {10, 4, {0, 2, 5, 7}},
        {7, 3, {0, 2, 4}},
        {1, 3, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // Each source pixel names its column and row; the other axis stays one pixel.
        CImage wide(CSize(c.from, 1)), tall(CSize(1, c.from));
        for (int k = 0; k < c.from; ++k) {
            SetPixel(wide, k, 0, {BYTE(k), 1, 2});
            SetPixel(tall, 0, k, {BYTE(k), 3, 4});
        }
        // The axis of one pixel is doubled, and the checks read its second line, which has to
        // repeat the first.
        CImage wideOut(CSize(c.to, 2)), tallOut(CSize(2, c.to));
        wideOut.DrawFrom(&wide.GetInfo()->bmiHeader, wide.GetBits(), FALSE);
        tallOut.DrawFrom(&tall.GetInfo()->bmiHeader, tall.GetBits(), FALSE);
        for (int k = 0; k < c.to; ++k) {
            EXPECT_EQ(PixelAt(wideOut, k, 1), (Bgr{BYTE(c.picked[k]), 1, 2})) << k;
            EXPECT_EQ(PixelAt(tallOut, 1, k), (Bgr{BYTE(c.picked[k]), 3, 4})) << k;
        }
    }
}

TEST_F(ImageTest, BilinearKeepsUniformGrey)
{
    const CSize sizes[][2] = {{{720, 576}, {320, 240}}, {{37, 23}, {13, 7}}, {{3, 3}, {2, 2}}, {{5, 1}, {17, 9}},
                              {{1, 1}, {4, 3}}, {{2, 2}, {32, 32}}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0].cx << "x" << s[0].cy << " -> " << s[1].cx << "x" << s[1].cy);
        CImage grey(s[0]);
        std::memset(grey.GetBits(), 200, grey.GetInfo()->bmiHeader.biSizeImage);
        // The weights add up to 225, so a grey of 200 gives (200 x 225 + 112) / 225 = 200 again.
        // Weights that missed this sum would show as a tint or as banding.
        CImage out(grey, s[1]);
        for (int y = 0; y < s[1].cy; ++y)
            for (int x = 0; x < s[1].cx; ++x) ASSERT_EQ(PixelAt(out, x, y), (Bgr{200, 200, 200})) << x << "," << y;
    }
}

TEST_F(ImageTest, BilinearEdgesOfATwoByTwoShowTheSecondSourceLineAlone)
{
    CImage source(CSize(2, 2));
    const Bgr p00{10, 20, 30}, p10{0, 0, 255}, p01{255, 0, 0}, p11{40, 50, 60};
    SetPixel(source, 0, 0, p00);
    SetPixel(source, 1, 0, p10);
    SetPixel(source, 0, 1, p01);
    SetPixel(source, 1, 1, p11);
    CImage out(source, CSize(32, 32));
    EXPECT_EQ(PixelAt(out, 0, 0), p00);
    // Column 31 is clamped to source column 0 like the others, but with fx = 15. The whole weight
    // of 15 x 15 then lies on the second column, so p10 comes out exactly.
    EXPECT_EQ(PixelAt(out, 31, 0), p10);
    EXPECT_EQ(PixelAt(out, 0, 31), p01);
    EXPECT_EQ(PixelAt(out, 31, 31), p11);
    // Column 8 of row 0: fx = 8, fy = 0, weights 105 and 120 of 225:
    // blue (105 x 10 + 112) / 225 = 5, green 9, red (105 x 30 + 120 x 255 + 112) / 225 = 150.
    EXPECT_EQ(PixelAt(out, 8, 0), (Bgr{5, 9, 150}));
    // Row 31, column 8: fy = 15, the second row alone, blended across.
    EXPECT_EQ(PixelAt(out, 8, 31), (Bgr{140, 27, 32}));
    // Column 16 lands on source column 1 exactly, which the clamp turns back
    // into column 0 with fx = 0.
    EXPECT_EQ(PixelAt(out, 16, 0), p00);

    // The last column and row do not depend on the first source column at all.
    SetPixel(source, 0, 0, {99, 98, 97});
    SetPixel(source, 0, 1, {1, 2, 3});
    CImage changed(source, CSize(32, 32));
    for (int k = 0; k < 32; ++k) EXPECT_EQ(PixelAt(changed, 31, k), PixelAt(out, 31, k)) << k;
    EXPECT_EQ(PixelAt(changed, 31, 0), p10);
}

TEST_F(ImageTest, ResamplersStayInsideBothBuffersAndSkipEmptySides)
{
    // AddressSanitizer watches the reads and writes; exact-size buffers make any stray byte show.
    const int sides[] = {1, 2, 3, 7, 16};
    CImage keep;  // keeps the rounding table alive
    for (int sw : sides)
        for (int sh : sides)
            for (int dw : sides)
                for (int dh : sides) {
                    std::vector<BYTE> src(size_t(DibStride24(sw) * sh), 90);
                    std::vector<BYTE> dst(size_t(DibStride24(dw) * dh), 0);
                    StretchDibSmooth(src.data(), sw, sh, dst.data(), dw, dh);
                    // The source is 90 throughout and the target starts at 0, so this shows that
                    // the resampler wrote something and did not return early.
                    ASSERT_EQ(dst[0], 90);
                    std::fill(dst.begin(), dst.end(), 0);
                    StretchDibNearest(src.data(), sw, sh, dst.data(), dw, dh);
                    ASSERT_EQ(dst[0], 90);
                }
    BYTE src[4] = {1, 2, 3, 0}, dst[4] = {7, 7, 7, 7};
    // Zero and negative sides are tried on the source and on the target; each call has to return
    // before it writes, so dst keeps its 7.
    for (const int bad : {0, -3}) {
        StretchDibSmooth(src, 1, 1, dst, bad, 1);
        StretchDibSmooth(src, 1, bad, dst, 1, 1);
        StretchDibNearest(src, 1, 1, dst, 1, bad);
        StretchDibNearest(src, bad, 1, dst, 1, 1);
    }
    EXPECT_EQ(dst[0], 7);
}

TEST_F(ImageTest, BilinearWithoutALiveImageStillRounds)
{
    // The functions can be called while no image exists, so they cannot count on the shared table
    // being there.
    ASSERT_EQ(SmoothTable, nullptr);
    const BYTE src[8] = {0, 0, 0, 255, 255, 255, 0, 0};
    BYTE dst[12] = {};
    StretchDibSmooth(src, 2, 1, dst, 4, 1);
    // Columns at fx 0, 8, 0 (clamped back onto column 0) and 8.
    EXPECT_EQ(dst[0], 0);
    // Column 1 lies halfway between black and white: fx = 8 gives white a weight of 8 x 15 = 120,
    // and (120 x 255 + 112) / 225 is cut to 136.
    EXPECT_EQ(dst[3], 136);
    EXPECT_EQ(dst[6], 0);
    EXPECT_EQ(dst[9], 136);
}

TEST_F(ImageTest, CopyFieldTakesEveryOtherMemoryRow)
{
    struct Case {
        int height;
        BOOL even;
        std::vector<int> copied;
    };
    // Rows are counted in memory, so TRUE starts with the bottom line. A picture of one row has no
    // odd row, and FALSE copies nothing.
    const Case cases[] = {{1, FALSE, {}}, {1, TRUE, {0}}, {4, TRUE, {0, 2}}, {4, FALSE, {1, 3}}, {5, TRUE, {0, 2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " rows, even " << c.even);
        CImage from(CSize(3, c.height)), to(CSize(3, c.height));
        std::memset(from.GetBits(), 0xAB, size_t(from.GetStride() * c.height));
        to.CopyField(from, c.even);
        for (int y = 0; y < c.height; ++y) {
            const bool wanted = std::find(c.copied.begin(), c.copied.end(), y) != c.copied.end();
            const BYTE* row = to.GetRow(y);
            // The count equals the stride only if the entire row, padding included, was copied or
            // left black.
            EXPECT_EQ(std::count(row, row + to.GetStride(), wanted ? 0xAB : 0), to.GetStride()) << y;
        }
    }
    // Mismatched sizes never step outside either image.
    CImage small(CSize(2, 2)), big(CSize(9, 5));
    small.CopyField(big, TRUE);
    big.CopyField(small, FALSE);
}

TEST_F(ImageTest, ReadsAPictureFileBottomLineFirst)
{
    // Nothing passes the prompter on; its existence while the image loads is enough for it to
    // receive the messages. An empty list means that the file was read without a question.
    CScriptedPrompter prompter;
    const CImage im(WriteGoodPicture("good.bmp"), FALSE);
    ExpectGoodPicture(im);
    EXPECT_TRUE(prompter.Messages().empty());
    EXPECT_EQ(im.m_pMask, nullptr);
}

TEST_F(ImageTest, UnreadablePictureAsksToLocateIt)
{
    const std::filesystem::path bad = TestFolder() / "bad.bmp";
    // The text starts with the two letters of a real bitmap file, so a check of the signature
    // alone would accept it.
    std::ofstream(bad, std::ios::binary) << "BM this is not a bitmap";
    const CString good = WriteGoodPicture("found.bmp");
    const CString missing = (TestFolder() / "missing.png").string();

    struct Case {
        const char* what;
        CString path;
        std::vector<int> answers;  // IDYES / IDNO, in order
        std::vector<CString> chosen;  // empty string: cancel the chooser
        LONG code;
        size_t questions;
    };
    // Each Yes opens the chooser once, and a chosen file that cannot be read brings the question
    // back. No, or a cancelled chooser, ends with code 3. A good file ends the loop without an
    // exception, which CodeOf reports as 0.
    const Case cases[] = {
        {"no", bad.string(), {IDNO}, {}, 3, 1},
        {"yes, then cancel", bad.string(), {IDYES}, {""}, 3, 1},
        {"missing, yes, then cancel", missing, {IDYES}, {""}, 3, 1},
        {"yes, a bad one again, then no", bad.string(), {IDYES, IDNO}, {bad.string()}, 3, 2},
        {"yes, then a good file", bad.string(), {IDYES}, {good}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedPrompter prompter;
        CScriptedFileChooser chooser;
        // All answers are queued in advance, because the constructor asks its questions before it
        // returns.
        for (int a : c.answers) prompter.Answer(a);
        for (const CString& p : c.chosen) p.empty() ? chooser.Cancel() : chooser.Answer(p);

        std::unique_ptr<CImage> im;
        // When the constructor throws, the assignment does not happen and im stays empty.
        EXPECT_EQ(CodeOf([&] { im = std::make_unique<CImage>(c.path, TRUE); }), c.code);
        ASSERT_EQ(prompter.Messages().size(), c.questions);
        for (const auto& m : prompter.Messages()) {
            EXPECT_EQ(m.text, "Can't read file. Locate file?");
            EXPECT_EQ(m.type, MB_YESNO | MB_ICONEXCLAMATION);
        }
        EXPECT_EQ(chooser.Requests().size(), c.chosen.size());
        // An answer left over would mean that the chooser was opened less often than scripted.
        EXPECT_EQ(chooser.PendingAnswers(), 0u);
        if (c.code == 0) {
            ASSERT_TRUE(im);
            ExpectGoodPicture(*im);
        } else {
            EXPECT_FALSE(im);
            EXPECT_EQ(CImage::GetInstanceCount(), 0);
        }
    }
}

TEST_F(ImageTest, LoadsABitmapResourceAtItsOwnSize)
{
    // The resource has to hold the same 3 x 2 picture that WriteGoodPicture draws, since the same
    // check is used.
    const CImage im(UINT(60001));
    ExpectGoodPicture(im);
    // A missing resource gives the same code 3 as a file that cannot be read.
    EXPECT_EQ(CodeOf([] { CImage none(UINT(60002)); }), 3);
}
