// Movies written through every compressor and uncompressed, with sound, read back
// through FFmpeg's own API; the graph's failures as the writer's codes.
#include "media/MovieWriter.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "MovieFileSupport.h"
#include "media/MyException.h"
#include "media/SoundBlocks.h"
#include "platform/win/TempFolder.h"

using namespace moviefile;

namespace {
// Write turns these values into a movie, and the tests then hold what ReadMovie finds against the
// same values.
struct Job {
    const char* video;  // compressor, or "" for uncompressed
    int bits;
    int width, height;
    double rate;
    int frames;
    WAVEFORMATEX sound;
    const char* audio;  // sound compressor, or "PCM"
};

// Writes the job's frames and the sound cut by the program's rule; returns the PCM handed over.
std::vector<BYTE> Write(const Job& job, const std::string& path)
{
    CompressionSettings s = CompressionSettings::DefaultVideo();
    s.SetName(job.video);
    s.frameRate = job.rate;
    s.bitDepth = job.bits;
    const std::vector<RGBQUAD> palette = GreyPalette();
    CMovieWriter writer;
    // The palette goes along for 8-bit frames alone. Format, graph and sound are set up in this
    // order before the first frame is handed over.
    writer.SetFormat(job.width, job.height, s, job.bits == 8 ? palette.data() : nullptr);
    writer.BuildGraph(path);
    writer.AddAudio(job.sound, job.rate, job.audio);
    // The rate in thousandths, rounded to nearest: 29.97 becomes 29970 even if the product falls
    // slightly below the whole number.
    const int32_t rate1000 = int32_t(job.rate * 1000 + 0.5);
    std::vector<BYTE> pcm;
    for (int f = 0; f < job.frames; ++f) {
        const std::vector<BYTE> frame = MakeFrame(f, job.width, job.height, job.bits);
        writer.WriteFrame(frame.data());
        // The block length is asked for per frame because a frame need not last a whole number of
        // samples: 44100 / 29.97 is about 1471.5. The frame number also seeds the noise, so blocks
        // in the wrong order would not compare equal.
        const std::vector<BYTE> block = MakeSound(size_t(SoundBlockBytes(f, job.sound, rate1000)), uint32_t(f));
        writer.WriteAudio(block.data(), DWORD(block.size()));
        pcm.insert(pcm.end(), block.begin(), block.end());
    }
    // A null frame ends the movie; the test of an unfinished movie leaves out just this call.
    writer.WriteFrame(nullptr);
    return pcm;
}

// A frame of the job's depth as the BGR24 picture it shows (8 bits: the grey palette).
std::vector<BYTE> AsBgr(const std::vector<BYTE>& dib, const Job& job)
{
    // Any depth other than 24 is read as one byte a pixel, so callers must keep 16-bit frames away
    // from here. The row padding differs between the two depths, hence the two strides.
    if (job.bits == 24) return dib;
    std::vector<BYTE> bgr(size_t(Stride(job.width, 24)) * job.height);
    for (int y = 0; y < job.height; ++y)
        for (int x = 0; x < job.width; ++x)
            for (int k = 0; k < 3; ++k)
                bgr[size_t(y) * Stride(job.width, 24) + 3 * x + k] = dib[size_t(y) * Stride(job.width, 8) + x];
    return bgr;
}

// Turns a thrown CMyException into its code and a normal return into 0. Other exception types pass
// through and fail the test.
LONG CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (CMyException* e) {
        // The code is read before Delete, after which the object must not be used.
        const LONG code = e->m_nCode;
        e->Delete();
        return code;
    }
    return 0;
}

const WAVEFORMATEX kCd = Pcm(44100, 2, 16);
}  // namespace

