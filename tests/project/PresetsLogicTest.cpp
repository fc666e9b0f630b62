/*
 * Tests the logic behind two dialogs without opening a window: presets kept in a list, and preview
 * options kept in one settings record. Dialog requests go to lambdas that a test installs, and
 * message boxes to a scripted prompter, so a test plays the user by editing the request and
 * returning TRUE. Both logic classes work through pointers to data the test owns, so results are
 * read straight from that data. Steps within a test build on each other, because selection, list
 * and settings carry over.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/framework/ScriptedPrompter.h"
#include "project/PresetsLogic.h"
#include "project/PreviewOptionsLogic.h"
#include "project/services/ProjectServices.h"

namespace {
// A callback left unset answers FALSE, like a cancelled dialog, so a test installs only the
// dialogs it expects to open.
class CPresetDialogs : public CNullDialogFactory {
public:
    std::function<BOOL(GeneralPropertiesRequest&)> general;
    std::function<BOOL(PresetNameRequest&)> name;
    std::function<BOOL(SoundParamsRequest&)> sound;
    BOOL RunGeneralProperties(GeneralPropertiesRequest& r) override { return general ? general(r) : FALSE; }
    BOOL RunPresetName(PresetNameRequest& r) override { return name ? name(r) : FALSE; }
    BOOL RunSoundParams(SoundParamsRequest& r) override { return sound ? sound(r) : FALSE; }
};

// Baseline whose values reappear in the expected texts and numbers below, so changing one here
// means changing those too.
CPreset Pal()
{
    CPreset p;
    p.m_strName = "PAL";
    p.m_strDescription = "DV frames";
    p.m_bSoundOn = TRUE;
    p.m_soundCompression.fccType = 1;
    *p.GetSoundFormat() = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    p.m_rcFrame = CRect(0, 0, 720, 576);
    // Rates are held in thousandths of a frame per second: 25000 is shown as 25.00 fps.
    p.m_nFrameRate = 25000;
    p.m_nBitsPerPixel = 24;
    p.m_movieCompression.SetName("MJPEG");
    p.m_movieCompression.dwKeyFrameEvery = 15;
    p.m_movieCompression.dwBytesPerSecond = 1234;
    p.m_previewSettings.rate = 10000;
    return p;
}

struct Presets : testing::Test {
    Presets() : scope({nullptr, nullptr, nullptr, nullptr, &dialogs, nullptr, nullptr})
    {
        SetPrompter(&prompter);
        current = Pal();
        current.m_strName = "Current settings";
        auto ntsc = std::make_unique<CPreset>(Pal());
        ntsc->m_strName = "NTSC";
        ntsc->m_nFrameRate = 29970;
        ntsc->m_rcFrame = CRect(0, 0, 720, 480);
        ntsc->m_movieCompression.SetName("");
        list.push_back(std::move(ntsc));
    }
    // This body runs before the members are destroyed, so the global prompter pointer is cleared
    // while the prompter still exists.
    ~Presets() override { SetPrompter(nullptr); }
    CPresetDialogs dialogs;
    CScriptedPrompter prompter;
    // Declared after the dialogs it points to, so it is built after them and destroyed before
    // them.
    CProjectServicesScope scope;
    CPreset current;
    CPresetsLogic::PresetList list;
};
}

TEST(PresetSummary, TextsOfTheSettings)
{
    CPreset pal = Pal();
    CPreset plain = Pal();
    plain.m_bSoundOn = FALSE;
    plain.m_movieCompression.SetName("");
    plain.m_previewSettings.createFile = 0;
    plain.m_previewSettings.width = 320;
    plain.m_previewSettings.height = 240;
    plain.m_previewSettings.rate = 15500;
    CPreset slow = Pal();
    // Stays below the switch to Kb: 1000 prints as B/sec, while the baseline's 1234 prints in
    // Kb/sec.
    slow.m_movieCompression.dwBytesPerSecond = 1000;
    slow.m_previewSettings.compression.SetName("Motion JPEG");
    *slow.GetSoundFormat() = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    const CString general = "General Properies:\r\nSound: 44 KHz - 16 bits - Stereo\r\nFrame size: 720 x 576\r\n"
                            "Frames per second: 25.00 fps\r\nData type: 24 bites per pixel\r\n\r\n"
                            "Overlay strips: 1\r\nSound strips: 2\r\n\r\n";
    const struct {
        // A reference, so the presets above must outlive this table.
        const CPreset& preset;
        CString text;
    } cases[] = {
        {pal, general +
                  "Compression:\r\nMethod: MJPEG\r\nKey frames every 15 frames\r\nLimit data rate to 1.24 Kb/sec\r\n"
                  "Compression quality 75\r\n\r\nPreview Options:\r\nFrame size: 160 x 120\r\nFrame rate: 10.00 fps\r\n"
                  "Build to Disk - Play from Disk\r\nCompression:  None\r\n"},
        {plain, "General Properies:\r\nSound:  None\r\nFrame size: 720 x 576\r\nFrames per second: 25.00 fps\r\n"
                "Data type: 24 bites per pixel\r\n\r\nOverlay strips: 1\r\nSound strips: 2\r\n\r\n"
                "Compression:\r\nMethod: none\r\n\r\nPreview Options:\r\nFrame size: 320 x 240\r\nFrame rate: 15 fps\r\n"
                "Build to RAM - Play from RAM\r\n"},
        {slow, "General Properies:\r\nSound: 22 KHz - 16 bits - Mono\r\nFrame size: 720 x 576\r\n"
               "Frames per second: 25.00 fps\r\nData type: 24 bites per pixel\r\n\r\nOverlay strips: 1\r\n"
               "Sound strips: 2\r\n\r\nCompression:\r\nMethod: MJPEG\r\nKey frames every 15 frames\r\n"
               "Limit data rate to 1000 B/sec\r\nCompression quality 75\r\n\r\nPreview Options:\r\n"
               "Frame size: 160 x 120\r\nFrame rate: 10.00 fps\r\nBuild to Disk - Play from Disk\r\n"
               "Compression:  Motion JPEG\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(CPresetsLogic::FormatSummary(c.preset), c.text);
}

TEST_F(Presets, ListSelectionTextsAddLoadRenameDelete)
{
    CPresetsLogic logic(&current, &list);
    // Names are padded with spaces to a fixed width, so a short name gets more padding than a long
    // one.
    EXPECT_EQ(logic.GetListEntries(), std::vector<CString>{"NTSC            "});
    EXPECT_FALSE(logic.HasSelection());
    // With nothing selected the texts describe the current settings; after Select they describe
    // the chosen list entry.
    EXPECT_EQ(logic.GetCompressorText(), "MJPEG");
    logic.Select(0);
    EXPECT_TRUE(logic.HasSelection());
    EXPECT_EQ(logic.GetDescriptionText(), "DV frames");
    EXPECT_EQ(logic.GetCompressorText(), "Full Frame");
    EXPECT_EQ(logic.GetFrameSizeText(), "720 x 480");
    EXPECT_EQ(logic.GetFrameRateText(), "29.97 fps");

    dialogs.name = [](PresetNameRequest& r) {
        EXPECT_TRUE(r.name.empty());
        r.name = "Mine";
        r.description = "mine too";
        return TRUE;
    };
    ASSERT_TRUE(logic.OnAdd());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(logic.GetSelection(), 1);
    EXPECT_EQ(list[1]->m_strName, "Mine");
    // The new preset copies the current settings (25000), not the NTSC entry that was selected
    // when Add ran (29970).
    EXPECT_EQ(list[1]->m_nFrameRate, 25000);

    logic.Select(0);
    ASSERT_TRUE(logic.OnLoad());
    EXPECT_EQ(current.m_nFrameRate, 29970);
    // Load replaced the current settings with the selected preset's; Restore brings back the
    // earlier ones, name included.
    ASSERT_TRUE(logic.OnRestore());
    EXPECT_EQ(current.m_nFrameRate, 25000);
    EXPECT_EQ(current.m_strName, "Current settings");

    dialogs.name = [](PresetNameRequest& r) {
        EXPECT_EQ(r.name, "NTSC");
        r.name = "US";
        return TRUE;
    };
    ASSERT_TRUE(logic.OnRename());
    EXPECT_EQ(logic.GetListEntries()[0], "US              ");

    // The reply is scripted before the call that asks for it. A No makes OnDelete return FALSE,
    // and the later size check shows that only the Yes removed an entry.
    prompter.Answer(IDNO);
    EXPECT_FALSE(logic.OnDelete());
    prompter.Answer(IDYES);
    ASSERT_TRUE(logic.OnDelete());
    EXPECT_EQ(prompter.Messages().back().text, "Are you sure you want to delete this preset 'US'?");
    EXPECT_EQ(list.size(), 1u);
    // One preset remains, yet the selection is cleared instead of moving to it.
    EXPECT_FALSE(logic.HasSelection());
}

TEST_F(Presets, OkOverwritesTheSelectedPresetWithTheCurrentSettings)
{
    CPresetsLogic logic(&current, &list);
    logic.Select(0);
    logic.OnOK();
    EXPECT_EQ(list[0]->m_nFrameRate, 25000);
    EXPECT_EQ(list[0]->m_rcFrame, CRect(0, 0, 720, 576));
    EXPECT_EQ(list[0]->m_movieCompression.GetName(), "MJPEG");
    // OK replaces the settings but keeps the entry's own name, so "Current settings" does not leak
    // into the list.
    EXPECT_EQ(list[0]->m_strName, "NTSC");
}

TEST_F(Presets, GeneralAndSoundPropertiesGoBackAndForth)
{
    current.m_nFrameRate = 29970;
    current.m_nBitsPerPixel = 16;
    CPresetsLogic logic(&current, &list);
    dialogs.general = [](GeneralPropertiesRequest& r) {
        EXPECT_DOUBLE_EQ(r.framesPerSecond, 29.97);
        EXPECT_EQ(r.frameWidth, 720);
        // The dialog takes the colour depth as an index: 1 stands for 16 bits and, further down, 2
        // for 8 bits.
        EXPECT_EQ(r.bitsIndex, 1);
        return TRUE;  // nothing edited
    };
    ASSERT_TRUE(logic.OnGeneralProperties());
    // The rate passes through the dialog as a double, and an unedited 29.97 must come back as
    // exactly 29970.
    EXPECT_EQ(current.m_nFrameRate, 29970);
    EXPECT_EQ(current.m_nBitsPerPixel, 16);

    current.m_nFrameRate = 29999;  // shown as 29.99
    dialogs.general = [](GeneralPropertiesRequest& r) {
        r.framesPerSecond = 12.345;
        r.frameWidth = 352;
        r.frameHeight = 288;
        r.bitsIndex = 2;
        return TRUE;
    };
    ASSERT_TRUE(logic.OnGeneralProperties());
    EXPECT_EQ(current.m_nFrameRate, 12345);
    EXPECT_EQ(current.GetFrameSize(), CSize(352, 288));
    EXPECT_EQ(current.m_nBitsPerPixel, 8);

    *current.GetSoundFormat() = {};
    dialogs.sound = [](SoundParamsRequest& r) {
        // A cleared sound format is offered as PCM, 22050 Hz, mono instead of as zeros.
        EXPECT_EQ(r.compressor, "PCM");
        EXPECT_EQ(r.format.nSamplesPerSec, 22050u);
        EXPECT_EQ(r.format.nChannels, 1);
        r.compressor = CString(200, 'a');
        r.format.nChannels = 2;
        return TRUE;
    };
    ASSERT_TRUE(logic.OnSoundProperties());
    // A compressor name that is too long is cut, here from 200 characters to 127.
    EXPECT_EQ(current.m_soundCompression.GetName(), CString(127, 'a'));
    EXPECT_EQ(current.GetSoundFormat()->nChannels, 2);
}

TEST(PreviewOptions, SizesRatesAndEnabledControls)
{
    PreviewSettings s = PreviewSettings::MissingFileDefaults();
    s.rate = 12500;  // shows 12 fps
    CPreviewOptionsLogic logic(&s, CSize(720, 576));
    PreviewOptionsValues v = logic.GetValues();
    EXPECT_EQ(v.framesPerSecond, 12);
    EXPECT_FALSE(CPreviewOptionsLogic::SizeControlsEnabled(v));
    EXPECT_TRUE(CPreviewOptionsLogic::CompressorButtonsEnabled(v));

    struct Case { BOOL user; int index; int w, h; CSize stored; };
    // Without user sizes the width and height passed in are ignored. Indexes 0 and 1 are fixed
    // sizes; 2, 3 and 4 are a quarter, half and all of the project frame, so 720 x 576 gives 180 x
    // 144 for index 2.
    for (const Case& c : {Case{FALSE, 0, 999, 999, {160, 120}}, Case{FALSE, 1, 5, 5, {320, 240}},
                          Case{FALSE, 2, 0, 0, {180, 144}}, Case{FALSE, 3, 0, 0, {360, 288}},
                          Case{FALSE, 4, 0, 0, {720, 576}}, Case{TRUE, 1, 352, 288, {352, 288}}}) {
        v.userDefined = c.user;
        v.sizeIndex = c.index;
        v.width = c.w;
        v.height = c.h;
        ASSERT_TRUE(logic.Apply(v));
        EXPECT_EQ(CSize(s.width, s.height), c.stored) << c.index;
        EXPECT_EQ(s.sizeMode, c.user ? 1 : 0);
        // The index is stored even in user mode, where it does not affect the size.
        EXPECT_EQ(s.sizeIndex, c.index);
    }
    // The rate stays as stored unless edited.
    EXPECT_EQ(s.rate, 12500);
    // Differs from the 12 shown, so it counts as an edit and is stored as 25 * 1000. An untouched
    // 12 must not turn 12500 into 12000.
    v.framesPerSecond = 25;
    v.createFile = FALSE;
    ASSERT_TRUE(logic.Apply(v));
    EXPECT_EQ(s.rate, 25000);
    EXPECT_EQ(s.createFile, 0);
    EXPECT_FALSE(CPreviewOptionsLogic::CompressorButtonsEnabled(logic.GetValues()));

    v.framesPerSecond = 10001;
    EXPECT_FALSE(logic.Apply(v));
    v.framesPerSecond = 25;
    // The last case left user mode on, so this width matters; the refused Apply leaves the stored
    // 352 alone.
    v.width = 0;
    EXPECT_FALSE(logic.Apply(v));
    EXPECT_EQ(s.width, 352);

    // Tiny project frames still give a picture.
    CPreviewOptionsLogic tiny(&s, CSize(2, 3));
    // A quarter of 2 x 3 is 0 x 0 in whole numbers, so each side is raised to 1.
    EXPECT_EQ(tiny.StandardSize(2), CSize(1, 1));
}
