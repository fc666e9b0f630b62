// The sound of a nested project: its own mix, in step with the outer timeline.
#include <gtest/gtest.h>

#include <cstring>

#include "media/SoundBlocks.h"
#include "platform/framework/Archive.h"
#include "project/FrelDoc.h"
#include "project/PaneDocSound.h"
#include "project/video/ProjectFileSupport.h"

namespace {
// Both derived fields follow from the arguments: Pcm(1, 8000, 16) gives a block of 2 bytes and
// 16000 bytes a second. The division rounds down, so 12 bits give a block of 1 byte, and a zero
// argument passes through to the derived fields; the silence test builds its odd formats that way.
WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits)
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = WORD(channels * bits / 8);
    f.nAvgBytesPerSec = f.nBlockAlign * rate;
    return f;
}

// The index counts 16-bit samples, not bytes, so in stereo data neighbouring indexes are the two
// channels. The copy avoids reading an int16_t through a byte pointer. The range is not checked: 2
// * i + 2 must not pass the end of the bytes.
int16_t Sample(const std::vector<BYTE>& bytes, size_t i)
{
    int16_t v;
    std::memcpy(&v, bytes.data() + 2 * i, 2);
    return v;
}
}

// A sound clip whose sample k of the timeline (16-bit mono) is k, counted in the
// wanted rate: a ramp that shows any gap or repeat.
class CRampSound : public CPaneSound {
    DECLARE_SERIAL(CRampSound)
public:
    BOOL Open(BOOL) override { return TRUE; }
    // The buffer comes from new[] and goes to the caller, who has to free it with delete[]. Length
    // and first sample both come from the SoundBlocks helpers, so neighbouring frames join without
    // a seam.
    DWORD GetAudio(int frame, BYTE** out, const WAVEFORMATEX* want, int rate, DWORD*) override
    {
        // The frame is relative to the clip, so adding the start gives the timeline frame. At 25
        // fps and 8000 Hz a frame has 320 samples, so timeline frame 5 begins with the value 1600.
        const int64_t f = int64_t(m_nStart) + frame;
        const int64_t bytes = SoundBlockBytes(f, *want, rate);
        const int64_t first = SoundBlockFirstSample(f, want->nSamplesPerSec, rate);
        BYTE* buffer = new BYTE[size_t(bytes)];
        for (int64_t i = 0; i < bytes / 2; ++i) {
            // The remainder keeps the value within int16_t; the ramp starts again at 0 only after
            // 30000 samples.
            const int16_t v = int16_t((first + i) % 30000);
            std::memcpy(buffer + 2 * i, &v, 2);
        }
        *out = buffer;
        return DWORD(bytes);
    }
};
// Loading a nested project has to create its clips from their stored class, so the ramp needs
// serial support like a real clip. It has no fields of its own and uses the inherited record.
IMPLEMENT_SERIAL(CRampSound, CPaneSound, VERSIONABLE_SCHEMA | 3)
static const CClassRegistrar registerRamp(RUNTIME_CLASS(CRampSound));

namespace {
struct NestedSound : ProjectFixture {
    // One frame at 25 fps is 320 samples or 640 bytes in this format.
    const WAVEFORMATEX mono = Pcm(1, 8000, 16);