TEST(MovieWriter, EveryCompressorWritesNumberedFramesAndSound)
{
    // The codec is the name FFmpeg reports for the stream; exact marks rows whose decoded pictures
    // must equal the input byte for byte, where the depth allows that comparison.
    struct Case {
        Job job;
        const char* codec;
        bool exact;
    } cases[] = {
        {{"", 24, 64, 48, 25.0, 5, kCd, "PCM"}, "rawvideo", true},
        {{"Full Frames (Uncompressed)", 16, 64, 48, 15.0, 5, kCd, "PCM"}, "rawvideo", true},
        {{"", 8, 64, 48, 25.0, 5, Pcm(22050, 1, 8), "pcm"}, "rawvideo", true},
        {{"FFV1 Lossless", 24, 64, 48, 25.0, 5, kCd, "PCM"}, "ffv1", true},
        {{"Huffyuv Lossless", 24, 64, 48, 25.0, 5, kCd, "PCM"}, "huffyuv", true},
        {{"Motion JPEG", 24, 64, 48, 25.0, 5, kCd, "IMA ADPCM"}, "mjpeg", false},
        {{"MPEG-4 Part 2", 24, 64, 48, 29.97, 5, kCd, "MS ADPCM"}, "mpeg4", false},
        {{"H.264", 24, 64, 48, 25.0, 5, kCd, "A-Law"}, "h264", false},
        {{"Cinepak", 24, 64, 48, 25.0, 5, kCd, "u-Law"}, "cinepak", false},
        {{"Video 1", 16, 64, 48, 25.0, 5, kCd, "MP3"}, "msvideo1", false},
        {{"Motion JPEG", 16, 64, 48, 25.0, 5, Pcm(48000, 2, 16), "MP2"}, "mjpeg", false},
        {{"DV Video Encoder", 24, 720, 576, 25.0, 3, kCd, "MP3"}, "dvvideo", false},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.job.video) + " / " + c.job.audio);
        // The passes share one file name, so later rows also write over a finished movie.
        const std::string path = dir.File("movie.avi");
        const std::vector<BYTE> pcm = Write(c.job, path);
        const Movie m = ReadMovie(path);
        ASSERT_TRUE(m.opened);
        EXPECT_EQ(m.videoCodec, c.codec);
        EXPECT_EQ(m.width, c.job.width);
        EXPECT_EQ(m.height, c.job.height);
        EXPECT_NEAR(m.rate, c.job.rate, 0.001);
        // This has to stop the test on a mismatch, because the loop below indexes the frames by
        // number.
        ASSERT_EQ(m.frames.size(), size_t(c.job.frames));
        for (int f = 0; f < c.job.frames; ++f) {
            // The large black and white blocks stay readable after lossy coding, so this check
            // covers the order of frames for every codec.
            EXPECT_EQ(ReadNumber(m.frames[size_t(f)], c.job.width, c.job.height), f) << "frame " << f;
            // 16-bit rows are left out because AsBgr does not unpack five-bit channels; for them
            // the drawn number is what is checked.
            if (c.exact && c.job.bits != 16) {
                EXPECT_EQ(m.frames[size_t(f)], AsBgr(MakeFrame(f, c.job.width, c.job.height, c.job.bits), c.job));
            }
            // Under the empty name the stored packet itself must be the DIB that was handed over,
            // which shows that neither row order nor padding changed on the way.
            if (c.exact && !*c.job.video && c.job.bits != 8) {
                EXPECT_EQ(m.packets[size_t(f)], MakeFrame(f, c.job.width, c.job.height, c.job.bits));
            }
        }
        // DV lays the sound into its frames and keeps it as PCM beside them.
        const bool pcmKept = std::string(c.job.audio) == "PCM" || std::string(c.job.audio) == "pcm" ||
                             std::string(c.job.video) == "DV Video Encoder";
        EXPECT_EQ(m.sampleRate, int(c.job.sound.nSamplesPerSec));
        EXPECT_EQ(m.channels, int(c.job.sound.nChannels));
        // nBlockAlign covers one sample of all channels, so 35280 bytes of 16-bit stereo count as
        // 8820 samples, the unit in which audioSamples counts.
        const int64_t samples = int64_t(pcm.size() / c.job.sound.nBlockAlign);
        if (pcmKept) {
            EXPECT_EQ(m.audioPackets, pcm);
        } else {
            // Codec frames round the length up; the MPEG layers add their delay.
            EXPECT_GE(m.audioSamples, samples);
            // Three MPEG audio frames of 1152 samples are the allowance: 8820 samples may come
            // back as at most 12276.
            EXPECT_LE(m.audioSamples, samples + 3 * 1152);
            EXPECT_TRUE(m.audioHeard);
        }
    }
}

