/*
 * Checks the settings record that is stored as a block of 184 bytes: a name field of 128, an
 * 8-byte frame rate and twelve 4-byte words. Write and Read convert between record and block, and
 * the tests look at raw bytes because that layout must not move. Others cover copying, the
 * defaults, and how names and codec codes relate to each other.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "media/CompressionSettings.h"

namespace {

// The parameter type accepts only four characters plus the terminating NUL. The first character
// becomes the lowest byte, and the cast to BYTE keeps a negative char from spreading into the
// upper bytes.
constexpr DWORD FourCC(const char (&c)[5])
{
    return DWORD(BYTE(c[0])) | (DWORD(BYTE(c[1])) << 8) | (DWORD(BYTE(c[2])) << 16) | (DWORD(BYTE(c[3])) << 24);
}

uint32_t U32At(const BYTE* b, int at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); }

// Gives the fields distinct values, so two that were swapped in the block would show up.
CompressionSettings Sample()
{
    CompressionSettings s;
    s.SetName("Cinepak Codec");
    s.frameRate = 29.97;
    s.bitDepth = 24;
    s.fccType = FourCC("vids");
    s.fccHandler = FourCC("cvid");
    s.dwKeyFrameEvery = 15;
    s.dwQuality = 7500;
    s.dwBytesPerSecond = 300000;
    s.dwFlags = 4 | 2;
    s.cbFormat = 40;
    s.cbParms = 12;
    s.dwInterleaveEvery = 3;
    return s;
}

TEST(CompressionSettings, FieldsSitAtTheirStoredOffsets)
{
    BYTE block[184];
    // The block is filled with 0xCC first, so a byte that Write leaves out cannot pass for a
    // written zero.
    std::memset(block, 0xCC, sizeof block);
    Sample().Write(block);

    // 14 bytes are the 13 characters and their NUL; the rest of the field must be cleared.
    EXPECT_EQ(std::memcmp(block, "Cinepak Codec", 14), 0);
    for (int i = 14; i < 128; ++i) EXPECT_EQ(block[i], 0) << "name field byte " << i;
    double rate;
    std::memcpy(&rate, block + 128, 8);
    EXPECT_EQ(rate, 29.97);
    const struct {
        int offset;
        uint32_t value;
    } words[] = {{136, 24}, {140, FourCC("vids")}, {144, FourCC("cvid")}, {148, 15}, {152, 7500}, {156, 300000},
                 {160, 6}, {164, 0}, {168, 40}, {172, 0}, {176, 12}, {180, 3}};
    for (const auto& w : words) EXPECT_EQ(U32At(block, w.offset), w.value) << "offset " << w.offset;
    // Little-endian, whatever the machine.
    EXPECT_EQ(block[144], 'c');
    EXPECT_EQ(block[147], 'd');
}

TEST(CompressionSettings, StoredBlockReadsBackToTheSameBytes)
{
    BYTE stored[184];
    // No two of these 184 bytes are equal, so any shift is noticed. Byte 73 becomes 512, which is
    // 0 in a byte, so the name ends there and what follows it must survive as well.
    for (int i = 0; i < 184; ++i) stored[i] = BYTE(i * 7 + 1);
    // Pointer fields mean nothing once stored; the record keeps none.
    std::memset(stored + 164, 0, 4);
    std::memset(stored + 172, 0, 4);

    CompressionSettings s;
    s.Read(stored);
    BYTE again[184];
    s.Write(again);
    EXPECT_EQ(std::memcmp(stored, again, 184), 0);

    // Stale pointer bytes from an old file are dropped, everything else kept.
    BYTE withPointers[184];
    std::memcpy(withPointers, stored, 184);
    std::memset(withPointers + 164, 0x5A, 4);
    std::memset(withPointers + 172, 0xA5, 4);
    CompressionSettings t;
    t.Read(withPointers);
    t.Write(again);
    EXPECT_EQ(std::memcmp(stored, again, 184), 0);
}

TEST(CompressionSettings, UnterminatedNameStaysInsideItsField)
{
    BYTE stored[184] = {};
    // All 128 bytes are used and no NUL follows, so GetName has to stop at the field size instead
    // of reading on into the frame rate.
    std::memset(stored, 'N', 128);
    stored[128] = 0x41;   // the frame rate's first byte, not part of the name
    CompressionSettings s;
    s.Read(stored);
    EXPECT_EQ(s.GetName(), CString(128, 'N'));

    CompressionSettings copy;
    copy.Copy(s);
    EXPECT_EQ(copy.GetName(), CString(128, 'N'));
    EXPECT_EQ(std::memcmp(&copy.frameRate, &s.frameRate, 8), 0);

    CompressionSettings named;
    named.SetName(CString(300, 'x'));
    // SetName keeps one byte for the NUL, so 300 characters are cut to 127, one fewer than a
    // stored name can hold.
    EXPECT_EQ(named.GetName(), CString(127, 'x'));
}

TEST(CompressionSettings, CopyKeepsTheNameBytesAfterTheNul)
{
    CompressionSettings target;
    // The T's mark bytes that Copy leaves alone: it writes 13 characters and the NUL at index 13,
    // nothing beyond.
    std::memset(target.name, 'T', sizeof target.name);
    target.dwQuality = 1;

    CompressionSettings source = Sample();
    source.name[20] = 'S';   // after the terminator: not copied
    target.Copy(source);

    EXPECT_EQ(target.GetName(), "Cinepak Codec");
    EXPECT_EQ(target.name[13], '\0');
    for (int i = 14; i < 128; ++i) EXPECT_EQ(target.name[i], 'T') << i;
    BYTE a[184], b[184];
    target.Write(a);
    source.Write(b);
    // 56 bytes are everything behind the name, 184 - 128, and they must match in full.
    EXPECT_EQ(std::memcmp(a + 128, b + 128, 56), 0);
}

TEST(CompressionSettings, DefaultsAreZeroButTheVideoQuality)
{
    BYTE video[184], sound[184], zero[184] = {};
    CompressionSettings::DefaultVideo().Write(video);
    CompressionSettings::DefaultSound().Write(sound);
    EXPECT_EQ(std::memcmp(sound, zero, 184), 0);
    EXPECT_EQ(U32At(video, 152), 7500u);
    // Once the quality is cleared, the whole block must be zero, which proves it was the only
    // field set.
    std::memset(video + 152, 0, 4);
    EXPECT_EQ(std::memcmp(video, zero, 184), 0);
}

TEST(CompressionSettings, NamesThatMeanNoCompressor)
{
    CompressionSettings s;
    EXPECT_TRUE(s.NamesNoVideoCompressor());
    EXPECT_TRUE(s.NamesNoSoundCompressor());
    s.SetName("Full Frames (Uncompressed)");
    EXPECT_TRUE(s.NamesNoVideoCompressor());
    for (const char* pcm : {"PCM", "pcm"}) {
        s.SetName(pcm);
        EXPECT_TRUE(s.NamesNoSoundCompressor()) << pcm;
        EXPECT_FALSE(s.NamesNoVideoCompressor()) << pcm;
    }
    // Names are matched by exact spelling: PCM and pcm count, Pcm does not, and the full-frames
    // name counts only with its capitals.
    for (const char* other : {"Pcm", "MPEG Layer-3", "full frames (uncompressed)"}) {
        s.SetName(other);
        EXPECT_FALSE(s.NamesNoSoundCompressor()) << other;
        EXPECT_FALSE(s.NamesNoVideoCompressor()) << other;
    }
}

TEST(CompressionSettings, FillNameFromCodecNamesTheCompressorThatWritesIt)
{
    struct Case {
        DWORD fcc;
        const char* name;
    } cases[] = {{FourCC("MJPG"), "Motion JPEG"}, {FourCC("DIVX"), "MPEG-4 Part 2"}, {FourCC("dvsd"), "DV Video Encoder"},
                 {FourCC("mjpg"), "Motion JPEG"}, {FourCC("H264"), "H.264"}, {FourCC("IV50"), ""},
                 {FourCC("Q!Z?"), ""}, {0, ""}};
    for (const Case& c : cases) {
        CompressionSettings s = CompressionSettings::DefaultVideo();
        s.fccType = FourCC("vids");
        s.fccHandler = c.fcc;
        s.FillNameFromCodec();
        EXPECT_EQ(s.GetName(), c.name) << c.fcc;
        EXPECT_EQ(s.dwQuality, 7500u);
    }

    CompressionSettings named = Sample();
    // The handler now points to another codec, but a name that is already set wins and stays.
    named.fccHandler = FourCC("MJPG");
    named.FillNameFromCodec();
    EXPECT_EQ(named.GetName(), "Cinepak Codec");
}

}
