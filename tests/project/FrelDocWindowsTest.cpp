/*
 * Drives CFrelDoc's window handling against a scripted frame service and a map of settings. The
 * Windows fixture passes both to CProjectServicesScope; when the document asks for a window, a
 * callback attaches the stub views that later lookups and commands find. The tests call the
 * document directly or route command ids through it, then read the counters, rectangles and sent
 * commands kept in frame and the hints kept by the views. A test that needs rectangles or a client
 * width has to call MakeWindows first.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/framework/View.h"
#include "project/FrelDoc.h"
#include "project/Pane.h"
#include "project/services/ProjectServices.h"

namespace {
// Stand-ins for the interface's views, known to the document only by their classes.
class CHintView : public CView {
    DECLARE_DYNAMIC(CHintView)
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(int(hint)); }
    std::vector<int> hints;
};
class CBinView : public CHintView {
    DECLARE_DYNAMIC(CBinView)
};
class CStripsView : public CHintView {
    DECLARE_DYNAMIC(CStripsView)
};
class CVideoView : public CStripsView {
    DECLARE_DYNAMIC(CVideoView)
};
class CSoundView : public CStripsView {
    DECLARE_DYNAMIC(CSoundView)
};
// The second argument has to repeat the C++ base, because a class lookup climbs this chain:
// CVideoView and CSoundView both lead to CStripsView, so a query for that base can match either.
IMPLEMENT_DYNAMIC(CHintView, CView)
IMPLEMENT_DYNAMIC(CBinView, CHintView)
IMPLEMENT_DYNAMIC(CStripsView, CHintView)
IMPLEMENT_DYNAMIC(CVideoView, CStripsView)
IMPLEMENT_DYNAMIC(CSoundView, CStripsView)

// The settings and templates the window layout reads.
class CLayoutApp : public CApplicationState {
public:
    BOOL HasSingleDocument(const CDocument*) const override { return single; }
    // A key counts as stored only when the map holds "section/key"; otherwise the caller's own
    // default comes back, as in the "nothing stored" case.
    int GetSettingInt(const CString& section, const CString& key, int defaultValue) override
    {
        const auto it = settings.find(std::string(section.c_str()) + "/" + key.c_str());
        return it == settings.end() ? defaultValue : it->second;
    }
    void Store(const char* section, int x, int y, int width, int height, int visible)
    {
        const std::string s = section;
        settings[s + "/X"] = x;
        settings[s + "/Y"] = y;
        settings[s + "/WIDTH"] = width;
        settings[s + "/HEIGHT"] = height;
        settings[s + "/VISIBLE"] = visible;
    }
    BOOL single = TRUE;
    std::map<std::string, int> settings;
};

struct Windows : testing::Test {
    // Members are built in declaration order and destroyed in reverse, so frame and app exist
    // before scope takes their addresses, and doc is destroyed while scope is still in place.
    Windows() : scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &app})
    {
        frame.m_viewClasses[int(ProjectView::ClipBin)] = RUNTIME_CLASS(CBinView);
        frame.m_viewClasses[int(ProjectView::VideoStrips)] = RUNTIME_CLASS(CVideoView);
        frame.m_viewClasses[int(ProjectView::SoundStrips)] = RUNTIME_CLASS(CSoundView);
        // The windows attach their views when they are made, as the templates do.
        frame.m_onCreateProjectFrame = [this](CFrelDoc* d) { d->AddView(&bin); };
        frame.m_onCreateConstructionFrame = [this](CFrelDoc* d) {
            // The lookup by the shared base class returns the first match, so video has to be
            // attached before sound.
            d->AddView(&video);
            d->AddView(&sound);
        };
        // Attached from the start, so it records updates even when no window has attached a view.
        doc.AddView(&other);
    }
    CCmdUI State(UINT id)
    {
        CCmdUI ui(id);
        CCmdRouteChain({&doc}).Update(ui);
        return ui;
    }
    BOOL Run(UINT id) { return CCmdRouteChain({&doc}).Route(id); }
    // Both windows made, the construction window at (0, 0, 800, 600).
    void MakeWindows()
    {
        // Where a test already has its windows, these two calls make no second one. Below, the
        // construction window is reached under &sound, the project window under &bin, and the
        // width of the strips under &video.
        doc.EnsureConstructionFrame();
        doc.EnsureProjectFrame();
        frame.m_frames[&sound].rect = CRect(0, 0, 800, 600);
        frame.m_frames[&bin].rect = CRect(0, 0, 800, 600);
        frame.m_frames[&video].clientWidth = 800;
    }

    CScriptedMainFrameServices frame;
    CLayoutApp app;
    CProjectServicesScope scope;
    CFrelDoc doc{0};
    CHintView other;
    CBinView bin;
    CVideoView video;
    CSoundView sound;
};

TEST_F(Windows, TheProjectWindowIsMadeOnceAndTheBinRebuiltEveryTime)
{
    doc.EnsureProjectFrame();
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    // Finding bin here shows that the rebuild follows the making of the window, since only the
    // creation callback attaches that view.
    EXPECT_EQ(frame.m_rebuilt, std::vector<CView*>{&bin});
    EXPECT_EQ(other.hints, std::vector<int>{kHintOpened});
    EXPECT_EQ(bin.hints, std::vector<int>{kHintOpened});
    EXPECT_EQ(frame.m_nNavigatorRefreshes, 1);
    EXPECT_TRUE(frame.m_bLastNavigatorNow);

    doc.EnsureProjectFrame();
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    EXPECT_EQ(frame.m_rebuilt.size(), 2u);
    EXPECT_EQ(bin.hints.size(), 2u);
    EXPECT_EQ(frame.m_nConstructionFrames, 0);
}

TEST_F(Windows, TheConstructionWindowIsMadeOnceAndItsViewsFoundBySide)
{
    EXPECT_EQ(doc.GetStripsView(TRUE), nullptr);
    EXPECT_EQ(doc.GetStripsView(FALSE), nullptr);
    doc.EnsureConstructionFrame();
    doc.EnsureConstructionFrame();
    EXPECT_EQ(frame.m_nConstructionFrames, 1);
    EXPECT_EQ(doc.GetStripsView(TRUE), &video);
    EXPECT_EQ(doc.GetStripsView(FALSE), &sound);
    // A base class finds the first view derived from it.
    EXPECT_EQ(doc.FindView(RUNTIME_CLASS(CStripsView)), &video);
    EXPECT_EQ(doc.FindView(RUNTIME_CLASS(CBinView)), nullptr);
    EXPECT_EQ(doc.FindView(nullptr), nullptr);
    EXPECT_EQ(frame.m_nProjectFrames, 0);
}

TEST_F(Windows, WithoutWindowsNothingIsFoundAndNothingRebuilt)
{
    for (auto& cls : frame.m_viewClasses) cls = nullptr;
    // Without the callback no bin view is attached: the window is still counted and other still
    // gets its hint, but there is nothing to rebuild.
    frame.m_onCreateProjectFrame = nullptr;
    doc.EnsureProjectFrame();
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    EXPECT_TRUE(frame.m_rebuilt.empty());
    EXPECT_EQ(other.hints, std::vector<int>{kHintOpened});
    EXPECT_EQ(doc.GetStripsView(TRUE), nullptr);
}
TEST_F(Windows, StoredPlacementsAreUsedOnlyWhenUsableOnAOneDocumentTemplate)
{
    struct Case {
        const char* name;
        BOOL single;
        std::optional<CRect> construction, project;  // stored X, Y, right, bottom
        CRect expectedConstruction, expectedProject;
    };
    // One unusable placement sends both windows to these defaults: a project width of 0 or a
    // construction X of 5000 is enough, although the other window's stored values could be used.
    const CRect defaultConstruction(200, 0, 800, 600), defaultProject(0, 0, 200, 600);
    // X 100 with width 4000 is cut to 1024 pixels and moved to 0. A 400 x 300 window stored at
    // (1024, 768) keeps its size and moves back to (624, 468), so that it ends in the corner.
    const Case cases[] = {
        {"stored", TRUE, CRect(300, 0, 1000, 500), CRect(-20, 10, 260, 510), {300, 0, 1000, 500}, {0, 10, 300, 510}},
        {"cut to the screen", TRUE, CRect(100, 0, 4100, 500), CRect(0, 0, 200, 500), {0, 0, 1024, 500}, {0, 0, 200, 500}},
        {"at the far corner", TRUE, CRect(1024, 768, 1424, 1068), CRect(0, 0, 200, 500), {624, 468, 1024, 768},
         {0, 0, 200, 500}},
        {"corner beyond the right edge", TRUE, CRect(5000, 0, 5400, 500), CRect(0, 0, 200, 500), defaultConstruction,
         defaultProject},
        {"zero width", TRUE, CRect(300, 0, 1000, 500), CRect(0, 0, 0, 500), defaultConstruction, defaultProject},
        {"another document open", FALSE, CRect(300, 0, 1000, 500), CRect(0, 0, 200, 500), defaultConstruction,
         defaultProject},
        {"nothing stored", TRUE, std::nullopt, std::nullopt, defaultConstruction, defaultProject},
    };
    MakeWindows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.settings.clear();
        app.single = c.single;
        if (c.construction) {
            const CRect& r = *c.construction;
            // The settings hold a width and a height, so (300, 0, 1000, 500) is stored as 300, 0,
            // 700, 500.
            app.Store("CONSTRUCTION", r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
        }
        if (c.project) {
            const CRect& r = *c.project;
            app.Store("PROJECT", r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
        }
        // Each case starts from the same construction rectangle, not from the one the previous
        // case left.
        frame.m_frames[&sound].rect = CRect(0, 0, 800, 600);
        doc.RestoreWindowLayout();
        EXPECT_EQ(frame.m_frames[&sound].rect, c.expectedConstruction);
        EXPECT_EQ(frame.m_frames[&bin].rect, c.expectedProject);
    }
    // A window stored hidden comes back hidden; Refresh scroll lays out again and nudges.
    app.Store("CONSTRUCTION", 300, 0, 700, 500, 1);
    app.Store("PROJECT", 0, 0, 300, 500, 0);
    EXPECT_TRUE(Run(32915));
    EXPECT_FALSE(frame.m_frames[&bin].visible);
    EXPECT_TRUE(frame.m_frames[&sound].visible);
    // The direct RestoreWindowLayout calls above add no nudge; the one counted comes from the
    // command.
    EXPECT_EQ(frame.m_nNudges, 1);
}

TEST_F(Windows, TheWindowCommandsShowHideAndMakeTheWindows)
{
    EXPECT_EQ(State(32829).m_nCheck, 0);
    EXPECT_TRUE(Run(32829));  // no project window yet: it is made
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    EXPECT_TRUE(Run(32780));
    EXPECT_EQ(frame.m_nConstructionFrames, 1);
    MakeWindows();
    EXPECT_EQ(State(32829).m_nCheck, 1);
    EXPECT_EQ(State(32780).m_nCheck, 1);
    // Once the window exists the command toggles it: this run hides it, the next shows it again,
    // and the count of windows made stays at 1.
    EXPECT_TRUE(Run(32829));
    EXPECT_FALSE(frame.m_frames[&bin].visible);
    EXPECT_EQ(State(32829).m_nCheck, 0);
    EXPECT_TRUE(State(32829).m_bEnabled);
    EXPECT_TRUE(Run(32829));
    EXPECT_TRUE(frame.m_frames[&bin].visible);
    EXPECT_TRUE(Run(32780));
    EXPECT_FALSE(frame.m_frames[&sound].visible);
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    EXPECT_EQ(frame.m_nConstructionFrames, 1);

    // Preview selected opens the preview window first when there is none.
    EXPECT_TRUE(Run(32857));
    frame.m_bHasPreview = TRUE;
    EXPECT_TRUE(Run(32857));
    // The first run sends 32830 and then 32855; the second, with a preview present, sends 32855
    // alone, which makes three entries.
    EXPECT_EQ(frame.m_sent, (std::vector<std::pair<UINT, BOOL>>{{32830, FALSE}, {32855, TRUE}, {32855, TRUE}}));
}

TEST_F(Windows, NavigateFitsTheProjectIntoTheStripsViewAndGoToRestoresTheScale)
{
    auto* clip = new CPane;
    clip->m_marks[0] = 0;
    clip->m_marks[1] = 1000;
    clip->SetPosition(CPoint(0, 0));
    clip->SetVisible(TRUE);
    doc.AddVideoClip(clip);
    doc.SetScrollPos(300);
    // The undo count is still 0 after this call, so the 1 checked further down comes from the fit.
    doc.RecordChange();
    // Without a strips view there is no width to fit.
    EXPECT_TRUE(Run(32816));
    EXPECT_EQ(doc.GetFramesPerCell(), 1);
    EXPECT_EQ(doc.GetScrollPos(), 300);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 0);

    MakeWindows();
    // 1000 cells of 80 pixels in an 800-pixel view: (80000 + 800) / 800.
    EXPECT_TRUE(Run(32816));
    EXPECT_EQ(doc.GetFramesPerCell(), 101);
    EXPECT_EQ(doc.GetScrollPos(), 0);
    EXPECT_EQ(doc.GetUndoManager().GetUndoCount(), 1);
    doc.SelectClip(clip, TRUE);
    EXPECT_TRUE(Run(32875));  // Go to Selected
    EXPECT_EQ(doc.GetFramesPerCell(), 1);
    EXPECT_EQ(doc.GetScrollPos(), 0);
}
}
