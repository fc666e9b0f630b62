/*
 * Pins down the archive format of clips and projects, and what the loader refuses. The first tests
 * compare a clip's record with bytes assembled by hand and read it back. The LinkedPair fixture
 * saves a project with a linked movie and sound clip; its tests reload those bytes whole, cut
 * short or with single fields overwritten. The last test saves group links that contradict each
 * other. A refused load has to throw and leave a new document without clips, or an open one with
 * the clips it had.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/framework/ArchiveException.h"
#include "project/FrelDoc.h"
#include "project/Groupper.h"
#include "project/TestClipsSupport.h"

namespace {
// Builds an expected byte sequence by chained calls. Numbers are copied in the machine's own byte
// order, which has to be little-endian to match the patterns below. A string is a single length
// byte and its characters, which fits only short strings such as those used here.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& u32(uint32_t x) { return raw(&x, 4); }
    Bytes& u16(uint16_t x) { return raw(&x, 2); }
    Bytes& f64(double x) { return raw(&x, 8); }
    Bytes& str(const char* s)
    {
        v.push_back(BYTE(std::strlen(s)));
        return raw(s, std::strlen(s));
    }
    Bytes& raw(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        v.insert(v.end(), b, b + n);
        return *this;
    }
};

TEST(PaneRecord, TheCommonRecordIsLaidOutFieldByField)
{
    auto clip = MakeClip<CTestVideoClip>(120, 3, 7, 40, 25000);
    clip->m_bSelected = TRUE;
    clip->m_marks[4] = 30;
    clip->m_dStep = 12500.0;
    clip->m_dBaseStep = 10000.0;
    clip->m_strAlias = "Intro";
    clip->m_strPath = "/v/a.avi";
    clip->m_bUseStopFrame = TRUE;
    clip->m_nStopFrame = -2;
    clip->m_nDisplayMode = 2;

    Bytes want;
    // The clip has no group, so a null object tag, 16 bits of 0, precedes the mark count of 12.
    // In-point 7 plus length 40 gives the out mark 47, and an unset mark is 0xFFFFFFFF. Further
    // on, the stop frame -2 appears as 0xFFFFFFFE, and start 120 and strip 3 close the record.
    want.u32(1).u16(0).u16(12).u32(7).u32(47);
    for (int i = 2; i < 12; ++i) want.u32(i == 4 ? 30 : 0xFFFFFFFF);
    want.f64(12500.0).f64(10000.0).u32(25000).u32(1).str("Intro").str("/v/a.avi").u32(1).u32(0xFFFFFFFE);
    want.u32(2).u32(120).u32(3);
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); }), want.v);

    CTestVideoClip back;
    // Loads the hand-made bytes, not the saved ones, so reading is checked against the layout
    // independently of writing.
    LoadBytes(want.v, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_marks, clip->m_marks);
    EXPECT_EQ(back.GetAlias(), "Intro");
    EXPECT_EQ(back.GetFilePath(), "/v/a.avi");
    EXPECT_EQ(back.m_nRate, 25000);
    EXPECT_EQ(back.GetStart(), 120);
    EXPECT_EQ(back.GetStrip(), 3);
    EXPECT_EQ(back.m_nDisplayMode, 2);
    EXPECT_EQ(back.m_nStopFrame, -2);
    EXPECT_TRUE(back.m_bSelected && back.IsVisible() && back.m_bUseStopFrame);
    EXPECT_DOUBLE_EQ(back.m_dBaseStep, 10000.0);
}

TEST(PaneRecord, AnUnusableBaseStepBecomesTheCurrentStep)
{
    // After saving and loading, each of these base steps has been replaced by the current step,
    // 5000. The value 1000000 further down is still accepted and stays as it is.
    for (double base : {0.0, 0.00009, -2000000.0}) {
        auto clip = MakeClip<CTestVideoClip>(0, 0, 0, 5);
        clip->m_dStep = 5000.0;
        clip->m_dBaseStep = base;
        const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
        CTestVideoClip back;
        LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_DOUBLE_EQ(back.m_dBaseStep, 5000.0) << base;
    }
    auto clip = MakeClip<CTestVideoClip>(0, 0, 0, 5);
    clip->m_dStep = 5000.0;
    clip->m_dBaseStep = 1000000.0;  // the bound itself stays
    const auto bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    CTestVideoClip back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_DOUBLE_EQ(back.m_dBaseStep, 1000000.0);
}

// A project with a movie clip on Va linked to its sound clip on S1.
struct LinkedPair : testing::Test {
    void SetUp() override
    {
        // release() gives up ownership, because the document takes the clips over below.
        auto* movie = MakeClip<CTestVideoClip>(10, 0, 0, 50).release();
        auto* sound = MakeClip<CTestSoundClip>(10, 0, 0, 50).release();
        auto* link = new CGroupperAV;
        link->Add(movie);
        link->Add(sound);
        doc.AddVideoClip(movie);
        doc.AddSoundClip(sound);
        bytes = ArchiveBytes([&](CArchive& ar) { doc.Serialize(ar); });
    }
    static size_t Occurrences(const std::vector<BYTE>& bytes, const char* text)
    {
        // Built from a range, so zero bytes in the archive do not end the string and the search
        // covers all of it.
        const std::string all(bytes.begin(), bytes.end());
        size_t n = 0;
        for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1)) ++n;
        return n;
    }
    CFrelDoc doc{0};
    std::vector<BYTE> bytes;
};

TEST_F(LinkedPair, RoundTripsWithItsLinkWrittenOnce)
{
    // Both clips point to the link, but only the first to be written stores it in full; the second
    // refers back to that object.
    EXPECT_EQ(Occurrences(bytes, "CGroupperAV"), 1u);
    EXPECT_EQ(Occurrences(bytes, "CTestSoundClip"), 1u);
    CFrelDoc back(0);
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetVideoClips().size(), 1u);
    ASSERT_EQ(back.GetSoundClips().size(), 1u);
    CPane* movie = back.GetVideoClips()[0];
    CPane* sound = back.GetSoundClips()[0];
    ASSERT_NE(movie->m_pGroup, nullptr);
    EXPECT_EQ(movie->m_pGroup, sound->m_pGroup);
    EXPECT_TRUE(movie->m_pGroup->IsLink());
    EXPECT_EQ(movie->m_pGroup->GetMembers(), (std::vector<CGroupMember*>{movie, sound}));
    EXPECT_TRUE(dynamic_cast<CTestSoundClip*>(sound));
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
}

TEST_F(LinkedPair, ATruncatedProjectIsRefusedAtEveryLengthWithoutLeaks)
{
    // Tries every proper prefix, from no bytes at all to one byte short, so a cut inside any field
    // is covered. The full length is left out because it loads.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CFrelDoc back(0);
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + ptrdiff_t(n));
        bool threw = false;
        try {
            LoadBytes(cut, [&](CArchive& ar) { back.Serialize(ar); });
        } catch (CException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw) << n;
        EXPECT_EQ(back.GetClipCount(), 0) << n;
    }
}

// TRUE when loading `bytes` into `doc` throws the archive's exception.
bool LoadIsRefused(const std::vector<BYTE>& bytes, CFrelDoc& doc)
{
    try {
        LoadBytes(bytes, [&](CArchive& ar) { doc.Serialize(ar); });
    } catch (CArchiveException* e) {
        // Only the archive's own exception type is caught here; a different one would escape and
        // fail the test instead of counting as a refusal.
        e->Delete();
        return true;
    }
    return false;
}

// The first clip record's marks (the sound clip's, written inside the link).
size_t FindMarks(const std::vector<BYTE>& bytes)
{
    // Count 12, in 0, out 50.
    const BYTE pattern[] = {12, 0, 0, 0, 0, 0, 50, 0, 0, 0};
    // Both clips have in 0 and out 50, so the first match is taken. With no match the result
    // equals bytes.size(), which the caller has to rule out before using it as an offset.
    auto it = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    return size_t(it - bytes.begin());
}

TEST_F(LinkedPair, DamagedRecordsAreRefused)
{
    const size_t marks = FindMarks(bytes);
    ASSERT_LT(marks, bytes.size());
    // Skips the 2-byte count, 12 marks of 4 bytes (48) and two 8-byte steps (16), so the rate lies
    // 66 bytes after the start of the marks. The first step lies at 50.
    const size_t rate = marks + 2 + 48 + 16;
    // Values are in little-endian order: a last byte of 0x80 sets the sign bit of the rate, and
    // the ending 0xF8, 0x7F makes the double a NaN.
    struct Damage {
        const char* what;
        size_t at;
        std::vector<BYTE> value;
    } const damages[] = {
        {"11 marks", marks, {11, 0}},
        {"13 marks", marks, {13, 0}},
        {"rate 0", rate, {0, 0, 0, 0}},
        {"negative rate", rate, {0, 0, 0, 0x80}},
        {"step not a number", marks + 2 + 48, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}},
    };
    for (const Damage& d : damages) {
        // Damages a fresh copy each time, so a refusal can be traced to one field.
        std::vector<BYTE> bad = bytes;
        std::copy(d.value.begin(), d.value.end(), bad.begin() + ptrdiff_t(d.at));
        CFrelDoc back(0);
        EXPECT_TRUE(LoadIsRefused(bad, back)) << d.what;
        EXPECT_EQ(back.GetClipCount(), 0) << d.what;
    }
}

TEST_F(LinkedPair, ADamagedProjectReadIntoAnOpenDocumentKeepsItsClips)
{
    // Copies of the pointer lists: the comparison below requires the very same clip objects in the
    // same order, not equal ones read from the archive.
    const std::vector<CPane*> video = doc.GetVideoClips(), sound = doc.GetSoundClips();
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 20);
    EXPECT_TRUE(LoadIsRefused(cut, doc));
    EXPECT_EQ(doc.GetVideoClips(), video);
    EXPECT_EQ(doc.GetSoundClips(), sound);
    EXPECT_EQ(video[0]->m_pGroup, sound[0]->m_pGroup);
}

TEST_F(LinkedPair, CellSizesBeyondWhatTheViewsSetAreRefused)
{
    // Cell width 80, strip height 60, one frame a cell: the settings after the lists.
    const BYTE pattern[] = {80, 0, 0, 0, 60, 0, 0, 0, 1, 0, 0, 0};
    // The third number, one frame a cell, is there to make the match more distinctive; only the
    // first two are overwritten. A failed search gives bytes.size(), which the assertion catches.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern)) - bytes.begin();
    ASSERT_LT(size_t(at), bytes.size());
    // The largest accepted cell is 160 wide and 120 high, the smallest tried is 1 x 1. One pixel
    // more in either direction, zero or a negative height is refused.
    struct Case {
        int32_t cellWidth, stripHeight;
        bool refused;
    } const cases[] = {
        {160, 120, false}, {1, 1, false},     {161, 60, true}, {1000000, 60, true},
        {80, 121, true},   {80, 16000000, true}, {0, 60, true},   {80, 0, true}, {80, -60, true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> changed = bytes;
        std::memcpy(changed.data() + at, &c.cellWidth, 4);
        std::memcpy(changed.data() + at + 4, &c.stripHeight, 4);
        CFrelDoc back(0);
        EXPECT_EQ(LoadIsRefused(changed, back), c.refused) << c.cellWidth << " x " << c.stripHeight;
        if (!c.refused) {
            EXPECT_EQ(back.GetCellWidth(), c.cellWidth);
        }
    }
}

// Links that no valid file holds, built in memory, written, and read back.
TEST(PaneRecordStructure, InconsistentGroupsAreRefused)
{
    // The links are set through the fields because Add would not build them: it ignores an
    // enclosing group added inside its own member. Each kind breaks the rule that a member and its
    // group name each other exactly once, or that a clip is in the project once.
    enum Kind { kCycle, kSelf, kNotListed, kListedTwice, kClipTwice, kEmptyGroup };
    for (Kind kind : {kCycle, kSelf, kNotListed, kListedTwice, kClipTwice, kEmptyGroup}) {
        SCOPED_TRACE(int(kind));
        CFrelDoc doc(0);
        auto a = MakeClip<CTestVideoClip>(0, 0, 0, 5);
        auto b = MakeClip<CTestVideoClip>(10, 0, 0, 5);
        CGroupper g1, g2;
        doc.AddVideoClip(a.get());
        switch (kind) {
        case kCycle:
            // The way up from the clip runs a, g1, g2 and back to g1, so a search for the
            // outermost group would never end.
            a->m_pGroup = &g1;
            g1.m_members = {a.get()};
            g1.m_pGroup = &g2;
            g2.m_members = {&g1};
            g2.m_pGroup = &g1;
            break;
        case kSelf:  // a group that names itself as its own group
            a->m_pGroup = &g1;
            g1.m_members = {a.get()};
            g1.m_pGroup = &g1;
            break;
        case kNotListed:
            // The clip a names g1 as its group, but g1 lists only b.
            a->m_pGroup = &g1;
            g1.m_members = {b.get()};
            b->m_pGroup = &g1;
            doc.AddVideoClip(b.get());
            break;
        case kListedTwice:
            a->m_pGroup = &g1;
            g1.m_members = {a.get(), a.get()};
            break;
        case kClipTwice:
            doc.AddVideoClip(a.get());
            break;
        case kEmptyGroup:
            a->m_pGroup = &g1;
            g1.m_members = {a.get()};
            g1.m_pGroup = &g2;  // g2 lists nothing
            break;
        }
        // Saving has to succeed for every kind, so that the refusal below is the loader's.
        const auto bytes = ArchiveBytes([&](CArchive& ar) { doc.Serialize(ar); });
        // Untangle the hand-made links before anything is destroyed.
        for (CGroupMember* m : std::initializer_list<CGroupMember*>{a.get(), b.get(), &g1, &g2}) m->m_pGroup = nullptr;
        // Emptied so that the groups, which are local objects, do not reach for members while
        // being destroyed.
        g1.m_members.clear();
        g2.m_members.clear();
        // a and b belong to their unique_ptrs and are destroyed before doc, which was declared
        // first. The list is emptied so that doc is not left with pointers to them.
        doc.m_video.clear();

        CFrelDoc back(0);
        EXPECT_TRUE(LoadIsRefused(bytes, back));
        EXPECT_EQ(back.GetClipCount(), 0);
    }
}
}
