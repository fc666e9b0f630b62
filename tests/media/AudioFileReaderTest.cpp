// Sound read by range and as a stream agrees to the sample: from WAV and FLAC with
// the samples written, from lossy files and a movie's sound with each other.
#include "media/AudioFileReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestMediaSupport.h"

namespace {
constexpr int kRate = 22050;

// Writes a sound file into the test folder and returns its path. A failed write is reported but
// does not stop the caller, which then goes on to open the path.
std::string MakeSound(const char* name, const char* container, AVCodecID codec, int64_t samples, int rate = kRate,
                      int channels = 2)
{
    TestMediaSpec spec;
    spec.container = container;
    spec.audio = codec;
    spec.sampleRate = rate;
    spec.channels = channels;
    spec.samples = samples;
    const std::string path = TestMediaFolder() + "/" + name;
    EXPECT_EQ(WriteTestMedia(path, spec), "");
    return path;
}

// Builds the bytes a reader should return: 16-bit samples, low byte first, channels interleaved.
// With two channels one sample takes 4 bytes, so Expected(0, 1000) is 4000 bytes long.
std::vector<uint8_t> Expected(int64_t first, int64_t count, int channels = 2)
{
    std::vector<uint8_t> v;
    for (int64_t i = first; i < first + count; ++i)
        for (int c = 0; c < channels; ++c) {
            const auto s = uint16_t(TestSample(i, c));
            v.push_back(uint8_t(s));
            v.push_back(uint8_t(s >> 8));
        }
    return v;
}

std::vector<uint8_t> Range(CAudioFileReader& r, int64_t first, DWORD bytes)
{
    std::vector<uint8_t> v(bytes);
    DWORD got = 0;
    // Read reports its byte count twice, as result and through the pointer, and both must agree.
    // EXPECT_EQ takes got by reference, so it compares the value after the call.
    EXPECT_EQ(r.Read(first, v.data(), bytes, &got), got);
    // Cutting the buffer to what arrived lets callers check short reads at the end of a file by
    // comparing vectors.
    v.resize(got);
    return v;
}

// Reads a stream reader to its end in pieces and joins them. Only a result of 0 ends the loop; a
// short piece does not, and just the bytes received are added.
std::vector<uint8_t> StreamAll(CAudioFileReader& r, DWORD piece)
{
    std::vector<uint8_t> all, buf(piece);
    for (;;) {
        const DWORD got = r.Read(0, buf.data(), piece);
        if (got == 0) break;
        all.insert(all.end(), buf.begin(), buf.begin() + got);
    }
    return all;
}
}

TEST(AudioFileReader, WavReportsItsFormatAndRangeReadsStartAtTheAskedSample)
{
    const int64_t samples = 2 * kRate + 1000;
    const std::string path = MakeSound("tone.wav", "wav", AV_CODEC_ID_PCM_S16LE, samples);
    CAudioFileReader reader(path, 0);
    EXPECT_EQ(reader.GetBytesPerSample(), 4);
    EXPECT_DOUBLE_EQ(reader.GetSampleRate(), 22050.0);
    WAVEFORMATEX wf;
    reader.GetFormat(&wf);
    EXPECT_EQ(wf.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wf.nChannels, 2);
    EXPECT_EQ(wf.wBitsPerSample, 16);
    // The length may be one sample off, whereas the data reads below must match exactly.
    EXPECT_NEAR(double(reader.GetLength()), double(samples), 1.0);
    // Sample 0 (nothing skipped), half a second (skipped from 0), a second and more
    // (started a second early), and a read that runs past the end.
    const struct { int64_t first; DWORD bytes; int64_t expectSamples; } reads[] = {
        {0, 4000, 1000}, {kRate / 2, 4000, 1000}, {kRate, 4000, 1000}, {kRate + 777, 1236, 309}, {samples - 100, 4000, 100}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(Range(reader, r.first, r.bytes), Expected(r.first, r.expectSamples));
    }
    // Starting behind the last sample is no error; it simply yields no bytes.
    EXPECT_TRUE(Range(reader, samples + 10, 400).empty());
}