    // A 25 fps project with 50 frames of ramp on its first sound strip.
    void FillSource(CFrelDoc& source, const WAVEFORMATEX& format)
    {
        // Rates are frames per second times 1000.
        source.m_nFrameRate = 25000;
        std::memcpy(source.GetSoundFormatBlock(), &format, sizeof format);
        auto* ramp = new CRampSound;
        // The second mark is an exclusive end: with the first at 0 the clip covers frames 0 to 49.
        ramp->m_marks[1] = 50;
        ramp->SetPosition(CPoint(0, 0));
        ramp->SetVisible(TRUE);
        // The document takes the raw pointer over; nothing here deletes the ramp.
        source.AddSoundClip(ramp);
        source.SetProjectPath(folder / "inner.frp");
    }
    std::unique_ptr<CPaneDocSound> Nested(const CFrelDoc& source, int rate = 25000)
    {
        auto clip = std::make_unique<CPaneDocSound>(folder / "inner.frp", rate, 0, source);
        clip->SetPosition(CPoint(0, 0));
        clip->SetVisible(TRUE);
        return clip;
    }
    // Owns the returned buffer at once, so it is freed on either way out. The check is an EXPECT
    // because an ASSERT can't be used in a function that returns a value.
    static std::vector<BYTE> Audio(CPaneSound& clip, int frame, const WAVEFORMATEX& want, int rate)
    {
        BYTE* data = nullptr;
        const DWORD bytes = clip.GetAudio(frame, &data, &want, rate, nullptr);
        std::unique_ptr<BYTE[]> owned(data);
        EXPECT_TRUE(data);
        return data ? std::vector<BYTE>(data, data + bytes) : std::vector<BYTE>();
    }
    // Unlike Audio, a mix without a buffer gives an empty vector and no test failure.
    static std::vector<BYTE> Mix(CFrelDoc& d, int f, const WAVEFORMATEX& format)
    {
        BYTE* data = nullptr;
        const int bytes = d.MixSound(f, &data, &format);
        std::unique_ptr<BYTE[]> owned(data);
        return data ? std::vector<BYTE>(data, data + bytes) : std::vector<BYTE>();
    }
};

TEST_F(NestedSound, NewClipAnswers)
{
    CFrelDoc source(1);
    FillSource(source, mono);
    source.m_soundCompression.fccType = 0;  // writes no sound: the block is taken all the same
    auto clip = Nested(source);
    EXPECT_EQ(clip->GetLength(), 50);
    EXPECT_EQ(clip->GetTypeName(), "DocSound");
    EXPECT_EQ(clip->GetIconIndex(), 14);
    EXPECT_EQ(clip->GetAlias(), "inner.frp");
    EXPECT_TRUE(clip->m_pNestedDoc->IsSoundOn());
    ASSERT_TRUE(clip->GetFileFormat());
    EXPECT_TRUE(CSoundConversion::SameFormat(*clip->GetFileFormat(), mono));
    EXPECT_TRUE(CSoundConversion::SameFormat(clip->GetDisplayFormat(), mono));
    // Two seconds of 16000 bytes: 50 * 16000 * 1000 / 25000 = 32000.
    EXPECT_EQ(clip->GetSourceLength(), 50 * 16000 * 1000 / 25000);
    ASSERT_EQ(clip->m_envelope.GetCount(), 2);
    // The envelope's last point sits on the last frame, 49, not on the length.
    EXPECT_EQ(clip->m_envelope.GetPoints()[1], CPoint(49, 128));
    EXPECT_TRUE(clip->IsValidLength(50));
    EXPECT_FALSE(clip->IsValidLength(51));
    EXPECT_EQ(clip->ClampRightEdge(80), 50);
    EXPECT_FALSE(clip->Tune(&doc));
}

TEST_F(NestedSound, EqualsTheNestedMixAtEqualRatesAndFormats)
{
    CFrelDoc source(1);
    FillSource(source, mono);
    auto clip = Nested(source);
    // With equal rates, frame f of the clip is frame f of the nested project, so the bytes must
    // match exactly.
    for (int f : {0, 1, 17, 49}) EXPECT_EQ(Audio(*clip, f, mono, 25000), Mix(source, f, mono)) << f;
    // Through the outer mixer too, placed later on the outer timeline.
    CFrelDoc outer(1);
    outer.m_nFrameRate = 25000;
    clip->SetPosition(CPoint(10, 0));
    outer.AddSoundClip(clip.release());
    // The clip starts at 10, so outer frame 13 is its frame 3. Frame 9 lies before it and must
    // still give a full block of zeros, not an empty one.
    EXPECT_EQ(Mix(outer, 13, mono), Mix(source, 3, mono));
    EXPECT_EQ(Mix(outer, 9, mono), std::vector<BYTE>(Mix(source, 0, mono).size(), 0));
}

TEST_F(NestedSound, ContinuousAtTwiceTheRate)
{
    CFrelDoc source(1);
    FillSource(source, mono);
    auto clip = Nested(source);
    // The 50 frames last two seconds, which is 100 frames at 50 fps. Each outer frame now takes
    // 160 samples, half a nested frame, so a block cut at the wrong half shows up as a jump in the
    // ramp.
    clip->ChangeRate(50000);
    ASSERT_EQ(clip->GetLength(), 100);
    std::vector<int16_t> joined;
    for (int f = 0; f < 100; ++f) {
        const std::vector<BYTE> block = Audio(*clip, f, mono, 50000);
        EXPECT_EQ(block.size(), size_t(SoundBlockBytes(f, mono, 50000)));
        for (size_t i = 0; i < block.size() / 2; ++i) joined.push_back(Sample(block, i));
    }
    ASSERT_EQ(joined.size(), 16000u);  // two seconds at 8000 Hz
    // The largest value is 15999, below the ramp's wrap at 30000, so index and sample can be
    // compared directly.
    for (size_t i = 0; i < joined.size(); ++i) ASSERT_EQ(joined[i], int16_t(i)) << i;
    // With an in-point the ramp starts that far in.
    clip->m_marks[0] = 10;
    EXPECT_EQ(Sample(Audio(*clip, 0, mono, 50000), 0), 1600);
}

TEST_F(NestedSound, OtherFormatsAreConvertedAndUnusableOnesAreSilent)
{
    CFrelDoc source(1);
    FillSource(source, mono);
    auto clip = Nested(source);
    const WAVEFORMATEX stereo = Pcm(2, 8000, 16);
    const std::vector<BYTE> converted = Audio(*clip, 5, stereo, 25000);
    EXPECT_EQ(converted.size(), size_t(SoundBlockBytes(5, stereo, 25000)));
    // Samples 20 and 21 are left and right of the tenth stereo pair. Frame 5 starts at 1600 on the
    // ramp, so a zero there would mean silence.
    EXPECT_EQ(Sample(converted, 20), Sample(converted, 21));  // both channels of one sample
    EXPECT_NE(Sample(converted, 20), 0);

    const WAVEFORMATEX broken[] = {Pcm(0, 8000, 16), Pcm(1, 0, 16), Pcm(1, 8000, 0), Pcm(1, 8000, 12)};
    for (WAVEFORMATEX format : broken) {
        CFrelDoc odd(1);
        FillSource(odd, format);
        auto silent = Nested(odd);
        // An unusable source format has no length in bytes, yet the clip still fills a whole block
        // of the wanted format with zeros.
        EXPECT_EQ(silent->GetSourceLength(), 0);
        const std::vector<BYTE> block = Audio(*silent, 3, mono, 25000);
        EXPECT_EQ(block, std::vector<BYTE>(size_t(SoundBlockBytes(3, mono, 25000)), 0));
    }
    // A wanted format that makes no block gives nothing, not a division by zero.
    BYTE* data = nullptr;
    WAVEFORMATEX none{};
    EXPECT_EQ(clip->GetAudio(0, &data, &none, 25000, nullptr), 0u);
    EXPECT_EQ(data, nullptr);
}

TEST_F(NestedSound, RecordRoundTripAndClone)
{
    CFrelDoc source(1);
    FillSource(source, mono);
    auto clip = Nested(source);
    // A third point makes the envelope differ from the one a new clip gets, so losing it would be
    // noticed.
    clip->m_envelope.Add(CPoint(20, 64));
    const std::vector<BYTE> bytes = ArchiveBytes([&](CArchive& ar) { clip->Serialize(ar); });
    CPaneDocSound back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    // Writing the loaded clip again and comparing bytes also covers stored fields that have no
    // check of their own.
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);
    EXPECT_EQ(back.m_envelope.GetCount(), 3);
    EXPECT_TRUE(CSoundConversion::SameFormat(*back.GetFileFormat(), mono));
    ASSERT_EQ(back.m_pNestedDoc->GetSoundClips().size(), 1u);
    EXPECT_EQ(back.m_pNestedDoc->GetProjectPath(), folder / "inner.frp");
    back.SetVisible(TRUE);
    EXPECT_EQ(Audio(back, 30, mono, 25000), Audio(*clip, 30, mono, 25000));

    std::unique_ptr<CPane> copy(clip->Clone());
    auto* twin = dynamic_cast<CPaneDocSound*>(copy.get());
    ASSERT_TRUE(twin);
    ASSERT_NE(twin->m_pNestedDoc.get(), clip->m_pNestedDoc.get());
    EXPECT_EQ(twin->m_envelope.GetCount(), 3);
    twin->SetVisible(TRUE);
    EXPECT_EQ(Audio(*twin, 7, mono, 25000), Audio(*clip, 7, mono, 25000));
    // Moving the twin's inner ramp to frame 400 takes it away from frame 7. The original must go
    // on sounding, which it could not do if both clips shared the inner document or its clips.
    twin->m_pNestedDoc->GetSoundClips()[0]->SetPosition(CPoint(400, 0));
    EXPECT_NE(Audio(*twin, 7, mono, 25000), Audio(*clip, 7, mono, 25000));
}

}  // namespace
