// Only local movie and sound files are media: never a picture, a text, a pipe,
// a device, a folder or anything that names another protocol.
#include "media/FileKinds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "TestMediaSupport.h"
#include "media/VideoFileReader.h"

// Both halves check the opposite predicate as well, so a file that counted as movie and sound at
// once would fail.
TEST(MediaFileKinds, MoviesAndSoundsAreTheirKind)
{
    TestMediaSpec spec;
    spec.container = "avi";
    spec.video = AV_CODEC_ID_MJPEG;
    const std::string movie = TestMediaFolder() + "/kind.avi";
    ASSERT_EQ(WriteTestMedia(movie, spec), "");
    EXPECT_TRUE(IsMovieFile(movie));
    EXPECT_FALSE(IsSoundFile(movie));
    TestMediaSpec sound;
    sound.container = "wav";
    sound.audio = AV_CODEC_ID_PCM_S16LE;
    sound.samples = 1000;
    const std::string wav = TestMediaFolder() + "/kind.wav";
    ASSERT_EQ(WriteTestMedia(wav, sound), "");
    EXPECT_TRUE(IsSoundFile(wav));
    EXPECT_FALSE(IsMovieFile(wav));
    // A name holding a NUL is not the file its text before the NUL names.
    EXPECT_FALSE(IsSoundFile(wav + std::string(1, '\0') + ".txt"));
}

TEST(MediaFileKinds, NothingElseIsMedia)
{
    const std::string dir = TestMediaFolder();
    const std::string png = dir + "/picture.png";
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    const std::string text = dir + "/notes.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before any
    // check opens the file.
    std::ofstream(text) << "not a movie\n";
    // The playlist is plain text but names kind.avi, the same name the first test writes, so
    // following its entry could turn it into a movie.
    const std::string list = dir + "/list.m3u8";
    std::ofstream(list) << "#EXTM3U\n#EXTINF:1,\nkind.avi\n";
    const std::string fifo = dir + "/pipe.avi";
    // mkfifo fails when the name exists, so a pipe left by an earlier run has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The pipe has a movie's extension but no writer, and a plain blocking open of it would wait
    // without end; /dev/zero would supply bytes without end. A refusal therefore has to come
    // without such an open or read.
    for (const std::string& path : {png, text, list, fifo, std::string("/dev/zero"), dir, std::string("http://127.0.0.1/a.avi"),
                                    std::string("pipe:0"), std::string(""), dir + "/missing.avi"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(IsMovieFile(path));
        EXPECT_FALSE(IsSoundFile(path));
    }
}

TEST(MediaFileKinds, PicturesAndRatesBeyondTheLimitsAreRefused)
{
    // The two rows bracket the limit: width 8192 must pass and 8200 must not, with height and
    // frame count kept equal so that width alone decides.
    const struct { int width; bool movie; } sides[] = {{8192, true}, {8200, false}};
    for (const auto& side : sides) {
        TestMediaSpec spec;
        spec.container = "avi";
        spec.video = AV_CODEC_ID_MJPEG;
        spec.width = side.width;
        spec.height = 16;
        spec.frames = 2;
        const std::string path = TestMediaFolder() + "/wide" + std::to_string(side.width) + ".avi";
        ASSERT_EQ(WriteTestMedia(path, spec), "");
        EXPECT_EQ(IsMovieFile(path), side.movie ? TRUE : FALSE) << side.width;
    }
    const struct { int rate; bool sound; } rates[] = {{384000, true}, {400000, false}};
    for (const auto& rate : rates) {
        TestMediaSpec spec;
        spec.container = "wav";
        spec.audio = AV_CODEC_ID_PCM_S16LE;
        spec.sampleRate = rate.rate;
        // A tenth of a second is enough: 38400 samples at the accepted rate, 40000 at the refused
        // one.
        spec.samples = rate.rate / 10;
        const std::string path = TestMediaFolder() + "/rate" + std::to_string(rate.rate) + ".wav";
        ASSERT_EQ(WriteTestMedia(path, spec), "");
        EXPECT_EQ(IsSoundFile(path), rate.sound ? TRUE : FALSE) << rate.rate;
    }
}

TEST(MediaFileKinds, ATruncatedMovieEndsWithoutHanging)
{
    TestMediaSpec spec;
    spec.container = "avi";
    spec.video = AV_CODEC_ID_MJPEG;
    spec.frames = 40;
    const std::string path = TestMediaFolder() + "/cut.avi";
    ASSERT_EQ(WriteTestMedia(path, spec), "");
    // Three fifths of the bytes leave roughly 24 of the 40 frames, and the cut also takes the
    // index that AVI keeps behind the frame data.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 3 / 5);
    CVideoFileReader reader(path, 0);
    DWORD n = 0;
    int frames = 0;
    while (BYTE* p = reader.ReadNextFrame(&n)) {
        // The number drawn in the picture must match the running count, so a skipped or repeated
        // frame shows up here.
        EXPECT_EQ(FrameNumberOf(p, 64, 48), frames);
        ++frames;
    }
    // The bounds are loose because the exact count depends on how large the compressed frames are.
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 40);
    // Frame 35 lies beyond the cut, so the reader must answer null rather than hand out an earlier
    // frame.
    reader.Seek(35);
    EXPECT_EQ(reader.ReadNextFrame(&n), nullptr);
}