TEST(AudioFileReader, StreamingGivesTheWholeFileThenNothing)
{
    const int64_t samples = kRate + 333;
    const std::string path = MakeSound("stream.wav", "wav", AV_CODEC_ID_PCM_S16LE, samples);
    CAudioFileReader reader(path, 1);
    // 5885 is not a multiple of 4, so pieces end in the middle of a sample. The next piece has to
    // carry on at the very byte where the last one stopped.
    EXPECT_EQ(StreamAll(reader, 5885), Expected(0, samples));
    std::vector<uint8_t> buf(100);
    // The end is asked for twice because it must hold: later reads keep returning 0.
    EXPECT_EQ(reader.Read(0, buf.data(), 100), 0u);
    EXPECT_EQ(reader.Read(0, buf.data(), 100), 0u);

    // Positioned streams start at their sample, by seek or by skip.
    for (BOOL flag : {FALSE, TRUE}) {
        CAudioFileReader positioned(path, 1);
        // Seek comes before the first Read. The start is sample 11025 + 3 = 11028 of 22383, so
        // 11355 samples must follow with either flag.
        positioned.Seek(kRate / 2 + 3, flag);
        EXPECT_EQ(StreamAll(positioned, 4096), Expected(kRate / 2 + 3, samples - kRate / 2 - 3)) << flag;
    }
}

TEST(AudioFileReader, RangeReadsEqualTheStreamInEveryFormat)
{
    const struct { const char* name; const char* container; AVCodecID codec; bool exact; } formats[] = {
        {"tone.flac", "flac", AV_CODEC_ID_FLAC, true},
        {"tone.mp3", "mp3", AV_CODEC_ID_MP3, false},
        {"tone.ogg", "ogg", AV_CODEC_ID_VORBIS, false},
    };
    const int64_t samples = 3 * kRate;
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string path = MakeSound(f.name, f.container, f.codec, samples);
        CAudioFileReader stream(path, 1);
        const std::vector<uint8_t> all = StreamAll(stream, 7000);
        if (f.exact) {
            // Only the lossless file can be held against the written samples. Lossy decoding
            // changes them, so those formats are judged by comparing ranges with their own stream.
            EXPECT_EQ(all, Expected(0, samples));
        }
        ASSERT_GT(all.size(), size_t(2 * kRate * 4));
        // A second reader is opened with 0 for range reads, as the stream reader has already run
        // to its end.
        CAudioFileReader ranges(path, 0);
        // The last read goes back to the start after reading elsewhere.
        for (int64_t first : {int64_t(0), int64_t(kRate / 2), int64_t(kRate), int64_t(2 * kRate + 17), int64_t(0)}) {
            SCOPED_TRACE(first);
            const std::vector<uint8_t> got = Range(ranges, first, 4 * 3000);
            ASSERT_EQ(got.size(), 4u * 3000);
            // Sample positions turn into byte offsets by the factor 4, so a range decoded after a
            // jump is matched with the same place in the continuous stream.
            EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + first * 4));
        }
    }
}

TEST(AudioFileReader, AMoviesSoundIsReadAndASilentMovieIsRefused)
{
    TestMediaSpec spec;
    spec.container = "avi";
    spec.video = AV_CODEC_ID_MJPEG;
    spec.audio = AV_CODEC_ID_PCM_S16LE;
    const std::string withSound = TestMediaFolder() + "/sound.avi";
    ASSERT_EQ(WriteTestMedia(withSound, spec), "");
    CAudioFileReader reader(withSound, 0);
    // 400 bytes from sample 100 are 100 stereo samples, and they must equal the written ones
    // although the file also holds video.
    EXPECT_EQ(Range(reader, 100, 400), Expected(100, 100));

    spec.audio = AV_CODEC_ID_NONE;
    const std::string silent = TestMediaFolder() + "/silent.avi";
    ASSERT_EQ(WriteTestMedia(silent, spec), "");
    try {
        CAudioFileReader none(silent, 0);
        // Reached only when the constructor did not throw. The exception arrives as a pointer, so
        // the handler must call Delete once it has checked the code.
        ADD_FAILURE() << "a silent movie opened";
    } catch (CMyException* e) {
        EXPECT_EQ(e->m_nCode, 8);
        e->Delete();
    }
}

TEST(AudioFileReader, DestroyingAWaitingStreamReturns)
{
    // Ten seconds are far more than the 25 samples read below, so the stream is still in the
    // middle of its work when the reader is deleted. A destructor that failed to wake it would
    // hang the test here.
    const std::string path = MakeSound("long.wav", "wav", AV_CODEC_ID_PCM_S16LE, 10 * kRate);
    auto* reader = new CAudioFileReader(path, 1);
    std::vector<uint8_t> buf(100);
    EXPECT_EQ(reader->Read(0, buf.data(), 100), 100u);
    // The renderer now waits for "go" with a sample in hand.
    delete reader;
}
