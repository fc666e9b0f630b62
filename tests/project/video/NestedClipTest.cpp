// Whole projects as clips of another project: time inside the nested project, its
// composed frames, the record inside the outer project file and its refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "media/Image.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "project/FrelDoc.h"
#include "project/NestedProject.h"
#include "project/PaneDocVideo.h"
#include "project/video/ProjectFileSupport.h"
#include "support/StripCanvas.h"

namespace {
std::vector<BYTE> Snapshot(CFrelDoc& target)
{
    return ArchiveBytes([&](CArchive& ar) { target.Serialize(ar); });
}

// The cause of the archive exception that loading `bytes` into `target` throws; -1 for none.
int LoadProjectCause(CFrelDoc& target, const std::vector<BYTE>& bytes)
{
    return LoadCause(bytes, [&](CArchive& ar) { target.Serialize(ar); });
}

struct NestedClip : ProjectFixture {
    // A nested source: a red-and-blue picture on Va for 0..59, a green one on Vb for
    // 60..99, and one superimposed over the first 30 frames.
    void FillSource(CFrelDoc& source)
    {
        folder.Write("green.png", 8, 6, RGB(0, 160, 0));
        source.AddVideoClip(Picture("p.png", 0, 0, 60).release());
        source.AddVideoClip(Picture("green.png", 60, 2, 40).release());
        source.AddVideoClip(Picture("green.png", 0, 3, 30).release());
        source.SetProjectPath(folder / "inner.frp");
    }
    std::unique_ptr<CPaneDocVideo> Nested(const CFrelDoc& source, int rate = 15000)
    {
        auto clip = std::make_unique<CPaneDocVideo>(folder / "inner.frp", rate, 0, source);
        clip->SetPosition(CPoint(0, 0));
        clip->SetVisible(TRUE);
        return clip;
    }
    std::vector<BYTE> Frame(CFrelDoc& d, int f)
    {
        CImage out(d.GetFrameSize());
        d.RenderFrame(f, &out, FALSE);
        return PixelBytes(out);
    }
    std::vector<BYTE> ClipFrame(CPane& clip, double t, CSize size)
    {
        CImage out(size);
        clip.GetFrame(t, &out, TRUE);
        EXPECT_EQ(out.m_pMask, nullptr);
        return PixelBytes(out);
    }
};

TEST_F(NestedClip, NewClipCoversTheNestedProject)
{
    CFrelDoc source(1);
    FillSource(source);
    source.m_nFrameRate = 25000;
    auto clip = Nested(source);
    EXPECT_EQ(clip->m_nNestedRate, 25000);
    EXPECT_EQ(clip->m_pNestedDoc->GetFrameRate(), 15000);
    EXPECT_EQ(source.GetFrameRate(), 25000);  // the source is not touched
    EXPECT_EQ(clip->GetDuration(), 100);
    EXPECT_EQ(clip->GetLength(), 100);
    EXPECT_EQ(clip->GetInPoint(), 0);
    EXPECT_EQ(clip->m_dStep, 10000.0);
    EXPECT_EQ(clip->GetAlias(), "inner.frp");
    EXPECT_EQ(clip->GetTypeName(), "DocVideo");
    EXPECT_EQ(clip->GetIconIndex(), 12);
    EXPECT_DOUBLE_EQ(clip->GetMediaRate(), 25.0);
    EXPECT_EQ(clip->GetFrameSize(), CSize(320, 240));
    EXPECT_TRUE(clip->HasSound());
    EXPECT_FALSE(clip->CanTrim());
    EXPECT_FALSE(clip->AcceptsStrip(1));
    EXPECT_FALSE(clip->Tune(&doc));
}

TEST_F(NestedClip, ClipTimeMapsToNestedFrames)
{
    CFrelDoc source(1);
    FillSource(source);
    struct Case {
        const char* what;
        int outerRate;   // the outer project's rate after the clip was made at 15000
        int inPoint;
        int stopFrame;   // -1: not in use
        double t;
        int nested;
    };
    const Case cases[] = {
        {"same rates", 15000, 0, -1, 40, 40},
        {"same rates, a half frame", 15000, 0, -1, 40.5, 41},
        {"doubled outer rate", 30000, 0, -1, 40, 20},
        {"doubled outer rate, odd frame", 30000, 0, -1, 41, 21},
        {"halved outer rate", 7500, 0, -1, 20, 40},
        {"in-point", 15000, 10, -1, 5, 15},
        {"in-point, doubled rate", 30000, 10, -1, 5, 8},
        {"stop frame", 15000, 0, 7, 33, 7},
    };
    for (const Case& c : cases) {
        auto clip = Nested(source);
        clip->ChangeRate(c.outerRate);
        clip->m_marks[0] = DWORD(c.inPoint);
        clip->m_bUseStopFrame = c.stopFrame >= 0;
        clip->m_nStopFrame = c.stopFrame;
        EXPECT_EQ(clip->GetNestedFrame(c.t), c.nested) << c.what;
    }
    // Doubling the outer rate doubles the clip, as its marks are rescaled.
    auto clip = Nested(source);
    clip->ChangeRate(30000);
    EXPECT_EQ(clip->GetLength(), 200);
    EXPECT_TRUE(clip->IsValidLength(201));  // half a nested frame is allowed for
    EXPECT_FALSE(clip->IsValidLength(202));
}

TEST_F(NestedClip, FramesAreTheNestedProjectsComposedFrames)
{
    CFrelDoc source(1);
    FillSource(source);
    auto clip = Nested(source);
    const CSize size = source.GetFrameSize();
    for (int t : {0, 29, 30, 59, 60, 99})
        EXPECT_EQ(ClipFrame(*clip, t, size), Frame(source, t)) << t;
    // Outside the clip: black.
    EXPECT_EQ(ClipFrame(*clip, 100, size), std::vector<BYTE>(PixelBytes(CImage(size)).size(), 0));

    // At twice the outer rate clip frame t shows nested frame t / 2.
    clip->ChangeRate(30000);
    EXPECT_EQ(ClipFrame(*clip, 120, size), Frame(source, 60));
    EXPECT_EQ(ClipFrame(*clip, 119, size), Frame(source, 60));
    EXPECT_EQ(ClipFrame(*clip, 118, size), Frame(source, 59));

    // The clip's own effects come after the nested frame: a key sees its pixels.
    clip->m_filters.push_back(std::make_unique<CFilter>(4));
    EXPECT_NE(ClipFrame(*clip, 0, size), Frame(source, 0));
    CImage effected(size);
    source.RenderFrame(0, &effected, FALSE);
    clip->ApplyEffects(0, &effected);
    EXPECT_EQ(ClipFrame(*clip, 0, size), PixelBytes(effected));
}

TEST_F(NestedClip, LengthAndEdgeLimits)
{
    CFrelDoc source(1);
    FillSource(source);
    auto clip = Nested(source);
    clip->SetPosition(CPoint(50, 0));
    clip->m_marks[0] = 10;  // 10..100
    EXPECT_EQ(clip->GetLength(), 90);
    EXPECT_TRUE(clip->IsValidLength(100));  // the in-point is not counted
    EXPECT_FALSE(clip->IsValidLength(101));
    EXPECT_FALSE(clip->IsValidLength(0));
    clip->SetLength(150);
    EXPECT_EQ(clip->GetOutPoint(), 100);  // the end of the nested project
    clip->SetLength(20);
    EXPECT_EQ(clip->GetOutPoint(), 30);
    EXPECT_EQ(clip->ClampLeftEdge(10), 40);   // not before nested frame 0
    EXPECT_EQ(clip->ClampLeftEdge(45), 45);
    EXPECT_EQ(clip->ClampLeftEdge(90), 70);   // not past the right edge
    EXPECT_EQ(clip->ClampRightEdge(200), 140);
    EXPECT_EQ(clip->ClampRightEdge(30), 50);
    clip->m_bUseStopFrame = TRUE;
    EXPECT_EQ(clip->ClampRightEdge(200), 200);
    EXPECT_EQ(clip->ClampLeftEdge(10), 10);
    EXPECT_TRUE(clip->IsValidLength(1000));
}

TEST_F(NestedClip, SavedAndReopenedWithAllItsClips)
{
    CFrelDoc source(1);
    FillSource(source);
    auto clip = Nested(source);
    clip->m_strAlias = "inside";
    doc.AddVideoClip(clip.release());
    doc.AddVideoClip(Picture("p.png", 0, 3, 5).release());
    const CString path = folder / "outer.frp";
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // The pictures sit beside the outer file and are stored relative to it: they are
    // found where the whole folder went.
    const CString here = folder.Path().substr(0, folder.Path().size() - 1);
    const CString moved = here + "-moved/";
    std::filesystem::rename(here, here + "-moved");
    struct MoveBack {
        CString from, to;
        ~MoveBack()
        {
            std::error_code error;
            if (std::filesystem::exists(from)) std::filesystem::rename(from, to, error);
        }
    } back{here + "-moved", here};
    CFrelDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument((moved + "outer.frp").c_str()))
        << (prompter.Messages().empty() ? "" : prompter.Messages()[0].text);
    ASSERT_EQ(reopened.GetVideoClips().size(), 2u);
    auto* nested = dynamic_cast<CPaneDocVideo*>(reopened.GetVideoClips()[0]);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->GetAlias(), "inside");
    EXPECT_EQ(nested->m_nNestedRate, 15000);
    EXPECT_EQ(nested->m_pNestedDoc->GetProjectPath(), folder / "inner.frp");
    ASSERT_EQ(nested->m_pNestedDoc->GetVideoClips().size(), 3u);
    EXPECT_EQ(nested->m_pNestedDoc->GetVideoClips()[1]->GetFilePath(), moved + "green.png");
    EXPECT_EQ(reopened.GetVideoClips()[1]->GetFilePath(), moved + "p.png");
    const CSize size = source.GetFrameSize();
    std::vector<std::vector<BYTE>> frames;
    for (int t : {0, 45, 80}) frames.push_back(ClipFrame(*nested, t, size));
    std::filesystem::rename(back.from, back.to);
    EXPECT_EQ(frames, (std::vector<std::vector<BYTE>>{Frame(source, 0), Frame(source, 45), Frame(source, 80)}));
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(NestedClip, UndoAfterANestedClipFindsTheOuterClipsFiles)
{
    // The nested project lives in a folder of its own; the outer clips after the
    // nested clip are still looked for beside the outer project.
    PictureFolder other;
    CFrelDoc source(1);
    source.AddVideoClip(Picture("p.png", 0, 0, 10).release());
    source.SetProjectPath(other / "elsewhere.frp");
    doc.SetProjectPath(folder / "outer.frp");
    auto clip = Nested(source);
    doc.AddVideoClip(clip.release());
    doc.AddVideoClip(Picture("late.png", 20, 0, 5).release());
    doc.RecordChange();
    doc.GetVideoClips()[1]->SetPosition(CPoint(40, 0));
    doc.CommitEdit();
    doc.OnCommand(kCmdEditUndo);
    EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages()[0].text;
    ASSERT_EQ(doc.GetVideoClips().size(), 2u);
    EXPECT_EQ(doc.GetVideoClips()[1]->GetStart(), 20);
    EXPECT_EQ(doc.GetVideoClips()[1]->GetFilePath(), folder / "late.png");
    auto* nested = dynamic_cast<CPaneDocVideo*>(doc.GetVideoClips()[0]);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->m_pNestedDoc->GetProjectPath(), other / "elsewhere.frp");
    EXPECT_EQ(nested->m_pNestedDoc->GetVideoClips()[0]->GetFilePath(), folder / "p.png");
}

