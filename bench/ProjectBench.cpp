// A large project opened, saved and snapshotted; one PAL frame of a dissolve between
// Va and Vb under two filtered, chroma-keyed superimposed clips.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <QImage>

#include "effects/filters/FilterCatalogue.h"
#include "media/Image.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PanePict.h"
#include "project/PaneTransition.h"
#include "transitions/TransitionToolList.h"
#include "transitions/builtin/Tr_Crossfade.h"

namespace {
constexpr int kWidth = 720, kHeight = 576;

// A folder of its own under the temporary folder, removed at the end.
struct BenchFolder {
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frelbenchXXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern + "/";
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// 2,000 picture clips over 20 small files, each with a filter and a chroma key;
// every tenth pair grouped.
void FillLargeProject(CFrelDoc& doc, const std::string& folder)
{
    // Each picture gets its own colour; number 3, for example, is filled with red 30, green 100,
    // blue 185.
    for (int i = 0; i < 20; ++i) {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(qRgb(10 * i, 100, 200 - 5 * i));
        image.save(QString::fromStdString(folder + "pic" + std::to_string(i) + ".png"));
    }
    CPane* previous = nullptr;
    for (int i = 0; i < 2000; ++i) {
        auto* clip = new CPanePict(folder + "pic" + std::to_string(i % 20) + ".png", 25000, 0);
        clip->m_marks[1] = 25;
        // Four clips in a row share a start, and starts are 25 frames apart, the length of a clip.
        // Clip 5 starts at 25 on strip 2; the last clips start at 25 * 499 = 12475.
        clip->SetPosition(CPoint(25 * (i / 4), (i % 4 == 1) ? 2 : (i % 4 == 0 ? 0 : 3)));
        clip->SetVisible(TRUE);
        clip->m_filters.push_back(std::make_unique<CFilter>(i % 7));
        clip->m_key.m_Params.m_nKind = kKeyChroma;
        doc.AddVideoClip(clip);
        // Clip 1 is grouped with 0, clip 11 with 10 and so on, 200 groups in all. previous is null
        // only for clip 0, which does not reach this branch.
        if (i % 10 == 1) {
            auto* group = new CGroupper;
            group->Add(previous);
            group->Add(clip);
        }
        previous = clip;
    }
}

// Members are destroyed in reverse order, so the document goes before the folder that holds its
// pictures, and before the catalogue. The catalogue is installed before the filters are made and
// uninstalled in the destructor body, while all members still exist.
struct LargeProject {
    LargeProject()
    {
        SetFilterCatalogue(&catalogue);
        FillLargeProject(doc, folder.path);
        file = folder.path + "large.frp";
        // Saved during set-up, outside the timed loops, so that OpenLargeProject finds a file to
        // read.
        if (!doc.OnSaveDocument(file.c_str())) std::abort();
    }
    ~LargeProject() { SetFilterCatalogue(nullptr); }
    CScriptedPrompter prompter;
    CFilterCatalogue catalogue;
    CImage keep{CSize(1, 1)};
    BenchFolder folder;
    CFrelDoc doc{0};
    std::string file;
};

void OpenLargeProject(benchmark::State& state)
{
    LargeProject project;
    // One document serves all passes, so from the second pass on it already holds a loaded project
    // when the file is opened again.
    CFrelDoc opened{0};
    for (auto _ : state)
        if (!opened.OnOpenDocument(project.file.c_str())) state.SkipWithError("open failed");
    state.counters["clips"] = opened.GetClipCount();
}

void SaveLargeProject(benchmark::State& state)
{
    LargeProject project;
    for (auto _ : state)
        if (!project.doc.OnSaveDocument(project.file.c_str())) state.SkipWithError("save failed");
}

void SnapshotLargeProject(benchmark::State& state)
{
    LargeProject project;
    // Nothing is edited between passes, so each one takes a snapshot of the same project.
    for (auto _ : state) project.doc.GetUndoManager().SaveState(&project.doc);
}

// A picture clip whose frames come from memory.
class CMemoryClip : public CPaneVideo {
public:
    // Only a reference to the picture is kept, so the picture must outlive the clip. In the
    // benchmark below the pictures are declared before the document that holds the clips.
    CMemoryClip(const CImage& picture, int start, int strip) : m_picture(picture)
    {
        m_marks[1] = 1000;
        SetPosition(CPoint(start, strip));
        SetVisible(TRUE);
    }
    void GetFrame(double t, CImage* out, BOOL effects) override
    {
        // The copy takes its size from the output image, which must therefore have the size of the
        // picture. The time does not change the picture; it only selects the frame at which the
        // effects are worked out.
        std::memcpy(out->GetBits(), m_picture.GetBits(), size_t(out->GetStride()) * size_t(out->GetHeight()));
        if (effects) ApplyEffects(int(t), out);
    }
    const CImage& m_picture;
};

void FillCard(CImage& image, int seed, bool screen)
{
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = image.GetRow(y);
        for (int x = 0; x < kWidth; ++x, p += 3) {
            // With screen set, every second patch of 90x72 pixels takes the key colour, like a
            // chequerboard. The seed shifts the other pixels, so cards with different seeds
            // differ; sums above 255 wrap round.
            const bool key = screen && (x / 90 + y / 72) % 2 == 0;
            p[0] = key ? 10 : BYTE(x / 3 + seed);
            p[1] = key ? 220 : BYTE(y / 3 + seed);
            p[2] = key ? 20 : BYTE((x + y) / 6 + seed);
        }
    }
}

void DissolveWithTwoKeyedOverlays(benchmark::State& state)
{
    CFilterCatalogue catalogue;
    SetFilterCatalogue(&catalogue);
    CTransitionToolList tools;
    tools.Add(std::make_unique<CTr_Crossfade>());
    SetTransitionToolList(&tools);
    CImage pictureA(CSize(kWidth, kHeight)), pictureB(CSize(kWidth, kHeight));
    CImage over1(CSize(kWidth, kHeight)), over2(CSize(kWidth, kHeight));
    FillCard(pictureA, 0, false);
    FillCard(pictureB, 60, false);
    FillCard(over1, 30, true);
    FillCard(over2, 90, true);

    CFrelDoc doc{0};
    doc.m_nFrameWidth = kWidth;
    doc.m_nFrameHeight = kHeight;
    // Strips 0, 1 and 2 hold A, the transition and B, and the two overlays follow on 3 and 4. A
    // runs to frame 999, B starts at 500, and the dissolve takes 500 to 899.
    doc.m_nOverlayStrips = 2;
    doc.AddVideoClip(new CMemoryClip(pictureA, 0, 0));
    doc.AddVideoClip(new CMemoryClip(pictureB, 500, 2));
    CTransition transition;
    transition.m_params.m_strToolName = tools.GetTransitionTool(0)->m_strName;
    auto* tr = new CPaneTransition(transition, 15000);
    tr->SetLength(400);
    tr->SetPosition(CPoint(500, 1));
    tr->SetVisible(TRUE);
    doc.AddVideoClip(tr);
    for (auto [picture, strip] : {std::pair{&over1, 3}, std::pair{&over2, 4}}) {
        auto* clip = new CMemoryClip(*picture, 0, strip);
        clip->m_key.m_Params.m_nKind = kKeyChroma;
        clip->m_key.m_Params.m_crKey = RGB(20, 220, 10);
        auto hue = std::make_unique<CFilter>(3);
        hue->m_values.m_params[0]->m_nEnd = hue->m_values.m_params[0]->m_nMax;
        clip->m_filters.push_back(std::move(hue));
        doc.AddVideoClip(clip);
    }

    CImage out(CSize(kWidth, kHeight));
    // Half-way through, a pixel no overlay covers lies between its A and B values.
    doc.RenderFrame(700, &out, FALSE);
    // This is the blue byte of pixel 100 in the buffer's row 80. It is x / 3 plus the seed, so 33
    // in A and 93 in B, and an even mix is about 63. A result equal to either end means that no
    // mixing took place.
    const int probe = 3 * 100 + out.GetStride() * 80;
    if (out.GetBits()[probe] == pictureA.GetBits()[probe] || out.GetBits()[probe] == pictureB.GetBits()[probe])
        state.SkipWithError("the dissolve did not render");
    int frame = 500;
    for (auto _ : state) {
        doc.RenderFrame(frame, &out, FALSE);
        benchmark::DoNotOptimize(out.GetBits());
        // The frame stays within the dissolve, 500 to 899: 895 is followed by 502. As 7 and 400
        // have no common factor, all 400 frames come up before one repeats.
        frame = 500 + (frame - 500 + 7) % 400;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Both objects are locals of this function, so the global pointers are cleared before it
    // returns.
    SetTransitionToolList(nullptr);
    SetFilterCatalogue(nullptr);
}
}

BENCHMARK(OpenLargeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLargeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotLargeProject)->Unit(benchmark::kMillisecond);
BENCHMARK(DissolveWithTwoKeyedOverlays)->Unit(benchmark::kMillisecond);
