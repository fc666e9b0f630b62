/*
 * Pins down the stored bytes of preview settings and presets, and checks how a new project takes
 * over a preset. The preview settings are a fixed-size block that is saved to a file of its own
 * and is also embedded in the preset record. Odd values are handled at two points: small whole
 * rates are multiplied while a preset loads, and unusable rates and sizes are replaced when asked
 * for, with the stored field left alone. The last test runs a preset choice through scripted
 * dialogs into a document.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/win/Folders.h"
#include "project/FrelDoc.h"
#include "project/Preset.h"
#include "project/PreviewSettings.h"
#include "project/services/ProjectServices.h"
#include "support/ArchiveBytes.h"

namespace {
// memcpy is used because the integers may be unaligned, as they are behind the preset's strings at
// offset 7.
int32_t Int(const BYTE* p) { int32_t v; std::memcpy(&v, p, 4); return v; }

std::vector<BYTE> RecordBytes(const PreviewSettings& s)
{
    std::vector<BYTE> b(PreviewSettings::kStoredSize);
    s.Write(b.data());
    return b;
}

std::vector<BYTE> FileBytes(const CString& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const CString& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
}

// The sound format starts at 184 and takes 18 bytes, so the compressor name follows at 202 without
// padding. Six integers of 4 bytes fill 332 to 355, and reserved bytes up to 359 close the block.
// A shift in this layout would misread stored files.
TEST(PreviewSettingsRecord, FieldsLieAtTheirOffsets)
{
    PreviewSettings s;
    s.compression.SetName("MJPEG");
    s.compression.dwQuality = 7500;
    s.soundFormat = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    s.SetSoundCompressor("PCM");
    s.reserved1[0] = 0xAA;
    s.rate = 12500;
    s.sizeMode = 1;
    s.sizeIndex = 3;
    s.width = 352;
    s.height = 288;
    s.createFile = 1;
    s.reserved2[3] = 0x55;
    const std::vector<BYTE> b = RecordBytes(s);
    EXPECT_EQ(std::memcmp(b.data(), "MJPEG", 6), 0);
    EXPECT_EQ(Int(&b[152]), 7500);
    EXPECT_EQ(b[184], 1);
    EXPECT_EQ(b[186], 2);
    EXPECT_EQ(Int(&b[188]), 44100);
    EXPECT_EQ(b[198], 16);
    EXPECT_EQ(std::memcmp(&b[202], "PCM\0", 4), 0);
    EXPECT_EQ(b[330], 0xAA);
    const int32_t ints[] = {12500, 1, 3, 352, 288, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Int(&b[332 + 4 * i]), ints[i]) << i;
    EXPECT_EQ(b[359], 0x55);

    PreviewSettings back;
    back.Read(b.data());
    EXPECT_EQ(RecordBytes(back), b);
}

TEST(PreviewSettingsRecord, UnusableRatesAndSizesAreGuardedWhereUsed)
{
    struct Case { LONG rate; int usable; };
    // Rates below 1000 fall back to 10000, while those above 10000000 are cut to that limit; both
    // bounds are themselves accepted.
    for (const Case& c : {Case{0, 10000}, Case{-5, 10000}, Case{999, 10000}, Case{1000, 1000}, Case{29970, 29970},
                          Case{10000000, 10000000}, Case{10000001, 10000000}}) {
        PreviewSettings s;
        s.rate = c.rate;
        EXPECT_EQ(s.UsableRate(), c.usable) << c.rate;
        EXPECT_EQ(s.rate, c.rate);
    }
    PreviewSettings s;
    s.width = 0;
    s.height = 50;
    // One bad side replaces the pair: width 0 makes the height of 50 give way to 120 as well.
    EXPECT_EQ(s.UsableSize(), CSize(160, 120));
    s.width = 20;
    EXPECT_EQ(s.UsableSize(), CSize(20, 50));
}

TEST(PreviewSettingsFile, MissingShortAndWhole)
{
    const CString path = PreviewSettingsFilePath();
    std::remove(path.c_str());
    PreviewSettings s;
    // 77 is not the default rate, so the check shows that a missing file overwrites the record
    // instead of leaving it as it was.
    s.rate = 77;
    LoadPreviewSettingsFile(s);
    std::vector<BYTE> b = RecordBytes(s);
    std::vector<BYTE> expected(PreviewSettings::kStoredSize, 0);
    // These are the offsets of quality, rate, width, height and the create-file flag; the other
    // bytes must be zero.
    for (auto [offset, value] : {std::pair{152, 7500}, {332, 10000}, {344, 160}, {348, 120}, {352, 1}})
        std::memcpy(&expected[size_t(offset)], &value, 4);
    EXPECT_EQ(b, expected);

    // A short file is ignored: the record keeps what it had.
    WriteBytes(path, std::vector<BYTE>(100, 0x11));
    PreviewSettings kept;
    kept.width = 5;
    LoadPreviewSettingsFile(kept);
    EXPECT_EQ(kept.width, 5);
    EXPECT_EQ(kept.rate, 0);

    // A whole record is saved and read back byte for byte; bytes beyond it are not read.
    PreviewSettings whole = PreviewSettings::MissingFileDefaults();
    whole.rate = 25000;
    whole.width = 352;
    whole.reserved2[0] = 9;
    ASSERT_TRUE(SavePreviewSettingsFile(whole));
    EXPECT_EQ(FileBytes(path), RecordBytes(whole));
    std::vector<BYTE> longer = RecordBytes(whole);
    longer.push_back(0xEE);
    WriteBytes(path, longer);
    PreviewSettings read;
    LoadPreviewSettingsFile(read);
    EXPECT_EQ(RecordBytes(read), RecordBytes(whole));
    std::remove(path.c_str());
}

TEST(PresetRecord, NewPresetBytesAndRoundTrip)
{
    CPreset preset;
    preset.m_strName = "PAL";
    preset.m_strDescription = "DV";
    preset.m_nFrameRate = 25000;
    preset.m_nBitsPerPixel = 24;
    preset.m_rcFrame = CRect(0, 0, 720, 576);
    const std::vector<BYTE> b = ArchiveBytes([&](CArchive& ar) { preset.Serialize(ar); });
    // Strings are a length byte and their characters, so PAL takes 4 bytes and DV 3. Then come six
    // integers, the rectangle, the 360-byte preview block, two compression records of 184, the
    // 512-byte sound format and a tail of 8 + 1028 that is zero in a new preset: 2323 bytes in
    // total.
    ASSERT_EQ(b.size(), 4 + 3 + 24 + 16 + 360 + 184 + 184 + 512 + 8 + 1028u);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(std::memcmp(&b[1], "PAL", 3), 0);
    const BYTE* ints = &b[4 + 3];
    const int32_t expected[] = {1, 2, 0, 0, 25000, 24, 0, 0, 720, 576};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Int(ints + 4 * i), expected[i]) << i;
    const BYTE* preview = ints + 40;
    EXPECT_EQ(Int(preview + 152), 7500);
    EXPECT_EQ(std::memcmp(preview + 202, "PCM\0", 4), 0);
    const int32_t previewInts[] = {10, 0, 0, 160, 120, 1, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Int(preview + 332 + 4 * i), previewInts[i]) << i;
    EXPECT_EQ(Int(preview + 360 + 152), 7500);  // movie quality
    EXPECT_EQ(Int(preview + 360 + 184 + 152), 0);  // sound record all zero
    for (size_t i = b.size() - 1028 - 8; i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;

    // Read back, the preview rate of 10 comes as 10 fps; everything else as it was.
    CPreset back;
    LoadBytes(b, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_previewSettings.rate, 10000);
    // Loading multiplied the stored 10 by 1000, so the field is set back before the two byte
    // images can match.
    back.m_previewSettings.rate = 10;
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { back.Serialize(ar); }), b);

    // Copies carry every byte, the reserved ones too.
    preset.m_reserved[1000] = 7;
    preset.m_nReserved2 = 3;
    preset.m_soundFormat[511] = 1;
    CPreset copy;
    copy = preset;
    EXPECT_EQ(ArchiveBytes([&](CArchive& ar) { copy.Serialize(ar); }),
              ArchiveBytes([&](CArchive& ar) { preset.Serialize(ar); }));
}

// Rates from 1 to 999 are taken as whole frames per second and become thousandths, so 25 is read
// as 25000. From 1000 up they are read unchanged, as are 0 and negative values.
TEST(PresetRecord, OldWholeRatesAreReadTimesAThousand)
{
    struct Case { LONG stored; LONG read; };
    for (const Case& c : {Case{25, 25000}, Case{1, 1000}, Case{999, 999000}, Case{1000, 1000}, Case{0, 0},
                          Case{-3, -3}}) {
        CPreset preset;
        preset.m_nFrameRate = c.stored;
        preset.m_previewSettings.rate = c.stored;
        const std::vector<BYTE> b = ArchiveBytes([&](CArchive& ar) { preset.Serialize(ar); });
        CPreset back;
        LoadBytes(b, [&](CArchive& ar) { back.Serialize(ar); });
        EXPECT_EQ(back.m_nFrameRate, c.read) << c.stored;
        EXPECT_EQ(back.m_previewSettings.rate, c.read) << c.stored;
    }
}

TEST(PresetRecord, AShortRecordChangesNothing)
{
    CPreset preset;
    preset.m_strName = "A";
    std::vector<BYTE> b = ArchiveBytes([&](CArchive& ar) { preset.Serialize(ar); });
    // With one byte missing the read fails at the very end, long after the name at the front. The
    // target still keeps its own name, so the preset may change only once the whole record has
    // been read.
    b.resize(b.size() - 1);
    CPreset target;
    target.m_strName = "keep";
    EXPECT_EQ(LoadCause(b, [&](CArchive& ar) { target.Serialize(ar); }), CArchiveException::endOfFile);
    EXPECT_EQ(target.m_strName, "keep");
}

TEST(PresetChoice, ANewProjectTakesTheChosenPreset)
{
    CScriptedMainFrameServices frame;
    CScriptedDialogFactory dialogs;
    CScriptedClock clock;
    CApplicationState app;
    auto pal = std::make_unique<CPreset>();
    pal->m_strName = "PAL";
    pal->m_rcFrame = CRect(0, 0, 720, 576);
    pal->m_nFrameRate = 25000;
    pal->m_nBitsPerPixel = 16;
    pal->m_nOverlayStrips = 3;
    pal->m_nSoundStrips = 4;
    pal->m_bSoundOn = TRUE;
    pal->m_movieCompression.SetName("MJPEG");
    pal->m_previewSettings.width = 180;
    WAVEFORMATEX stereo{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    // The format goes to the front of the 512-byte block, from where the document later takes the
    // channel count.
    std::memcpy(pal->m_soundFormat.data(), &stereo, sizeof stereo);
    // The copy has to be made while pal still owns its preset, since the push_back calls below
    // move both away.
    auto broken = std::make_unique<CPreset>(*pal);
    broken->m_strName = "zero rate";
    broken->m_nFrameRate = 0;
    app.m_presets.push_back(std::move(pal));
    app.m_presets.push_back(std::move(broken));
    CProjectServicesScope scope({&frame, nullptr, nullptr, nullptr, &dialogs, &clock, nullptr, &app});

    GeneralPropertiesRequest pick;
    // The index counts from 1 here: 1 picks PAL, the first in the list, and 2 the one with the
    // zero rate.
    pick.presetIndex = 1;
    dialogs.AnswerGeneralProperties(pick);
    CFrelDoc doc{0};
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(dialogs.m_generalShown.back().presetNames, (std::vector<CString>{"PAL", "zero rate"}));
    EXPECT_EQ(doc.GetFrameSize(), CSize(720, 576));
    EXPECT_EQ(doc.GetFrameRate(), 25000);
    EXPECT_EQ(doc.GetBitsPerPixel(), 16);
    // Three superimpose strips from the preset plus the three base strips 0 to 2.
    EXPECT_EQ(doc.GetVideoStripCount(), 6);
    EXPECT_EQ(doc.GetSoundStripCount(), 4);
    EXPECT_EQ(doc.m_movieCompression.GetName(), "MJPEG");
    EXPECT_EQ(doc.GetSoundFormatBlock()->nChannels, 2);
    EXPECT_EQ(frame.m_previewSettings.width, 180);

    // A preset rate of 0 is not applied: the dialog's rate stays.
    GeneralPropertiesRequest second;
    second.presetIndex = 2;
    second.framesPerSecond = 30.0;
    dialogs.AnswerGeneralProperties(second);
    CFrelDoc other{0};
    ASSERT_TRUE(other.OnNewDocument());
    EXPECT_EQ(other.GetFrameRate(), 30000);
}