TEST_F(NestedClip, ACloneHasANestedProjectOfItsOwn)
{
    CFrelDoc source(1);
    FillSource(source);
    auto clip = Nested(source);
    clip->SetPosition(CPoint(12, 3));
    clip->m_marks[0] = 4;
    clip->m_strAlias = "copy me";
    std::unique_ptr<CPane> copy(clip->Clone());
    auto* twin = dynamic_cast<CPaneDocVideo*>(copy.get());
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->GetStart(), 12);
    EXPECT_EQ(twin->GetStrip(), 3);
    EXPECT_EQ(twin->m_marks, clip->m_marks);
    EXPECT_EQ(twin->GetAlias(), "copy me");
    EXPECT_EQ(twin->m_nNestedRate, clip->m_nNestedRate);
    ASSERT_NE(twin->m_pNestedDoc.get(), clip->m_pNestedDoc.get());
    EXPECT_EQ(Snapshot(*twin->m_pNestedDoc), Snapshot(*clip->m_pNestedDoc));
    // Editing one nested project leaves the other as it was.
    twin->m_pNestedDoc->GetVideoClips()[0]->SetPosition(CPoint(500, 0));
    EXPECT_EQ(clip->m_pNestedDoc->GetVideoClips()[0]->GetStart(), 0);
    EXPECT_EQ(ClipFrame(*clip, 10, source.GetFrameSize()), Frame(source, 14));
}

