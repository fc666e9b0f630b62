/*
 * Checks what is read back from a drag's data object: a project, a transition tool index or a list
 * of file names, and which cursor a drag shows over a window. The fixture opens one project under
 * scripted main frame services. The payload tests then hang a source object or raw bytes on a
 * CDataObject and ask the matching function for its value. A source stands for a drag inside the
 * program, while External plays another program that can offer nothing but bytes under a format.
 */
#include <gtest/gtest.h>

#include "platform/framework/DataObject.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/UriList.h"
#include "project/ClipDropSource.h"
#include "project/ClipPayloads.h"
#include "project/FrelDoc.h"
#include "project/ProjectItemSource.h"
#include "project/TestClipsSupport.h"
#include "project/TransitionSource.h"
#include "project/services/ProjectServices.h"
#include "transitions/TransitionTool.h"

namespace {
struct Payloads : testing::Test {
    Payloads() : scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &app})
    {
        SetRestoringProjects(TRUE);
        doc = static_cast<CFrelDoc*>(projects.OpenDocumentFile(nullptr, false));
    }
    // The destructor body runs before the members are destroyed, so the flag is off again by the
    // time the document template and the scope go.
    ~Payloads() override { SetRestoringProjects(FALSE); }
    // Data from another program: `bytes` under `format`.
    static void External(CDataObject& data, CLIPFORMAT format, std::vector<BYTE> bytes)
    {
        // The lambda keeps its own copy of the bytes, because the parameter is gone by the time
        // the data is asked for.
        data.AttachExternal({format}, [bytes](CLIPFORMAT, std::vector<BYTE>& out) {
            out = bytes;
            return TRUE;
        });
    }

    CScriptedMainFrameServices frame;
    CApplicationState app;
    // Takes the addresses of frame and app, so it is declared after them: built later and
    // destroyed earlier.
    CProjectServicesScope scope;
    CDocTemplate projects{1, "\nProject", [] { return std::make_unique<CFrelDoc>(); }};
    CFrelDoc* doc = nullptr;
};

TEST_F(Payloads, AProjectIsTakenOnlyFromThisProgramWhileOpen)
{
    ASSERT_NE(doc, nullptr);
    CProjectItemSource source(doc);
    CDataObject data;
    data.AttachSource(&source);
    EXPECT_EQ(GetDraggedProject(data), doc);

    // The same bytes from another running copy name nothing here.
    std::vector<BYTE> bytes;
    ASSERT_TRUE(data.GetData(GetClipSetFormat(), bytes));
    EXPECT_EQ(bytes, MakePayloadValue(doc->GetSerialNumber()));
    CDataObject outside;
    // Format and bytes equal those that just gave doc, so it is the origin of the data that
    // decides, not the serial number in it.
    External(outside, GetClipSetFormat(), bytes);
    EXPECT_EQ(GetDraggedProject(outside), nullptr);

    // A document that is not open (a nested project), and a closed one.
    CFrelDoc nested(0);
    CProjectItemSource notOpen(&nested);
    data.AttachSource(&notOpen);
    EXPECT_EQ(GetDraggedProject(data), nullptr);
    data.AttachSource(&source);
    projects.CloseDocument(doc);
    EXPECT_EQ(GetDraggedProject(data), nullptr);
}

TEST_F(Payloads, ATransitionIndexCountsOnlyInsideTheToolList)
{
    app.m_transitionTools.Add(std::make_unique<CTransitionTool>());
    app.m_transitionTools.Add(std::make_unique<CTransitionTool>());
    CTransitionSource source;
    CDataObject data;
    data.AttachSource(&source);
    int index = 7;
    // Two tools make 0 and 1 the valid indexes; 2 is the first one past the end.
    struct Case {
        int tool;
        bool taken;
    } const cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) {
        source.SetToolIndex(c.tool);
        EXPECT_EQ(bool(GetDraggedTransitionTool(data, &index)), c.taken) << c.tool;
        if (c.taken) {
            EXPECT_EQ(index, c.tool);
        }
    }
    EXPECT_EQ(CTransitionSource().GetToolIndex(), -1);
    // Short or long payloads are no index.
    CDataObject outside;
    External(outside, GetTransitionFormat(), {1, 0, 0});
    EXPECT_FALSE(GetDraggedTransitionTool(outside, &index));
    // Four bytes, lowest first: 1, 0, 0, 0 reads as index 1, which the two tools cover.
    External(outside, GetTransitionFormat(), {1, 0, 0, 0});
    EXPECT_TRUE(GetDraggedTransitionTool(outside, &index));
    EXPECT_EQ(index, 1);
    // Each source renders its own format only.
    std::vector<BYTE> bytes;
    EXPECT_FALSE(data.GetData(GetClipSetFormat(), bytes));
}

TEST_F(Payloads, TheFileListNamesEachClipFileOnce)
{
    for (const char* path : {"/m/a.avi", "", "/m/b.bmp", "/m/a.avi"}) {
        auto clip = MakeClip<CTestVideoClip>(0, 0, 0, 10);
        clip->m_strPath = path;
        doc->AddVideoClip(clip.release());
    }
    for (const char* path : {"/m/b.bmp", "/m/A.avi"}) {
        auto clip = MakeClip<CTestSoundClip>(0, 0, 0, 10);
        clip->m_strPath = path;
        doc->AddSoundClip(clip.release());
    }
    CProjectItemSource source(doc);
    CDataObject data;
    data.AttachSource(&source);
    // The first mention of a path sets its place and later ones are dropped, as is the empty path.
    // Case counts, so /m/A.avi stands beside /m/a.avi.
    EXPECT_EQ(GetDroppedFiles(data), (std::vector<CString>{"/m/a.avi", "/m/b.bmp", "/m/A.avi"}));
    CDataObject outside;
    const CString list = "file:///m/c.wav\r\nhttp://host/d.avi\r\nclip.avi\r\n";
    External(outside, CF_HDROP, std::vector<BYTE>(list.begin(), list.end()));
    // Only the file line yields a path; the http address and the bare name are left out.
    EXPECT_EQ(GetDroppedFiles(outside), std::vector<CString>{"/m/c.wav"});
}

class CWindow : public CDragWindow {
public:
    explicit CWindow(const CWindow* parent = nullptr) : m_pParent(parent) {}
    const CDragWindow* GetParentWindow() const override { return m_pParent; }

private:
    const CWindow* m_pParent;
};

TEST(ClipDropSource, SaysNoOverTheWindowTheDragBeganIn)
{
    // The child lies inside start, while the sibling only shares the frame with it. The refusal
    // thus reaches down from start, but not up to its parent or across.
    const CWindow frame, start(&frame), child(&start), sibling(&frame);
    CClipDropSource source(&start);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY, &start), DragCursor::No);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY, &child), DragCursor::No);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY, &sibling), DragCursor::Default);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY, &frame), DragCursor::Default);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_NONE, nullptr), DragCursor::Default);
}
}
