/*
 * Drives the editing commands of a video clip with scripted dialogs and checks what is left after
 * OK and after Cancel. Each dialog is a callback set on the fixture's environment; the command
 * calls it with a request that points at the data being edited, and the callback changes that data
 * and returns the answer. Filters are edited on copies, while the key is edited in place and put
 * back on Cancel. A path is made first if the clip has none, and a cancelled edit leaves the clip
 * as it was before.
 */
#include <gtest/gtest.h>

#include "media/Image.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/PaneVideo.h"
#include "project/video/VideoClipsSupport.h"

namespace {
// A picture clip whose source has a size of its own.
class CSizedClip : public CPaneVideo {
public:
    // Lets a test choose the source size that a new path is fitted to.
    CSize GetFrameSize() const override { return m_source; }
    CSize m_source{0, 0};
};

struct Edit : testing::Test {
    Edit()
    {
        clip.m_marks[1] = 20;
        clip.m_filters.push_back(std::make_unique<CFilter>(4));
    }
    // Declared first, so the environment is built before the document and the clip and destroyed
    // after them.
    ClipEnvironment env;
    CFrelDoc doc{1};
    CSizedClip clip;
};

TEST_F(Edit, FiltersAreEditedOnCopiesThatTheClipTakesOnlyOnOk)
{
    // Kept only to compare addresses; it must not be dereferenced after the OK, which replaces the
    // filter objects.
    CFilter* const original = clip.m_filters[0].get();
    // Cancel comes first, so the final count of two also shows that the filter pushed in the
    // cancelled round was dropped; otherwise there would be three.
    for (BOOL ok : {FALSE, TRUE}) {
        env.dialogs.filters = [&](CustomizeFiltersRequest& r) {
            EXPECT_EQ(r.clip, &clip);
            EXPECT_EQ(r.catalogue, &env.catalogue);
            EXPECT_NE((*r.filters)[0].get(), clip.m_filters[0].get());
            (*r.filters)[0]->m_values.m_params[0]->m_nEnd = 9;
            r.filters->push_back(std::make_unique<CFilter>(0));
            return ok;
        };
        EXPECT_EQ(clip.EditFilters(&doc), ok);
    }
    ASSERT_EQ(clip.m_filters.size(), 2u);
    EXPECT_EQ(clip.m_filters[0]->m_values.m_params[0]->m_nEnd, 9);
    EXPECT_EQ(clip.m_filters[1]->m_nIndex, 0);
    EXPECT_NE(clip.m_filters[0].get(), original);
}

TEST_F(Edit, CancellingTheFilterDialogKeepsTheFilters)
{
    env.dialogs.filters = [&](CustomizeFiltersRequest& r) {
        r.filters->clear();
        return FALSE;
    };
    EXPECT_FALSE(clip.EditFilters(&doc));
    ASSERT_EQ(clip.m_filters.size(), 1u);
    EXPECT_EQ(clip.m_filters[0]->m_values.m_params[0]->m_nEnd, 2);
}

TEST_F(Edit, ANewPathIsFittedToTheFrameAndGoesAgainOnCancel)
{
    clip.m_source = CSize(640, 240);
    CPath fitted;
    const CRect frame(0, 0, 320, 240), source(0, 0, 640, 240);
    // The expected nodes come from the same fitting of a 640x240 source into a 320x240 frame.
    fitted.FitToFrame(&frame, &source);

    PathSettingsRequest shown;
    env.dialogs.pathSettings = [&](PathSettingsRequest& r) {
        // The request is copied because it is checked after the dialog has returned. Its path
        // pointer is not used then, as Cancel removes that path.
        shown = r;
        EXPECT_EQ(r.path, clip.m_pPath.get());
        for (size_t i = 0; i < fitted.m_Nodes.size(); ++i) EXPECT_EQ(*r.path->m_Nodes[i], *fitted.m_Nodes[i]) << i;
        return FALSE;
    };
    EXPECT_FALSE(clip.EditPath(&doc));
    EXPECT_FALSE(clip.m_pPath);
    EXPECT_EQ(shown.frame, frame);
    EXPECT_EQ(shown.doc, &doc);
    EXPECT_EQ(env.dialogs.calls, 1);  // no question for a clip without a path

    // The cancelled path is gone, so this call makes another. The smooth choice travels in the
    // request, not in the path, and has to be carried over on OK.
    env.dialogs.pathSettings = [](PathSettingsRequest& r) {
        r.smooth = FALSE;
        return TRUE;
    };
    EXPECT_TRUE(clip.EditPath(&doc));
    ASSERT_TRUE(clip.m_pPath);
    EXPECT_FALSE(clip.m_pPath->m_bSmooth);
}

TEST_F(Edit, AnExistingPathIsKeptDeletedOrRestoredByTheAnswers)
{
    struct Case {
        int answer;
        BOOL settingsOk;
        BOOL result;
        bool hasPath;
        LONG angle;  // of the first node afterwards
    } cases[] = {
        {kPathCancel, TRUE, FALSE, true, 0},
        {kPathDelete, TRUE, TRUE, false, 0},
        {kPathEdit, FALSE, FALSE, true, 0},
        {kPathEdit, TRUE, TRUE, true, 45},
    };
    for (const Case& c : cases) {
        clip.m_pPath = std::make_unique<CPath>();
        env.dialogs.pathQuestion = [&] { return c.answer; };
        env.dialogs.pathSettings = [&](PathSettingsRequest& r) {
            // Changes a value and removes a node, so that putting the path back has to restore
            // both.
            r.path->m_Nodes[0]->m_nAngle = 45;
            r.path->m_Nodes.pop_back();
            return c.settingsOk;
        };
        EXPECT_EQ(clip.EditPath(&doc), c.result) << c.answer;
        ASSERT_EQ(bool(clip.m_pPath), c.hasPath) << c.answer;
        if (!c.hasPath) continue;
        EXPECT_EQ(clip.m_pPath->m_Nodes[0]->m_nAngle, c.angle) << c.answer;
        // An angle other than 0 marks the row whose edit is kept, with one node left; a restored
        // path has its two again.
        EXPECT_EQ(clip.m_pPath->m_Nodes.size(), c.angle ? 1u : 2u) << c.answer;
    }
}

TEST_F(Edit, TheKeyIsEditedLiveAndPutBackOnCancel)
{
    for (BOOL ok : {FALSE, TRUE}) {
        env.dialogs.transparency = [&](TransparencyOptionsRequest& r) {
            // The request points at the clip's own parameters, so changes take effect while the
            // dialog is open. On Cancel both the kind and the added opacity point must go.
            EXPECT_EQ(r.params, &clip.m_key.m_Params);
            EXPECT_EQ(r.preview, CRect(0, 0, 320, 200));
            r.params->m_nKind = kKeyBlueScreen;
            r.params->m_Opacity.Add(CPoint(20000, 5));
            return ok;
        };
        EXPECT_EQ(clip.EditTransparency(&doc), ok);
        EXPECT_EQ(clip.m_key.m_Params.m_nKind, ok ? kKeyBlueScreen : kKeyNone);
        EXPECT_EQ(clip.m_key.m_Params.m_Opacity.GetCount(), ok ? 3 : 2);
    }
}

TEST_F(Edit, TrimmingIsNotOfferedByTheBase)
{
    // Nothing hands the prompter to the clip, so it has to exist before Trim is called to catch
    // the message.
    CScriptedPrompter prompter;
    EXPECT_TRUE(clip.Trim(&doc));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "Implement later");
}
}  // namespace
