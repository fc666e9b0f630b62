/*
 * Checks how tuning a sound clip affects the clip and its partner video clip, and how the envelope
 * is drawn. The fixture puts a matching sound and movie into a document and replaces the dialog
 * with a function set by each test. That function edits the request as a user would, and its
 * return value stands for OK or Cancel. Partner lookup is tested both through a link and through
 * matching file, position and speed.
 */
#include <gtest/gtest.h>

#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/PaneSound.h"
#include "project/services/ProjectServices.h"
#include "support/StripCanvas.h"

namespace {
// A picture clip with nothing behind it, to stand for a movie.
class CPlainVideo : public CPane {
public:
    BOOL HasPicture() const override { return TRUE; }
};

// With no function set the dialog answers FALSE, the same as Cancel.
class TuneDialogs : public CNullDialogFactory {
public:
    std::function<BOOL(TuneSoundRequest&)> tune;
    BOOL RunTuneSound(TuneSoundRequest& r) override { return tune ? tune(r) : FALSE; }
};

// Members are destroyed in reverse order: the document goes first, and the scope ends while the
// dialogs it points to still exist.
struct Tune : testing::Test {
    Tune() : scope(ProjectServices{nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr})
    {
        sound = new CPaneSound;
        // Path, start and marks are the same in both clips, which is what makes them partners
        // without a link. Changing one of these in a test breaks the match.
        sound->m_strPath = "/media/m.avi";
        sound->m_marks[0] = 0;
        sound->m_marks[1] = 100;
        sound->SetPosition(CPoint(5, 0));
        sound->SetVisible(TRUE);
        // The end points sit on the first and last frame of a 100-frame clip, 0 and 99.
        sound->m_envelope.Add(CPoint(0, 128));
        sound->m_envelope.Add(CPoint(99, 128));
        movie = new CPlainVideo;
        movie->m_strPath = "/media/m.avi";
        movie->m_marks[1] = 100;
        movie->SetPosition(CPoint(5, 0));
        movie->SetVisible(TRUE);
        doc.AddVideoClip(movie);
        doc.AddSoundClip(sound);
    }
    TuneDialogs dialogs;
    CProjectServicesScope scope;
    CFrelDoc doc{1};
    CPaneSound* sound;
    CPane* movie;
};

// The dialog edits the envelope directly on the clip, so Tune has to put it back on Cancel. The
// marks are changed only in the request and must simply not be applied.
TEST_F(Tune, CancelRestoresTheEnvelope)
{
    const CPointList before = sound->m_envelope;
    dialogs.tune = [&](TuneSoundRequest& r) {
        EXPECT_EQ(r.clip, sound);
        r.clip->InsertEnvelopePoint(CPoint(50, 0));
        r.clip->SetHotPointLevel(3);
        r.marks[0] = 20;
        return FALSE;
    };
    EXPECT_FALSE(sound->Tune(&doc));
    EXPECT_EQ(sound->m_envelope, before);
    EXPECT_EQ(sound->GetInPoint(), 0);
}

TEST_F(Tune, OkTakesTheMarksAndTrimsThePartner)
{
    dialogs.tune = [&](TuneSoundRequest& r) {
        r.clip->InsertEnvelopePoint(CPoint(50, 0));
        r.marks[0] = 20;
        r.marks[1] = 60;
        return TRUE;
    };
    // Unlinked, the movie is still the sound's partner: same file, start, in-point and speed.
    EXPECT_EQ(doc.FindPartnerClip(sound), movie);
    EXPECT_EQ(doc.FindPartnerClip(movie), sound);
    EXPECT_TRUE(sound->Tune(&doc));
    EXPECT_EQ(sound->m_envelope.GetCount(), 3);
    // The partner takes over marks 20 and 60, so its length becomes 60 - 20 = 40.
    EXPECT_EQ(movie->GetInPoint(), 20);
    EXPECT_EQ(movie->GetLength(), 40);
}

TEST_F(Tune, PartnersAreFoundThroughLinksOrSync)
{
    movie->m_marks[0] = 1;
    EXPECT_EQ(doc.FindPartnerClip(sound), nullptr);  // in-points differ
    auto* link = new CGroupperAV;
    link->Add(movie);
    link->Add(sound);
    EXPECT_EQ(doc.FindPartnerClip(sound), movie);
    EXPECT_EQ(doc.FindPartnerClip(movie), sound);
    // The link alone makes the pair here: the in-points still differ, so the clips are not in
    // sync.
    EXPECT_FALSE(CFrelDoc::IsSyncPartner(movie, sound));
    // The link must go before the speed is tested, since a linked clip is found whatever its marks
    // or speed.
    link->Dissolve();
    movie->m_marks[0] = 0;
    movie->m_dStep = 5000;
    movie->m_dBaseStep = 10000;
    EXPECT_EQ(doc.FindPartnerClip(sound), nullptr);  // another speed
}

// Five frames on 400 pixels give cells 80 wide, so points on frames 0, 2 and 4 are centred at x =
// 40, 200 and 360. In a height of 64, level 128 lies at y = 32 and level 256 at the top.
TEST(SoundStrip, TheEnvelopeIsALineThroughItsPoints)
{
    StripCanvas strip(400, 64);
    CPaneSound clip;
    clip.m_nDisplayMode = 1;
    clip.m_marks[1] = 5;
    clip.SetVisible(TRUE);
    clip.m_envelope.Add(CPoint(0, 128));
    clip.m_envelope.Add(CPoint(2, 256));
    clip.m_envelope.Add(CPoint(4, 128));
    // Picks the middle point, which is then drawn red instead of green.
    clip.SetHotPoint(strip.ctx, CPoint(200, 0));
    clip.DrawOnStrip(strip.ctx);
    EXPECT_EQ(strip.At(40, 32), RGB(0, 255, 0));
    EXPECT_EQ(strip.At(200, 1), RGB(255, 0, 0));
    EXPECT_EQ(strip.At(360, 32), RGB(0, 255, 0));
    // The line between the centres, black over the clip's body colour.
    EXPECT_EQ(strip.At(120, 16), RGB(0, 0, 0));
    EXPECT_EQ(strip.At(120, 40), RGB(177, 78, 177));
}
}