TEST(MovieWriter, MotionJpegKeepsTheFullRangeOfColours)
{
    // Motion JPEG stores full-range YUV: pure colours come back pure, not squeezed
    // into the 16..235 of video levels.
    struct Colour { BYTE b, g, r; };
    TempFolder dir;
    for (const int bits : {24, 16}) {
        for (const Colour c : {Colour{0, 0, 255}, Colour{0, 255, 0}, Colour{255, 0, 0}, Colour{255, 255, 255},
                               Colour{0, 0, 0}}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, colour " + std::to_string(c.r) + "," + std::to_string(c.g) +
                         "," + std::to_string(c.b));
            CompressionSettings s = CompressionSettings::DefaultVideo();
            s.SetName("Motion JPEG");
            s.frameRate = 25.0;
            s.bitDepth = bits;
            const std::string path = dir.File("colour.avi");
            {
                // The inner block destroys the writer before ReadMovie opens the file.
                CMovieWriter writer;
                writer.SetFormat(64, 48, s, nullptr);
                writer.BuildGraph(path);
                std::vector<BYTE> frame(size_t(Stride(64, bits)) * 48);
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 64; ++x) {
                        BYTE* p = frame.data() + size_t(y) * Stride(64, bits) + size_t(x) * (bits / 8);
                        if (bits == 24) {
                            p[0] = c.b, p[1] = c.g, p[2] = c.r;
                        } else {
                            // Red sits in the top five bits used, then green, then blue: pure red
                            // is 31 << 10, or 0x7C00.
                            const WORD v = WORD((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
                            p[0] = BYTE(v), p[1] = BYTE(v >> 8);
                        }
                    }
                for (int f = 0; f < 2; ++f) writer.WriteFrame(frame.data());
                writer.WriteFrame(nullptr);
            }
            const Movie m = ReadMovie(path);
            ASSERT_EQ(m.frames.size(), 2u);
            // Reads a pixel near the centre of the second frame. The frame has one colour
            // throughout, so the bottom-up order does not matter here.
            const BYTE* p = m.frames[1].data() + size_t(24) * Stride(64, 24) + 3 * 32;
            // 16-bit frames keep five bits a channel: 255 is 248 there.
            auto shown = [bits](BYTE v) { return bits == 16 ? v & 0xF8 : v; };
            // Three steps leave room for rounding and JPEG loss, yet white squeezed to 235 would
            // miss 255 by 20.
            EXPECT_NEAR(p[0], shown(c.b), 3);
            EXPECT_NEAR(p[1], shown(c.g), 3);
            EXPECT_NEAR(p[2], shown(c.r), 3);
        }
    }
}

TEST(MovieWriter, DvTakesOtherSoundAt48kHz)
{
    TempFolder dir;
    // Rate, channels, depth and compressor all differ from what the file must hold in the end: 48
    // kHz stereo as 16-bit PCM.
    const Job job{"DV Video Encoder", 24, 720, 576, 25.0, 2, Pcm(22050, 1, 8), "IMA ADPCM"};
    Write(job, dir.File("dv.avi"));
    const Movie m = ReadMovie(dir.File("dv.avi"));
    EXPECT_EQ(m.frames.size(), 2u);
    EXPECT_EQ(m.audioCodec, "pcm_s16le");
    EXPECT_EQ(m.sampleRate, 48000);
    EXPECT_EQ(m.channels, 2);
    // Two frames at 25 a second last 0.08 s, which is 3840 samples at 48 kHz; two samples of slack
    // allow for the resampling.
    EXPECT_NEAR(double(m.audioSamples), 2 * 48000 / 25, 2);
}

// DV comes in fixed pairs of size and rate, 720x576 at 25 and 720x480 at 29.97. The rows try an
// unknown name, a wrong size, and each valid size with the other's rate.
TEST(MovieWriter, RefusesWhatNoCompressorTakes)
{
    TempFolder dir;
    struct Case {
        const char* name;
        int width, height;
        double rate;
    } cases[] = {{"No Such Codec", 64, 48, 25.0},
                 {"DV Video Encoder", 64, 48, 25.0},
                 {"DV Video Encoder", 720, 576, 29.97},
                 {"DV Video Encoder", 720, 480, 25.0}};
    for (const Case& c : cases) {
        CompressionSettings s = CompressionSettings::DefaultVideo();
        s.SetName(c.name);
        s.frameRate = c.rate;
        s.bitDepth = 24;
        CMovieWriter writer;
        writer.SetFormat(c.width, c.height, s, nullptr);
        // SetFormat stands outside CodeOf, so the refusal has to come from BuildGraph.
        EXPECT_EQ(CodeOf([&] { writer.BuildGraph(dir.File("x.avi")); }), 5) << c.name << " " << c.height;
        // A second writer with acceptable video shows that sound alone can be refused: MPEG Layer
        // II has no 11025 Hz rate. By then its graph is already built.
        CMovieWriter sound;
        sound.SetFormat(64, 48, CompressionSettings::DefaultVideo(), nullptr);
        sound.BuildGraph(dir.File("y.avi"));
        EXPECT_EQ(CodeOf([&] { sound.AddAudio(Pcm(11025, 1, 16), 25.0, "MP2"); }), 5);
    }
    // Both writers of each pass are gone by now, and neither a movie nor a temporary file may
    // remain.
    EXPECT_EQ(dir.Entries(), 0u);
}

