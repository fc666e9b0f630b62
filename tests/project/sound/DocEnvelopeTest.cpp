#include <gtest/gtest.h>

#include "project/FrelDoc.h"
#include "project/PaneSound.h"
#include "project/services/ProjectServices.h"

namespace {
// A sound clip with no file at frame 20 of strip 0, in-point 10, 100 frames, with
// unity points at its first and last source frames; 80-pixel cells of one frame,
// 60-pixel strips.
struct DocEnvelope : testing::Test {
    DocEnvelope() : scope({&frame, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr})
    {
        clip = new CPaneSound;
        clip->m_marks[0] = 10;
        clip->m_marks[1] = 110;
        clip->SetPosition(CPoint(20, 0));
        clip->SetVisible(TRUE);
        clip->m_envelope.Add(CPoint(10, 128));
        clip->m_envelope.Add(CPoint(109, 128));
        doc.AddSoundClip(clip);
        doc.RecordChange();
    }
    int Snapshots() { return doc.GetUndoManager().GetUndoCount(); }

    CScriptedMainFrameServices frame;
    CProjectServicesScope scope;
    CFrelDoc doc{0};
    CPaneSound* clip;
    const CPoint where{25, 0};
    // The centre of the first point: cell 20 at 1600 plus half a cell, half the strip.
    const CPoint firstPoint{1640, 30};
};

TEST_F(DocEnvelope, DraggingTheHotPointSetsLevelsFromTheMouseHeight)
{
    EXPECT_FALSE(doc.TrackEnvelopePoint(where, CPoint(1000, 30)));  // nothing under the mouse
    ASSERT_TRUE(doc.TrackEnvelopePoint(where, firstPoint));
    EXPECT_EQ(clip->GetHotPoint(), 0);
    struct Case {
        int y, level;
    } const cases[] = {
        {30, 128}, {0, 256}, {60, 0}, {15, 192}, {45, 64}, {31, 124},
        {-10, 256},  // above the strip: held at twice the volume
        {100, 0},    // below it: silence
    };
    for (const Case& c : cases) {
        doc.DragEnvelopeLevel(where, CPoint(1640, c.y));
        EXPECT_EQ(clip->m_envelope.GetAt(0).y, c.level) << c.y;
    }
    // In a view scrolled down by a strip, the clip's row is one higher.
    clip->SetPosition(CPoint(20, 1));
    clip->m_envelope.SetAt(0, CPoint(10, 128));
    const CPoint lower(25, 1);
    EXPECT_TRUE(doc.TrackEnvelopePoint(lower, CPoint(kNoFrame, 0)));
    EXPECT_TRUE(doc.TrackEnvelopePoint(lower, firstPoint));  // row 0 of the view shows strip 1
    EXPECT_EQ(clip->GetHotPoint(), 0);
    doc.DragEnvelopeLevel(lower, CPoint(1640, 15), 1);
    EXPECT_EQ(clip->m_envelope.GetAt(0).y, 192);
    doc.DragEnvelopeLevel(lower, CPoint(1640, 75));
    EXPECT_EQ(clip->m_envelope.GetAt(0).y, 192);  // (90 - 75) x 256 / 60 + 128 in a view from strip 0
    clip->SetPosition(CPoint(20, 0));

    // Dragging changes no undo step until it ends.
    const int before = Snapshots();
    doc.DragEnvelopeLevel(where, CPoint(kNoFrame, 0));
    EXPECT_EQ(Snapshots(), before + 1);

    EXPECT_TRUE(doc.TrackEnvelopePoint(where, CPoint(kNoFrame, 0)));  // every hot point dropped
    EXPECT_EQ(clip->GetHotPoint(), -1);
    EXPECT_FALSE(doc.TrackEnvelopePoint(where, CPoint(kNoFrame, 0)));
}

TEST_F(DocEnvelope, PointsAreAddedAndDeletedAtTheSourceFrameUnderTheClipFrame)
{
    const int before = Snapshots();
    // Timeline frame 50 of a clip starting at 20 with in-point 10 is source frame 40.
    EXPECT_TRUE(doc.AddEnvelopePoint(CPoint(50, 0)));
    ASSERT_EQ(clip->m_envelope.GetCount(), 3);
    EXPECT_EQ(clip->m_envelope.GetAt(1), CPoint(40, 128));
    EXPECT_FALSE(doc.AddEnvelopePoint(CPoint(50, 0)));  // one is there already
    EXPECT_FALSE(doc.AddEnvelopePoint(CPoint(50, 1)));  // no clip on that strip
    EXPECT_EQ(Snapshots(), before + 1);

    EXPECT_FALSE(doc.DeleteEnvelopePoint(CPoint(20, 0)));  // the first point stays
    EXPECT_TRUE(doc.DeleteEnvelopePoint(CPoint(50, 0)));
    EXPECT_EQ(clip->m_envelope.GetCount(), 2);
    EXPECT_EQ(Snapshots(), before + 2);
}
}
