// Writing a 720x576 movie as Motion JPEG at quality 7500 (quantiser 3) with 48 kHz
// stereo PCM, through the program's writer and, beside it, the ffmpeg command line
// doing the same work on the same frames and sound.
#include "media/MovieWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/SoundBlocks.h"

namespace {
constexpr int kWidth = 720, kHeight = 576, kFrames = 100;
// Rows are rounded up to a multiple of 4 bytes. 720 * 3 = 2160 already is one, so there is no
// padding; a width of 721 would turn 2163 into 2164.
constexpr int kStride = (kWidth * 3 + 3) & ~3;

struct Material {
    std::vector<std::vector<BYTE>> frames;  // bottom-up DIBs
    std::vector<std::vector<BYTE>> blocks;  // one frame's sound each
    WAVEFORMATEX wf{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
    std::string folder;

    Material()
    {
        uint32_t x = 1;
        for (int f = 0; f < kFrames; ++f) {
            std::vector<BYTE> frame(size_t(kStride) * kHeight);
            // The three bytes of a pixel are equal, which gives a grey ramp of x + 3 * frame + row
            // / 4, modulo 256. At x 10, frame 2, row 8 that is 10 + 6 + 2 = 18. The ramp moves
            // with each frame, so neighbouring pictures differ.
            for (size_t i = 0; i < frame.size(); ++i) frame[i] = BYTE((i % kStride) / 3 + f * 3 + ((i / kStride) >> 2));
            frames.push_back(std::move(frame));
            std::vector<BYTE> block(size_t(SoundBlockBytes(f, wf, 25000)));
            // x runs on from block to block, so the noise does not start again with each frame,
            // yet it is the same in every run. 192000 bytes a second over 25 frames average 7680
            // bytes a block.
            for (BYTE& b : block) b = BYTE((x = x * 1103515245u + 12345u) >> 16);
            blocks.push_back(std::move(block));
        }
        folder = std::filesystem::temp_directory_path() / "frel_writer_bench";
        std::filesystem::create_directories(folder);
        // The command line reads the same pictures top-down, and the same sound.
        std::ofstream video(folder + "/frames.bgr", std::ios::binary), sound(folder + "/sound.pcm", std::ios::binary);
        // Rows go out last to first because the frames are stored bottom-up, and without padding,
        // which the raw format does not have. Both streams close when the constructor ends, before
        // ffmpeg opens the files.
        for (const auto& frame : frames)
            for (int row = kHeight - 1; row >= 0; --row)
                video.write(reinterpret_cast<const char*>(frame.data() + size_t(row) * kStride), kWidth * 3);
        for (const auto& block : blocks) sound.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
    }
    ~Material() { std::filesystem::remove_all(folder); }
};

// Built once, on the first call, and read by both benchmarks. It is destroyed at the end of the
// program, which also deletes the movies they wrote.
Material& Shared()
{
    static Material m;
    return m;
}

void WriteMjpegWithPcm(benchmark::State& state)
{
    Material& m = Shared();
    CompressionSettings s = CompressionSettings::DefaultVideo();
    s.SetName("Motion JPEG");
    s.frameRate = 25.0;
    s.bitDepth = 24;
    for (auto _ : state) {
        // Each pass sets up a new writer in this order: picture format, output file, sound format.
        // Then each picture is followed by its own block of sound.
        CMovieWriter writer;
        writer.SetFormat(kWidth, kHeight, s, nullptr);
        writer.BuildGraph(m.folder + "/writer.avi");
        writer.AddAudio(m.wf, 25.0, "PCM");
        for (int f = 0; f < kFrames; ++f) {
            writer.WriteFrame(m.frames[size_t(f)].data());
            writer.WriteAudio(m.blocks[size_t(f)].data(), DWORD(m.blocks[size_t(f)].size()));
        }
        // The closing call without a picture and the writer's destruction fall inside the timed
        // pass, so finishing the file is counted.
        writer.WriteFrame(nullptr);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void CommandLineMjpegWithPcm(benchmark::State& state)
{
    Material& m = Shared();
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::string command = "ffmpeg -loglevel error -y -f rawvideo -pix_fmt bgr24 -s 720x576 -r 25 -i " +
                                m.folder + "/frames.bgr -f s16le -ar 48000 -ac 2 -i " + m.folder +
                                "/sound.pcm -c:v mjpeg -q:v 3 -c:a pcm_s16le " + m.folder + "/command.avi";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}
}  // namespace

BENCHMARK(WriteMjpegWithPcm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CommandLineMjpegWithPcm)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