TEST_F(NestedClip, AProjectThatHoldsItselfIsRefused)
{
    CFrelDoc source(1);
    FillSource(source);
    auto owned = Nested(source);
    CPaneDocVideo* clip = owned.get();
    doc.AddVideoClip(owned.release());
    // Written with the clip inside its own nested project: the nested list holds a
    // reference back to the clip being read.
    clip->m_pNestedDoc->AddVideoClip(clip);
    const std::vector<BYTE> looped = Snapshot(doc);
    clip->m_pNestedDoc->m_video.pop_back();
    // A reference from the nested project back to an outer clip read before it.
    doc.m_video.insert(doc.m_video.begin(), Picture("p.png", 0, 3, 5).release());
    clip->m_pNestedDoc->AddVideoClip(doc.m_video[0]);
    const std::vector<BYTE> shared = Snapshot(doc);
    clip->m_pNestedDoc->m_video.pop_back();

    CFrelDoc target(1);
    FillOther(target);
    const std::vector<BYTE> before = Snapshot(target);
    EXPECT_EQ(LoadProjectCause(target, looped), CArchiveException::generic);
    EXPECT_EQ(LoadProjectCause(target, shared), CArchiveException::generic);
    EXPECT_EQ(Snapshot(target), before);
}

TEST_F(NestedClip, NestingStopsAt32Levels)
{
    // Each level a project whose one clip holds the level below.
    auto nestedChain = [&](int levels) {
        auto inner = std::make_unique<CFrelDoc>(1);
        inner->AddVideoClip(Picture("p.png", 0, 0, 10).release());
        for (int k = 0; k < levels; ++k) {
            auto clip = std::make_unique<CPaneDocVideo>();
            clip->m_marks[1] = 10;
            clip->SetPosition(CPoint(0, 0));
            clip->SetVisible(TRUE);
            clip->m_pNestedDoc = std::move(inner);
            inner = std::make_unique<CFrelDoc>(1);
            inner->AddVideoClip(clip.release());
        }
        return Snapshot(*inner);
    };
    CFrelDoc target(1);
    EXPECT_EQ(LoadProjectCause(target, nestedChain(kMaxNestingDepth)), -1);
    ASSERT_EQ(target.GetVideoClips().size(), 1u);
    const std::vector<BYTE> deep = Snapshot(target);
    EXPECT_EQ(LoadProjectCause(target, nestedChain(kMaxNestingDepth + 1)), CArchiveException::generic);
    EXPECT_EQ(Snapshot(target), deep);
}

