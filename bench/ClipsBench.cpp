// Movie and sound clips read on as the output loops read them: a 720x576 H.264 movie
// into a 720x576 picture, and a 48 kHz stereo MP3 into 44.1 kHz stereo 16-bit frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TestMediaSupport.h"
#include "media/Image.h"
#include "project/PaneAVI.h"
#include "project/PaneSound.h"

namespace {
std::string Folder()
{
    static const std::string folder = [] {
        const std::string f = std::filesystem::temp_directory_path() / "frel_clips_bench";
        std::filesystem::create_directories(f);
        // Set when a path is first asked for, so a lookup of the user's data folder after that
        // lands in the bench folder and not in the real one.
        setenv("XDG_DATA_HOME", f.c_str(), 1);
        return f;
    }();
    return folder;
}

const std::string& Movie()
{
    // The initialiser of a static runs once, so the movie is encoded on the first call and later
    // calls only return its path.
    static const std::string path = [] {
        TestMediaSpec spec;
        spec.container = "mp4";
        spec.video = AV_CODEC_ID_H264;
        spec.width = 720;
        spec.height = 576;
        spec.frames = 250;
        spec.bframes = 2;
        const std::string p = Folder() + "/movie.mp4";
        WriteTestMedia(p, spec);
        return p;
    }();
    return path;
}

const std::string& Sound()
{
    static const std::string path = [] {
        TestMediaSpec spec;
        spec.container = "mp3";
        spec.audio = AV_CODEC_ID_MP3;
        spec.sampleRate = 48000;
        spec.channels = 2;
        // One minute of sound, which makes 1500 frames at 25 frames a second.
        spec.samples = 48000 * 60;
        const std::string p = Folder() + "/sound.mp3";
        WriteTestMedia(p, spec);
        return p;
    }();
    return path;
}

void MovieFramesReadingOn(benchmark::State& state)
{
    CPaneAVI clip(Movie(), 25000, 0);
    clip.SetPosition(CPoint(0, 0));
    clip.SetVisible(TRUE);
    CImage out(CSize(720, 576));
    clip.BeginPlayback();
    int t = 0;
    for (auto _ : state) {
        clip.GetFrame(double(t), &out, FALSE);
        benchmark::DoNotOptimize(out.GetBits()[0]);
        // Past the last frame the position jumps back to 0 while playback goes on, so one read in
        // each round is not a read of the following frame.
        t = (t + 1) % clip.GetLength();
    }
    clip.EndPlayback();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MovieFramesReadingOn)->Unit(benchmark::kMillisecond);

void SoundFramesReadingOn(benchmark::State& state)
{
    CPaneSound clip(Sound(), 25000, 0);
    clip.SetPosition(CPoint(0, 0));
    clip.SetVisible(TRUE);
    // 176400 bytes a second are 44100 samples of 4 bytes, two channels of 16 bits. The file holds
    // 48 kHz, so the sound has to be converted in rate as well.
    const WAVEFORMATEX want{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    clip.BeginPlayback();
    int f = 0;
    for (auto _ : state) {
        BYTE* data = nullptr;
        benchmark::DoNotOptimize(clip.GetAudio(f, &data, &want, 25000, nullptr));
        // The block belongs to the caller and is released on each pass. The pointer starts null,
        // so the delete does no harm if no block was given.
        delete[] data;
        if (++f == clip.GetLength()) {
            f = 0;
            // Playback is ended and begun again before frame 0 is read. This falls inside the
            // timed loop, once for each run through the clip.
            clip.EndPlayback();
            clip.BeginPlayback();
        }
    }
    clip.EndPlayback();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SoundFramesReadingOn)->Unit(benchmark::kMicrosecond);
}