TEST(MovieWriter, AFailedWriteKeepsTheOlderMovie)
{
    TempFolder dir;
    const std::string path = dir.File("old.avi");
    std::ofstream(path) << "the older movie";
    // The file system refuses files past 300 KB: the third frame cannot be written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lowering just the soft limit lets the process raise it again afterwards without privileges.
    small.rlim_cur = 300 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // The writer lives inside the lambda, so unwinding destroys it before the code is returned and
    // the folder is examined.
    const LONG code = CodeOf([&] {
        CompressionSettings s = CompressionSettings::DefaultVideo();
        s.frameRate = 25.0;
        s.bitDepth = 24;
        CMovieWriter writer;
        writer.SetFormat(320, 240, s, nullptr);
        writer.BuildGraph(path);
        // A frame takes 320 * 240 * 3 = 230400 bytes, so one fits under the 307200 allowed and
        // twenty do not. The error may surface in a later call than the one whose data failed,
        // including the closing null frame.
        for (int f = 0; f < 20; ++f) {
            const std::vector<BYTE> frame = MakeFrame(f, 320, 240, 24);
            writer.WriteFrame(frame.data());
        }
        writer.WriteFrame(nullptr);
    });
    // The limit holds for the whole process, so it is restored before anything else is done with
    // files.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(code, 6);
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the older movie");
    // One entry means that the older movie is still there and no partial file lies beside it.
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST(MovieWriter, AnUnfinishedMovieLeavesNothingBehind)
{
    TempFolder dir;
    {
        CompressionSettings s = CompressionSettings::DefaultVideo();
        s.SetName("Motion JPEG");
        s.frameRate = 25.0;
        s.bitDepth = 24;
        CMovieWriter writer;
        writer.SetFormat(64, 48, s, nullptr);
        writer.BuildGraph(dir.File("cut.avi"));
        writer.AddAudio(kCd, 25.0, "PCM");
        const std::vector<BYTE> frame = MakeFrame(0, 64, 48, 24);
        // One frame and no sound block are handed over, and no null frame follows, so the movie is
        // still open when the block ends.
        writer.WriteFrame(frame.data());
        // Destroyed while both streaming threads wait for more.
    }
    EXPECT_EQ(dir.Entries(), 0u);
}

TEST(MovieWriter, DvMoviesShareOneEncoder)
{
    // These addresses are kept for comparison alone; the reference behind them is released within
    // the pass, so they must not be dereferenced.
    const void* first = nullptr;
    const void* second = nullptr;
    for (const void** seen : {&first, &second}) {
        CMovieWriter writer;
        CBaseFilter* encoder = nullptr;
        writer.AddVideoCompressor("DV Video Encoder", &encoder);
        EXPECT_TRUE(CMovieWriter::IsDVEncoder(encoder));
        *seen = encoder;
        // The encoder leaves the writer and the caller's own reference is given back before the
        // pass ends, so the second writer asks for it when the first has let go.
        writer.RemoveFilter(encoder);
        encoder->Release();
    }
    EXPECT_EQ(first, second);
    CMovieWriter writer;
    CBaseFilter* mjpeg = nullptr;
    writer.AddVideoCompressor("Motion JPEG", &mjpeg);
    // The counterpart to the check above: an ordinary compressor must not be taken for the shared
    // encoder.
    EXPECT_FALSE(CMovieWriter::IsDVEncoder(mjpeg));
    mjpeg->Release();
}
