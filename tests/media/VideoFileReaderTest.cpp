// Movies made here in each container are read in order and by frame number; a
// frame read after a seek is the same bytes as the one a read from the start gives.
#include "media/VideoFileReader.h"
#include "media/AudioFileReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "TestMediaSupport.h"

namespace {
struct Case {
    const char* name;
    const char* container;
    const char* ext;
    AVCodecID video;
    int bframes;
    bool openGop;
    AVCodecID audio;
    int width, height;
    int frames;
};

// Frames default to 25 a second with 12 between key frames, so 30 frames span several groups, with
// and without B-frames and open groups. DV allows only fixed picture sizes, hence 720x576, with 8
// frames to keep it short.
const Case kCases[] = {
    {"AviMjpeg", "avi", "avi", AV_CODEC_ID_MJPEG, 0, false, AV_CODEC_ID_PCM_S16LE, 64, 48, 30},
    {"Mp4H264", "mp4", "mp4", AV_CODEC_ID_H264, 2, false, AV_CODEC_ID_AAC, 64, 48, 30},
    {"MkvH264OpenGop", "matroska", "mkv", AV_CODEC_ID_H264, 2, true, AV_CODEC_ID_NONE, 64, 48, 30},
    {"MovMpeg4", "mov", "mov", AV_CODEC_ID_MPEG4, 2, false, AV_CODEC_ID_NONE, 64, 48, 30},
    {"MpegPsMpeg2", "mpeg", "mpg", AV_CODEC_ID_MPEG2VIDEO, 2, true, AV_CODEC_ID_MP2, 64, 48, 30},
    {"MpegTsH264", "mpegts", "ts", AV_CODEC_ID_H264, 2, false, AV_CODEC_ID_NONE, 64, 48, 30},
    {"Dv", "dv", "dv", AV_CODEC_ID_DVVIDEO, 0, false, AV_CODEC_ID_NONE, 720, 576, 8},
};

// Writes the case's movie under its own name, so each test that calls this makes the file anew. A
// failure to encode is recorded but does not stop the test here.
std::string MakeMovie(const Case& c)
{
    TestMediaSpec spec;
    spec.container = c.container;
    spec.video = c.video;
    spec.bframes = c.bframes;
    spec.openGop = c.openGop;
    spec.audio = c.audio;
    spec.width = c.width;
    spec.height = c.height;
    spec.frames = c.frames;
    spec.sampleRate = c.audio == AV_CODEC_ID_MP2 ? 44100 : 22050;
    const std::string path = TestMediaFolder() + "/" + c.name + "." + c.ext;
    const std::string problem = WriteTestMedia(path, spec);
    EXPECT_EQ(problem, "");
    return path;
}

// Copies the frame, because the pointer leads into the reader's memory and later reads may
// overwrite it.
std::vector<uint8_t> Bytes(const BYTE* p, DWORD n) { return std::vector<uint8_t>(p, p + n); }

class ContainerTest : public ::testing::TestWithParam<Case> {};
}