TEST_F(NestedClip, StripShowsNestedFramesOrTheBody)
{
    CFrelDoc source(1);
    FillSource(source);
    auto clip = Nested(source);
    StripCanvas canvas(160, 60);
    std::vector<CRect> pending;
    canvas.ctx.pPending = &pending;
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(canvas.At(100, 30), RGB(122, 49, 5));
    EXPECT_EQ(pending.size(), 2u);
    clip->DrawOnStrip(canvas.ctx);
    // The first cell: nested frame 0, the superimposed green picture.
    EXPECT_EQ(canvas.At(20, 30), RGB(0, 160, 0));
    clip->m_nDisplayMode = 1;
    clip->DrawOnStrip(canvas.ctx);
    EXPECT_EQ(canvas.At(100, 30), RGB(177, 78, 177));
}

TEST_F(NestedClip, PlaybackReachesTheNestedClips)
{
    CFrelDoc source(1);
    FillSource(source);
    auto clip = Nested(source);
    auto* first = dynamic_cast<CPaneVideo*>(clip->m_pNestedDoc->GetVideoClips()[0]);
    ASSERT_TRUE(first);
    clip->BeginPlayback();
    EXPECT_TRUE(clip->m_bSequential);
    EXPECT_TRUE(first->m_bSequential);
    clip->EndPlayback();
    EXPECT_FALSE(first->m_bSequential);
}

}  // namespace
