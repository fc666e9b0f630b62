// The 825-frame timeline written by MakeMovie, and beside it, alternating in the same
// run, the ffmpeg command line doing the same work from the same movie files: clip A
// (frames 0-374) on Va, clip B (500 frames) on Vb from 325, a 50-frame dissolve on Tr,
// each clip's sound on its own strip; Motion JPEG at quantiser 3, PCM 44.1 kHz stereo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "media/Image.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/PaneAVI.h"
#include "project/PaneSound.h"
#include "project/PaneTransition.h"
#include "transitions/TransitionToolList.h"
#include "transitions/builtin/Tr_Crossfade.h"

namespace fs = std::filesystem;

namespace {
constexpr int kWidth = 720, kHeight = 576, kRate = 25000;
// A ends at frame 375 and B starts at 325, so they overlap by 50 frames, just the length of the
// dissolve. Change these values together, and the xfade numbers in the ffmpeg command with them.
constexpr int kFramesA = 375, kFramesB = 500, kStartB = 325, kDissolve = 50, kTotal = kStartB + kFramesB;

// A movie with sound made by the command line: a moving test picture in Motion JPEG and
// a tone in 16-bit PCM, 44.1 kHz stereo.
bool WriteMovie(const std::string& path, int frames, int tone)
{
    // Frames become seconds at 25 a second: 375 give 15.000000 and 500 give 20.000000.
    const std::string seconds = std::to_string(frames / 25.0);
    const std::string command = "ffmpeg -y -v error -f lavfi -i testsrc2=size=720x576:rate=25:duration=" + seconds +
                                " -f lavfi -i sine=frequency=" + std::to_string(tone) +
                                ":sample_rate=44100:duration=" + seconds +
                                " -ac 2 -c:v mjpeg -q:v 2 -pix_fmt yuvj420p -c:a pcm_s16le " + path;
    return std::system(command.c_str()) == 0;
}

struct Sources {
    Sources()
    {
        std::string pattern = (fs::temp_directory_path() / "freloutputXXXXXX").string();
        // mkdtemp writes the unique name over the six X characters in place, so afterwards pattern
        // holds the name of the real folder.
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern + "/";
        // The second movie is tried only when the first was made. The constructor does not stop on
        // a failure, so a user of this object has to look at made before using the files.
        made = WriteMovie(folder + "a.avi", kFramesA, 440) && WriteMovie(folder + "b.avi", kFramesB, 660);
        tools.Add(std::make_unique<CTr_Crossfade>());
        SetTransitionToolList(&tools);
        SetPrompter(&prompter);
    }
    // The installed pointers lead to members of this object, so they are cleared before the
    // members go. The benchmark declares its Sources before the document, which is therefore
    // destroyed first.
    ~Sources()
    {
        SetPrompter(nullptr);
        SetTransitionToolList(nullptr);
        fs::remove_all(folder);
    }
    std::string folder;
    bool made = false;
    CTransitionToolList tools;
    CScriptedPrompter prompter;
};

// A clip shown at its frame on its strip.
template <class Clip>
Clip* Placed(Clip* clip, int frame, int strip)
{
    // The point holds the first frame as x and the strip as y. The clip is returned so that it can
    // be made, placed and added in one expression.
    clip->SetPosition(CPoint(frame, strip));
    clip->SetVisible(TRUE);
    return clip;
}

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

    // Video strips are 0 for Va, 1 for the transition and 2 for Vb; sound strips are numbered
    // separately from 0.
    doc.AddVideoClip(Placed(new CPaneAVI(s.folder + "a.avi", kRate, 0), 0, 0));
    doc.AddVideoClip(Placed(new CPaneAVI(s.folder + "b.avi", kRate, 0), kStartB, 2));
    CTransition transition;
    // The transition refers to its tool by name. The crossfade is the one tool in the list, so
    // index 0 finds it.
    transition.m_params.m_strToolName = s.tools.GetTransitionTool(0)->m_strName;
    auto* tr = new CPaneTransition(transition, kRate);
    tr->SetLength(kDissolve);
    doc.AddVideoClip(Placed(tr, kStartB, 1));
    doc.AddSoundClip(Placed(new CPaneSound(s.folder + "a.avi", kRate, 0), 0, 0));
    doc.AddSoundClip(Placed(new CPaneSound(s.folder + "b.avi", kRate, 0), kStartB, 1));
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Median(std::vector<double> v)
{
    // The vector is a copy, so sorting leaves the caller's order alone. Three times give the
    // middle one at index 1; an even count gives the upper of the two middle values, and an empty
    // list gives 0.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void TimelineMovieBesideFfmpeg(benchmark::State& state)
{
    Sources sources;
    if (!sources.made) {
        state.SkipWithError("the sources could not be made (is ffmpeg installed?)");
        return;
    }
    CFrelDoc doc{0};
    BuildTimeline(doc, sources);
    // Checked before timing starts, because a timeline of another length would not be the same
    // work as the ffmpeg command.
    if (doc.GetVideoEnd() != kTotal) {
        state.SkipWithError("the timeline is not 825 frames long");
        return;
    }
    const std::string ours = sources.folder + "ours.avi", theirs = sources.folder + "ffmpeg.avi";
    // The offset of 13 s is frame 325 and the duration of 2 s is the 50-frame dissolve. The result
    // lasts 15 + 20 - 2 = 33 s, which is 825 frames, as long as the timeline.
    const std::string command =
        "ffmpeg -y -v error -i " + sources.folder + "a.avi -i " + sources.folder +
        "b.avi -filter_complex \"[0:v][1:v]xfade=transition=fade:duration=2:offset=13,format=yuvj420p[v];"
        "[0:a][1:a]acrossfade=d=2[a]\" -map \"[v]\" -map \"[a]\" -c:v mjpeg -q:v 3 -c:a pcm_s16le " + theirs;
    std::vector<double> oursTimes, theirTimes;
    for (auto _ : state) {
        // Both programs run in every pass, so a slow spell of the machine tends to touch both. The
        // benchmark's own time is their sum; the separate times are in the counters.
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
    // Above 1 means that MakeMovie took longer. The file sizes below come from the last pass,
    // since each pass writes over the same two files.
    state.counters["time_ratio"] = b > 0 ? a / b : 0;
    const double oursSize = double(fs::file_size(ours)), theirSize = double(fs::file_size(theirs));
    state.counters["make_movie_MB"] = oursSize / 1e6;
    state.counters["ffmpeg_MB"] = theirSize / 1e6;
    state.counters["size_ratio"] = oursSize / theirSize;
}
}

BENCHMARK(TimelineMovieBesideFfmpeg)->Unit(benchmark::kSecond)->Iterations(3);
