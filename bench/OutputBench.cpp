// The 825-frame timeline written by MakeMovie, and beside it, alternating in the same
// run, the ffmpeg command line doing the same work from the same sources: clip A
// (frames 0-374) on Va, clip B (500 frames) on Vb from 325, a 50-frame dissolve on Tr,
// each clip's sound on its own strip; Motion JPEG at quantiser 3, PCM 44.1 kHz stereo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>

#include "media/Image.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/PaneSeq.h"
#include "project/PaneSound.h"
#include "project/PaneTransition.h"
#include "transitions/TransitionToolList.h"
#include "transitions/builtin/Tr_Crossfade.h"

namespace fs = std::filesystem;

namespace {
constexpr int kWidth = 720, kHeight = 576, kRate = 25000;
constexpr int kFramesA = 375, kFramesB = 500, kStartB = 325, kDissolve = 50, kTotal = kStartB + kFramesB;

void WriteWav(const std::string& path, int frames, double tone)
{
    const uint32_t rate = 44100, samples = uint32_t(int64_t(frames) * rate / 25);
    const uint32_t bytes = samples * 4;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
    out.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) {
        const int16_t v = int16_t(8000 * std::sin(2 * M_PI * tone * i / rate));
        u16(uint16_t(v)), u16(uint16_t(v));
    }
}

void WritePictures(const std::string& folder, char prefix, int frames)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                row[x] = qRgb((x + 3 * f) & 255, (y + (prefix == 'a' ? 0 : 128)) & 255, (x + y + f) & 255);
        }
        char name[32];
        std::snprintf(name, sizeof name, "%c%03d.jpg", prefix, f);
        image.save(QString::fromStdString(folder + name), "JPG", 95);
    }
}

struct Sources {
    Sources()
    {
        std::string pattern = (fs::temp_directory_path() / "freloutputXXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern + "/";
        WritePictures(folder, 'a', kFramesA);
        WritePictures(folder, 'b', kFramesB);
        WriteWav(folder + "a.wav", kFramesA, 440.0);
        WriteWav(folder + "b.wav", kFramesB, 660.0);
        tools.Add(std::make_unique<CTr_Crossfade>());
        SetTransitionToolList(&tools);
        SetPrompter(&prompter);
    }
    ~Sources()
    {
        SetPrompter(nullptr);
        SetTransitionToolList(nullptr);
        fs::remove_all(folder);
    }
    std::string folder;
    CTransitionToolList tools;
    CScriptedPrompter prompter;
};

void BuildTimeline(CFrelDoc& doc, const Sources& s)
{
    doc.m_nFrameWidth = kWidth;
    doc.m_nFrameHeight = kHeight;
    doc.SetFrameRate(kRate);
    doc.m_nBitsPerPixel = 24;
    doc.m_movieCompression.SetName("Motion JPEG");
    doc.m_movieCompression.dwQuality = 7500;
    doc.m_soundCompression.SetName("PCM");
    doc.m_soundCompression.fccType = 1;
    doc.m_bSoundOn = TRUE;
    const WAVEFORMATEX stereo{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    std::memcpy(doc.m_soundFormat.data(), &stereo, sizeof stereo);

    auto* a = new CPaneSeq(s.folder + "a000.jpg", kRate, 0);
    a->SetPosition(CPoint(0, 0));
    a->SetVisible(TRUE);
    doc.AddVideoClip(a);
    auto* b = new CPaneSeq(s.folder + "b000.jpg", kRate, 0);
    b->SetPosition(CPoint(kStartB, 2));
    b->SetVisible(TRUE);
    doc.AddVideoClip(b);
    CTransition transition;
    transition.m_params.m_strToolName = s.tools.GetTransitionTool(0)->m_strName;
    auto* tr = new CPaneTransition(transition, kRate);
    tr->SetLength(kDissolve);
    tr->SetPosition(CPoint(kStartB, 1));
    tr->SetVisible(TRUE);
    doc.AddVideoClip(tr);
    auto* sa = new CPaneSound(s.folder + "a.wav", kRate, 0);
    sa->SetPosition(CPoint(0, 0));
    sa->SetVisible(TRUE);
    doc.AddSoundClip(sa);
    auto* sb = new CPaneSound(s.folder + "b.wav", kRate, 0);
    sb->SetPosition(CPoint(kStartB, 1));
    sb->SetVisible(TRUE);
    doc.AddSoundClip(sb);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void TimelineMovieBesideFfmpeg(benchmark::State& state)
{
    Sources sources;
    CFrelDoc doc{0};
    BuildTimeline(doc, sources);
    if (doc.GetVideoEnd() != kTotal) {
        state.SkipWithError("the timeline is not 825 frames long");
        return;
    }
    const std::string ours = sources.folder + "ours.avi", theirs = sources.folder + "ffmpeg.avi";
    const std::string command =
        "ffmpeg -y -v error -framerate 25 -start_number 0 -i " + sources.folder + "a%03d.jpg -i " + sources.folder +
        "a.wav -framerate 25 -start_number 0 -i " + sources.folder + "b%03d.jpg -i " + sources.folder +
        "b.wav -filter_complex \"[0:v][2:v]xfade=transition=fade:duration=2:offset=13,format=yuvj420p[v];"
        "[1:a][3:a]acrossfade=d=2[a]\" -map \"[v]\" -map \"[a]\" -c:v mjpeg -q:v 3 -c:a pcm_s16le " + theirs;
    std::vector<double> oursTimes, theirTimes;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        const MovieResult result = doc.MakeMovie(ours, 0, kTotal, 1.0, FALSE, 0);
        oursTimes.push_back(Seconds(t0));
        if (!result.written || result.frames != kTotal) {
            state.SkipWithError("MakeMovie did not write the movie");
            return;
        }
        t0 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the ffmpeg command line failed (is ffmpeg installed?)");
            return;
        }
        theirTimes.push_back(Seconds(t0));
    }
    const double a = Median(oursTimes), b = Median(theirTimes);
    state.counters["make_movie_s"] = a;
    state.counters["ffmpeg_s"] = b;
    state.counters["time_ratio"] = b > 0 ? a / b : 0;
    const double oursSize = double(fs::file_size(ours)), theirSize = double(fs::file_size(theirs));
    state.counters["make_movie_MB"] = oursSize / 1e6;
    state.counters["ffmpeg_MB"] = theirSize / 1e6;
    state.counters["size_ratio"] = oursSize / theirSize;
}
}

BENCHMARK(TimelineMovieBesideFfmpeg)->Unit(benchmark::kSecond)->Iterations(3);
