// Reading 720x576 movies frame by frame, in order and at random frames, beside the
// ffmpeg command line decoding the same file to 24-bit frames in the same run.
// The command line runs only where the ffmpeg program is installed (scripts/bench
// installs it).
#include "media/VideoFileReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "tests/media/TestMediaSupport.h"

namespace {
constexpr int kFrames = 250;

// Makes one movie for each codec on first use and returns the stored path afterwards; an empty
// string means it has not been made yet. Benchmarks of the same codec therefore read the same
// file.
const std::string& Movie(AVCodecID codec)
{
    static std::string mjpeg, h264;
    std::string& path = codec == AV_CODEC_ID_MJPEG ? mjpeg : h264;
    if (path.empty()) {
        TestMediaSpec spec;
        spec.container = codec == AV_CODEC_ID_MJPEG ? "avi" : "mp4";
        spec.video = codec;
        spec.width = 720;
        spec.height = 576;
        spec.frames = kFrames;
        spec.gop = 12;
        spec.bframes = codec == AV_CODEC_ID_H264 ? 2 : 0;
        spec.qscale = codec == AV_CODEC_ID_MJPEG ? 3 : 0;
        spec.textured = true;
        path = TestMediaFolder() + (codec == AV_CODEC_ID_MJPEG ? "/bench_mjpeg.avi" : "/bench_h264.mp4");
        const std::string problem = WriteTestMedia(path, spec);
        // A failed write ends the program, so no benchmark goes on to time a broken file.
        if (!problem.empty()) std::abort();
    }
    return path;
}

// Each pass opens a new reader and reads until ReadNextFrame returns null, so it covers the whole
// movie and the opening of the file. The rate counts the frames really delivered, not kFrames.
void Sequential(benchmark::State& state, AVCodecID codec)
{
    const std::string& path = Movie(codec);
    int64_t frames = 0;
    for (auto _ : state) {
        CVideoFileReader reader(path, 0);
        DWORD n;
        while (BYTE* p = reader.ReadNextFrame(&n)) {
            benchmark::DoNotOptimize(p);
            ++frames;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

void Random(benchmark::State& state, AVCodecID codec)
{
    CVideoFileReader reader(Movie(codec), 0);
    // The fixed seed gives the same order of frames in every run, and the remainder keeps them in
    // 0..249. A pass here is one seek and one frame, so compare the fps counters with Sequential,
    // not the times per pass.
    std::mt19937 random(7);
    int64_t frames = 0;
    for (auto _ : state) {
        reader.Seek(LONGLONG(random() % kFrames));
        DWORD n;
        benchmark::DoNotOptimize(reader.ReadNextFrame(&n));
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// The same decoding by the command line: every frame to 24-bit pixels, thrown away.
void CommandLine(benchmark::State& state, AVCodecID codec)
{
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::string command = "ffmpeg -v quiet -nostdin -i '" + Movie(codec) + "' -f rawvideo -pix_fmt bgr24 -y /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    // The decoded frames are thrown away and cannot be counted here, so each pass is taken as the
    // kFrames the movie was made with.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
}

// Real time is needed because ffmpeg runs in a child process, whose processor time is not counted
// in this one's. The fps counters then refer to real seconds too.
BENCHMARK_CAPTURE(Sequential, Mjpeg, AV_CODEC_ID_MJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CommandLine, Mjpeg, AV_CODEC_ID_MJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sequential, H264, AV_CODEC_ID_H264)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(CommandLine, H264, AV_CODEC_ID_H264)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Random, Mjpeg, AV_CODEC_ID_MJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Random, H264, AV_CODEC_ID_H264)->Unit(benchmark::kMillisecond)->UseRealTime();
