#include <gtest/gtest.h>

#include "platform/framework/View.h"
#include "project/FrelDoc.h"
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
IMPLEMENT_DYNAMIC(CHintView, CView)
IMPLEMENT_DYNAMIC(CBinView, CHintView)
IMPLEMENT_DYNAMIC(CStripsView, CHintView)
IMPLEMENT_DYNAMIC(CVideoView, CStripsView)
IMPLEMENT_DYNAMIC(CSoundView, CStripsView)

struct Windows : testing::Test {
    Windows() : scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr})
    {
        frame.m_viewClasses[int(ProjectView::ClipBin)] = RUNTIME_CLASS(CBinView);
        frame.m_viewClasses[int(ProjectView::VideoStrips)] = RUNTIME_CLASS(CVideoView);
        frame.m_viewClasses[int(ProjectView::SoundStrips)] = RUNTIME_CLASS(CSoundView);
        // The windows attach their views when they are made, as the templates do.
        frame.m_onCreateProjectFrame = [this](CFrelDoc* d) { d->AddView(&bin); };
        frame.m_onCreateConstructionFrame = [this](CFrelDoc* d) {
            d->AddView(&video);
            d->AddView(&sound);
        };
        doc.AddView(&other);
    }
    CScriptedMainFrameServices frame;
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
    frame.m_onCreateProjectFrame = nullptr;
    doc.EnsureProjectFrame();
    EXPECT_EQ(frame.m_nProjectFrames, 1);
    EXPECT_TRUE(frame.m_rebuilt.empty());
    EXPECT_EQ(other.hints, std::vector<int>{kHintOpened});
    EXPECT_EQ(doc.GetStripsView(TRUE), nullptr);
}
}