// The frames of one read from start to end serve as the reference; each seek must then give the
// same bytes, and so must the frame read after it.
TEST_P(ContainerTest, SeeksGiveTheFramesOfASequentialRead)
{
    const Case& c = GetParam();
    const std::string path = MakeMovie(c);
    CVideoFileReader reader(path, 0);
    EXPECT_EQ(reader.GetFrameCount(), c.frames);
    EXPECT_DOUBLE_EQ(reader.GetFrameRate(), 25.0);
    EXPECT_EQ(reader.GetFrameSize(), CSize(c.width, c.height));
    EXPECT_EQ(reader.GetFormat()->biBitCount, 24);
    EXPECT_EQ(reader.HasAudio(), c.audio != AV_CODEC_ID_NONE);

    std::vector<std::vector<uint8_t>> frames;
    const DWORD size = DWORD(DibStride24(c.width) * c.height);
    DWORD n = 0;
    while (BYTE* p = reader.ReadNextFrame(&n)) {
        ASSERT_EQ(n, size);
        // The bars prove that no frame is dropped, doubled or out of order, which the count alone
        // would not.
        EXPECT_EQ(FrameNumberOf(p, c.width, c.height), int(frames.size()));
        frames.push_back(Bytes(p, n));
    }
    // Stops here on a wrong count, since the seeks below index this vector.
    ASSERT_EQ(frames.size(), size_t(c.frames));
    // Past the end: black and a zero flag, on every call.
    for (int i = 0; i < 2; ++i) {
        BOOL flag = TRUE;
        BYTE* p = reader.GetNextFrame(&flag);
        EXPECT_EQ(flag, FALSE);
        EXPECT_EQ(p[0] | p[size / 2] | p[size - 1], 0);
    }

    const int last = c.frames - 1;
    // Jumps to both ends, to either side of the key frame distance at 12 and 24, backwards and to
    // neighbours. The 8-frame DV movie skips the targets above 7 and still runs 0, 7, 1, 6, 5 and
    // 0.
    for (int f : {0, last, 12, 11, 13, 24, 23, 25, 1, last - 1, 5, 0}) {
        if (f > last) continue;
        SCOPED_TRACE(f);
        reader.Seek(f);
        BYTE* p = reader.ReadNextFrame(&n);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Bytes(p, n) == frames[size_t(f)]) << "frame " << FrameNumberOf(p, c.width, c.height);
        // Reading on after a seek shows that the decoder was left in the right place, not just
        // that one picture was right.
        if (f < last) {
            p = reader.ReadNextFrame(&n);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(Bytes(p, n) == frames[size_t(f + 1)]);
        }
    }
    // Seeking to the end or beyond is allowed and gives no frame, also when asked twice.
    for (int f : {c.frames, c.frames + 5}) {
        reader.Seek(f);
        EXPECT_EQ(reader.ReadNextFrame(&n), nullptr);
        EXPECT_EQ(reader.ReadNextFrame(&n), nullptr);
    }
    // Having hit the end must not stick: a seek back makes the reader usable again.
    reader.Seek(0);
    BYTE* p = reader.ReadNextFrame(&n);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Bytes(p, n) == frames[0]);
}

// Reads the whole track as a stream in pieces of 6000 bytes, then compares ranges from a second
// reader with it. Only the three cases with sound run; the others are skipped.
TEST_P(ContainerTest, TheSoundTrackReadsAlikeByRangeAndAsAStream)
{
    const Case& c = GetParam();
    if (c.audio == AV_CODEC_ID_NONE) GTEST_SKIP() << "silent";
    const std::string path = MakeMovie(c);
    CAudioFileReader stream(path, 1);
    const DWORD align = DWORD(stream.GetBytesPerSample());
    std::vector<uint8_t> all, piece(6000);
    while (const DWORD got = stream.Read(0, piece.data(), DWORD(piece.size()))) all.insert(all.end(), piece.begin(), piece.begin() + got);
    // The movie lasts 1.2 seconds, so 26460 samples at 22050 Hz; the margin allows for codecs that
    // add or drop some at the ends.
    ASSERT_GT(all.size(), size_t(align) * 10000);
    CAudioFileReader ranges(path, 0);
    // The last read goes back to the start after reading elsewhere.
    for (LONGLONG first : {LONGLONG(0), LONGLONG(5000), LONGLONG(all.size() / align - 3000), LONGLONG(0)}) {
        // Each range is 2000 samples, so the one starting 3000 before the end can still be filled
        // completely.
        std::vector<uint8_t> got(2000 * align);
        ASSERT_EQ(ranges.Read(first, got.data(), DWORD(got.size())), got.size()) << first;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + first * align)) << first;
    }
}

TEST_P(ContainerTest, ATruncatedFileEndsWithoutHanging)
{
    const Case& c = GetParam();
    const std::string whole = MakeMovie(c);
    const std::string path = whole + ".cut";
    std::filesystem::copy_file(whole, path, std::filesystem::copy_options::overwrite_existing);
    // Keeps the first 60 percent, which cuts the data and loses whatever the container stores at
    // its end.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 3 / 5);
    try {
        CVideoFileReader reader(path, 0);
        DWORD n = 0;
        int last = -1, frames = 0;
        while (BYTE* p = reader.ReadNextFrame(&n)) {
            const int number = FrameNumberOf(p, c.width, c.height);
            // Frames may repeat after damage but must not run backwards.
            EXPECT_GE(number, last);
            last = number;
            ++frames;
        }
        EXPECT_LT(last, c.frames);
        EXPECT_EQ(reader.ReadNextFrame(&n), nullptr);
    } catch (CMyException* e) {
        // A container whose index sits at the end does not open at all.
        EXPECT_EQ(e->m_nCode, 7);
        e->Delete();
    }
}

// The case name becomes the end of the test's name, and gtest accepts only letters, digits and
// underscores there, each name once.
INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
