/*
 * Runs the document's output commands (preview, movie file, picture sequence and single picture)
 * with scripted services, and checks both the files written and the frames asked for. The Output
 * fixture sets up a 64 x 48 project at 15 fps with uncompressed pictures and 16-bit mono sound,
 * and installs the scripted chooser, prompter and services. CColorClip stands at the drawing end
 * and logs each request, while the movies are read back from a temporary folder. Selections are
 * half-open for previews and movies, but a picture sequence includes its end frame.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "lib/Zuwa/Zuwa.h"
#include "media/Image.h"
#include "media/MyException.h"
#include "media/MovieFileSupport.h"
#include "media/SoundBlocks.h"
#include "platform/framework/ScriptedFileChooser.h"
#include "platform/framework/ScriptedPrompter.h"
#include "project/FrelDoc.h"
#include "project/OutputPalette.h"
#include "project/PaneVideo.h"
#include "project/services/ProjectServices.h"

namespace fs = std::filesystem;

namespace {
// A clip of one colour that records the clip-relative frames it was asked for.
class CColorClip : public CPaneVideo {
public:
    CColorClip(BYTE r, BYTE g, BYTE b, int start, int length) : m_r(r), m_g(g), m_b(b)
    {
        // Sets the out-point to the length, so the clip lasts that many frames from its start.
        m_marks[1] = DWORD(length);
        SetPosition(CPoint(start, 0));
        SetVisible(TRUE);
    }
    void GetFrame(double t, CImage* out, BOOL) override
    {
        // Logged before the possible throw, so a failing frame is in the list too. GetStart() is
        // added, which makes the numbers timeline frames; for a clip starting at 0 both counts
        // agree.
        asked.push_back(int(t) + GetStart());
        if (throwAt >= 0 && int(t) + GetStart() == throwAt) throw new CMyException(3);
        BYTE* bits = out->GetBits();
        for (LONG y = 0; y < out->GetHeight(); ++y)
            for (LONG x = 0; x < out->GetWidth(); ++x) {
                // Pixels are three bytes in the order blue, green, red. Rows are found through the
                // stride because they may carry padding.
                BYTE* p = bits + y * out->GetStride() + 3 * x;
                p[0] = m_b, p[1] = m_g, p[2] = m_r;
            }
    }
    BYTE m_r, m_g, m_b;
    std::vector<int> asked;
    // Timeline frame at which drawing fails; a negative value switches the failure off.
    int throwAt = -1;
};

class CaptionFrame : public CScriptedMainFrameServices {
public:
    void ShowPreviewFrame(const CImage* image, const CString& caption) override
    {
        // The base class records the call as well, so its own log stays complete.
        CScriptedMainFrameServices::ShowPreviewFrame(image, caption);
        captions.push_back(caption);
        // A call without an image adds a caption but no size, so the two lists can differ in
        // length and must not be paired by index.
        if (image) sizes.push_back(CSize(image->GetWidth(), image->GetHeight()));
    }
    std::vector<CString> captions;
    std::vector<CSize> sizes;
};

struct TempDir {
    // The process id in the name keeps test programs that run side by side apart. Leftovers under
    // the same name are removed first, because the tests count the folder's entries.
    TempDir() : path(fs::temp_directory_path() / ("frel-output-" + std::to_string(::getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    CString File(const char* name) const { return (path / name).string(); }
    // Counts the entries directly in the folder. Tests use it to show that no temporary or
    // half-written file stays beside the result.
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }
    fs::path path;
};

struct Output : testing::Test {
    // The scope is declared after the services it points at and before the document, so the
    // document is destroyed while its services are still installed.
    Output() : scope({&frame, &strips, &navigator, &processing, &dialogs, &clock, &shell, &app})
    {
        SetFileChooser(&chooser);
        SetPrompter(&prompter);
        doc.m_nFrameWidth = 64;
        doc.m_nFrameHeight = 48;
        // Frame rates are given in thousandths, so this is 15 fps.
        doc.m_nFrameRate = 15000;
        doc.m_movieCompression.SetName("Full Frames (Uncompressed)");
        doc.m_soundCompression.SetName("PCM");
        const WAVEFORMATEX pcm = moviefile::Pcm(22050, 1, 16);
        std::memcpy(doc.m_soundFormat.data(), &pcm, sizeof pcm);
        doc.m_soundCompression.fccType = 1;
        // Automatic playing is on for all these tests, so an empty shell.m_opened means that the
        // command itself decided not to open the movie.
        app.m_bAutoPlay = TRUE;
    }
    ~Output() override
    {
        // The chooser and prompter are members of this fixture, so the global pointers to them
        // have to be cleared before they go away.
        SetFileChooser(nullptr);
        SetPrompter(nullptr);
    }
    CColorClip* Clip(int start, int length, BYTE r = 200, BYTE g = 100, BYTE b = 50)
    {
        // The clip is handed to the document; the returned pointer is only for looking at what was
        // asked of it.
        auto* clip = new CColorClip(r, g, b, start, length);
        doc.AddVideoClip(clip);
        return clip;
    }
    CaptionFrame frame;
    CScriptedStripViewProgress strips;
    CScriptedNavigatorProgress navigator;
    CScriptedProcessingDialog processing;
    CScriptedDialogFactory dialogs;
    CScriptedClock clock;
    CScriptedShell shell;
    CApplicationState app;
    CScriptedFileChooser chooser;
    CScriptedPrompter prompter;
    CProjectServicesScope scope;
    CFrelDoc doc{0};
    TempDir dir;
};
}

TEST(OutputBits, PackRgb555AndSixteenBitRows)
{
    struct Case { BYTE r, g, b; WORD packed; };
    // Each channel keeps its upper five bits. In the last case 7 drops to 0 while 8 and 15 both
    // become 1, which gives 1 << 5 | 1 = 0x21.
    for (const Case& c : {Case{255, 255, 255, 0x7FFF}, Case{0, 0, 0, 0}, Case{255, 0, 0, 0x7C00},
                          Case{0, 255, 0, 0x03E0}, Case{0, 0, 255, 0x001F}, Case{7, 8, 15, 0x0021}})
        EXPECT_EQ(PackRgb555(c.r, c.g, c.b), c.packed) << int(c.r) << "," << int(c.g) << "," << int(c.b);

    // Rows padded to 4 bytes; the buffer leaves a palette's room and one row more.
    struct Size { int width, height, bits; size_t bytes; };
    // Three 16-bit pixels take 6 bytes, padded to 8, and two rows plus the spare one make 24. The
    // 1024 bytes are 256 palette entries of 4 bytes. A 24-bit project needs no conversion and so
    // gets no buffer.
    for (const Size& s : {Size{3, 2, 16, 8 * 3 + 1024}, Size{2, 2, 16, 4 * 3 + 1024}, Size{5, 1, 8, 8 * 2 + 1024},
                          Size{64, 48, 24, 0}}) {
        CFrelDoc doc{0};
        doc.m_nFrameWidth = s.width;
        doc.m_nFrameHeight = s.height;
        doc.m_nBitsPerPixel = s.bits;
        ASSERT_TRUE(doc.AllocConversionBuffer());
        EXPECT_EQ(doc.m_conversionBuffer.size(), s.bytes) << s.width << "x" << s.height << "@" << s.bits;
    }
    CFrelDoc doc{0};
    doc.m_nFrameWidth = 3;
    doc.m_nFrameHeight = 2;
    doc.m_nBitsPerPixel = 16;
    ASSERT_TRUE(doc.AllocConversionBuffer());
    // Bottom-up 24-bit rows of 12 bytes: white, red, blue; then black, green, grey.
    const BYTE bits[24] = {255, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 255, 0, 128, 128, 128, 0, 0, 0};
    // Rows keep their order, so row 0 of the output belongs to row 0 of the input. Grey 128
    // becomes 16 in each channel: 16 << 10 | 16 << 5 | 16 = 0x4210.
    const BYTE* out = doc.ConvertFrameBits(bits);
    const WORD expected[2][3] = {{0x7FFF, 0x7C00, 0x001F}, {0x0000, 0x03E0, 0x4210}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(WORD(out[y * 8 + 2 * x] | out[y * 8 + 2 * x + 1] << 8), expected[y][x]) << x << "," << y;
}

TEST(OutputBits, EightBitFramesTakeTheNearestPaletteEntry)
{
    const COutputPalette& palette = COutputPalette::Get();
    auto color = [&](BYTE i) { const RGBQUAD q = palette.GetColors()[i]; return std::array<int, 3>{q.rgbRed, q.rgbGreen, q.rgbBlue}; };
    // The tests compare the colour behind the returned index and not the index itself, so the
    // order of the palette is free to change.
    EXPECT_EQ(color(palette.Nearest(255, 255, 255)), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(color(palette.Nearest(255, 0, 0)), (std::array<int, 3>{255, 0, 0}));
    // 102 and 204 are multiples of 51, so this colour lies exactly on a cube with six levels a
    // channel and must be returned unchanged.
    EXPECT_EQ(color(palette.Nearest(0, 102, 204)), (std::array<int, 3>{0, 102, 204}));
    // A grey between two of the cube's takes one of the 40 extra greys.
    EXPECT_EQ(color(palette.Nearest(80, 80, 80)), (std::array<int, 3>{80, 80, 80}));
}

TEST_F(Output, PreviewStepsPickFramesAndPaceThem)
{
    Clip(0, 200);
    // The end is not included: frames 0 to 99 belong to the selection.
    int range[2] = {0, 100};
    doc.SetTimeSelection(range);
    PreviewSettings settings = PreviewSettings::MissingFileDefaults();
    settings.createFile = 0;
    settings.width = 40;
    settings.height = 30;
    frame.SetPreviewSettings(settings);
    doc.Preview();
    auto* clip = static_cast<CColorClip*>(doc.GetVideoClips()[0]);
    ASSERT_EQ(clip->asked.size(), 66u);
    // A 15 fps project shown at 10 fps moves on by 1.5 frames on average, here in steps of 2 and
    // 1. After 65 such steps the position is about 97.5, which is why frame 98 is the last of the
    // 66.
    const std::vector<int> first(clip->asked.begin(), clip->asked.begin() + 8);
    EXPECT_EQ(first, (std::vector<int>{0, 2, 4, 5, 7, 8, 10, 11}));
    EXPECT_EQ(frame.sizes.back(), CSize(40, 30));
    // 66 frames at 10 fps: 6.6 seconds.
    EXPECT_EQ(clock.m_nTicks, 6600u);
    EXPECT_FALSE(processing.m_bExists);
    EXPECT_EQ(processing.m_positions.back(), 98);
    EXPECT_EQ(strips.m_lines[0], -1);

    // A faster preview repeats frames; bytes of the record that make no rate count as 10 fps.
    clip->asked.clear();
    range[1] = 10;
    doc.SetTimeSelection(range);
    settings.rate = 30000;
    frame.SetPreviewSettings(settings);
    doc.BuildPreview();
    // At 30 fps the step is half a frame, so each frame from 1 to 9 is drawn twice and frame 0
    // once, 19 pictures in all.
    EXPECT_EQ(clip->asked, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}));
    clip->asked.clear();
    settings.rate = 0;
    frame.SetPreviewSettings(settings);
    doc.BuildPreview();
    EXPECT_EQ(clip->asked, (std::vector<int>{0, 2, 4, 5, 7, 8}));
}

TEST_F(Output, AMovieOfTheSelectionHoldsItsFramesAndTheirSound)
{
    CColorClip* clip = Clip(0, 30);
    const int range[2] = {10, 20};
    doc.SetTimeSelection(range);
    const CString path = dir.File("out.avi");
    // The answer has to be queued before the command runs, since the command asks for the file
    // name itself.
    chooser.Answer(path);
    doc.OnFileMovieFromSelection();
    EXPECT_EQ(clip->asked, (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(shell.m_opened, std::vector<CString>{path});
    EXPECT_EQ(frame.m_nRedraws, 1);
    EXPECT_TRUE(frame.m_bPreviewEnabled);
    EXPECT_EQ(navigator.m_nMark, -1);
    EXPECT_TRUE(navigator.m_bEnabled);
    // A single entry shows that no working file is left next to the finished movie.
    EXPECT_EQ(dir.Entries(), 1u);

    const moviefile::Movie movie = moviefile::ReadMovie(path);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.width, 64);
    EXPECT_EQ(movie.height, 48);
    ASSERT_EQ(movie.frames.size(), 10u);
    const std::vector<BYTE>& first = movie.frames[0];
    // The default clip colour is red 200, green 100, blue 50, and it reads back in the order blue,
    // green, red.
    EXPECT_EQ((std::array<int, 3>{first[0], first[1], first[2]}), (std::array<int, 3>{50, 100, 200}));
    EXPECT_EQ(movie.sampleRate, 22050);
    // Sound as long as the pictures: blocks of frames 10..19 of the shared rule.
    const int64_t samples = SoundBlockFirstSample(20, 22050, 15000) - SoundBlockFirstSample(10, 22050, 15000);
    // At 22050 samples a second and 15 fps a frame lasts 1470 samples. Ten frames make 14700
    // samples, or 29400 bytes at two bytes each.
    EXPECT_EQ(int64_t(movie.audioPackets.size()), samples * 2);
}

TEST_F(Output, SixteenBitMoviesAndTheirWhite)
{
    Clip(0, 3, 255, 255, 255);
    doc.m_nBitsPerPixel = 16;
    const CString path = dir.File("white.avi");
    const MovieResult result = doc.MakeMovie(path, 0, 3, 1.0, FALSE, 0);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.frames, 3);
    const moviefile::Movie movie = moviefile::ReadMovie(path);
    ASSERT_EQ(movie.packets.size(), 3u);
    ASSERT_GE(movie.packets[0].size(), 2u);
    // Reads the stored packet and not a decoded frame, because only the packet shows the 16-bit
    // form. White in five bits a channel is 0x7FFF.
    EXPECT_EQ(movie.packets[0][0] | movie.packets[0][1] << 8, 0x7FFF);
    // The conversion buffer lives only as long as the movie is being written.
    EXPECT_TRUE(doc.m_conversionBuffer.empty());
}

TEST_F(Output, EscAfterSomeFramesFinishesAValidShorterMovieWithoutAutoPlay)
{
    Clip(0, 30);
    // The limit of 3 lets a fourth frame through before the writing stops, hence four frames in
    // the file and sound for exactly four, 4 x 1470 samples.
    processing.m_nCancelAfter = 3;
    const CString path = dir.File("stopped.avi");
    chooser.Answer(path);
    doc.OnFileMovie();
    EXPECT_TRUE(shell.m_opened.empty());
    EXPECT_TRUE(doc.m_bCancel);
    const moviefile::Movie movie = moviefile::ReadMovie(path);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.frames.size(), 4u);
    EXPECT_EQ(int64_t(movie.audioPackets.size()), SoundBlockFirstSample(4, 22050, 15000) * 2);
}

TEST_F(Output, AFailureMidMovieKeepsTheOlderFileAndReportsIt)
{
    CColorClip* clip = Clip(0, 30);
    clip->throwAt = 5;
    const CString path = dir.File("old.avi");
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the command starts.
    std::ofstream(path) << "the older movie";
    chooser.Answer(path);
    doc.OnFileMovie();
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the older movie");
    // The unfinished movie must be gone as well: only the older file remains.
    EXPECT_EQ(dir.Entries(), 1u);
    EXPECT_TRUE(shell.m_opened.empty());
    EXPECT_EQ(prompter.Messages().size(), 1u);
    EXPECT_FALSE(processing.m_bExists);
    EXPECT_TRUE(frame.m_bPreviewEnabled);

    // A full disk: the writer cannot write a frame.
    clip->throwAt = -1;
    // By default this signal ends the process when a file grows past the limit. Ignored, it turns
    // into a failed write that the movie writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // One 64 x 48 picture takes 9216 bytes, so 20 KiB hold two of them but not a third. Only the
    // soft limit is lowered, which allows it to be raised again afterwards.
    small.rlim_cur = 20 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const MovieResult result = doc.MakeMovie(path, 0, 30, 1.0, FALSE, 0);
    // Restored before any check, so that output from the test program itself is not cut short by
    // the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(result.written);
    in = std::ifstream(path);
    std::getline(in, text);
    EXPECT_EQ(text, "the older movie");
    EXPECT_EQ(dir.Entries(), 1u);
}

TEST_F(Output, PictureSequenceOfTheSelectionIncludesItsEndFrame)
{
    CColorClip* clip = Clip(0, 30);
    const int range[2] = {10, 20};
    doc.SetTimeSelection(range);
    chooser.Answer(dir.File("name.bmp"));
    doc.OnFileSequenceFromSelection();
    EXPECT_EQ(clip->asked.size(), 11u);
    EXPECT_EQ(dir.Entries(), 11u);
    for (int f = 10; f <= 20; ++f) {
        char name[32];
        // The project frame number goes between the chosen name and its extension, with at least
        // three digits: name.bmp becomes name010.bmp for frame 10.
        std::snprintf(name, sizeof name, "name%03d.bmp", f);
        EXPECT_TRUE(fs::exists(dir.path / name)) << name;
    }
    EXPECT_TRUE(prompter.Messages().empty());

    // A picture the library cannot write stops the sequence and says why; the files written stay.
    EXPECT_FALSE(doc.WriteFileSequence(0, 5, (dir.File("none") + "/x.bmp").c_str()));
    // One message for a range of several pictures shows that the first failure ends the sequence.
    EXPECT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(dir.Entries(), 11u);
}

TEST_F(Output, PictureCommandsHoldAnImageBufferFromTheirDialogToTheirLastPicture)
{
    // Counts the library's live buffers at the dialog and at every picture the clip draws.
    struct CountingChooser : IFileChooser {
        bool Choose(const FileChooserRequest&, CString& p) override
        {
            // Counted before the answer is decided, so a cancelled dialog is measured too. An
            // empty path stands for cancelling.
            atDialog = WA::LiveCount();
            if (path.empty()) return false;
            p = path;
            return true;
        }
        CString path;
        int atDialog = -1;
    } counting;
    struct CountingClip : CColorClip {
        using CColorClip::CColorClip;
        void GetFrame(double t, CImage* out, BOOL effects) override
        {
            live.push_back(WA::LiveCount());
            CColorClip::GetFrame(t, out, effects);
        }
        std::vector<int> live;
    };
    auto* clip = new CountingClip(1, 2, 3, 0, 3);
    doc.AddVideoClip(clip);
    SetFileChooser(&counting);
    // Taken after the setup, so that any difference comes from the commands alone.
    const int before = WA::LiveCount();
    struct Case { const char* name; void (CFrelDoc::*command)(); size_t pictures; };
    for (const Case& c : {Case{"seq.bmp", &CFrelDoc::OnFileSequence, 3}, Case{"frame.bmp", &CFrelDoc::OnExportFrame, 1},
                          Case{"", &CFrelDoc::OnFileSequence, 0}}) {
        counting.path = *c.name ? dir.File(c.name) : CString();
        clip->live.clear();
        (doc.*c.command)();
        EXPECT_EQ(counting.atDialog, before + 1) << c.name;
        // Comparing whole vectors checks two things at once: how many pictures were drawn (3, 1 or
        // 0) and that the one extra buffer was there at each of them.
        EXPECT_EQ(clip->live, std::vector<int>(c.pictures, before + 1)) << c.name;
        // The buffer has to be given back on each path, including the cancelled dialog.
        EXPECT_EQ(WA::LiveCount(), before) << c.name;
    }
    // The counting chooser is a local object, so the global pointer must leave it before the test
    // returns.
    SetFileChooser(&chooser);
}

TEST_F(Output, ThePreviewMovieHoldsThePreviewSettingsOnlyWhileItIsWritten)
{
    Clip(0, 30);
    CFrelDoc owner;  // owns a preview movie name
    owner.m_movieCompression.SetName("Full Frames (Uncompressed)");
    owner.m_soundCompression.SetName("PCM");
    owner.m_soundCompression.fccType = 1;
    const WAVEFORMATEX mono = moviefile::Pcm(22050, 1, 16);
    std::memcpy(owner.m_soundFormat.data(), &mono, sizeof mono);
    owner.AddVideoClip(new CColorClip(10, 20, 30, 0, 30));
    const int range[2] = {0, 15};
    owner.SetTimeSelection(range);
    PreviewSettings settings = PreviewSettings::MissingFileDefaults();
    settings.compression.SetName("Full Frames (Uncompressed)");
    settings.soundFormat = moviefile::Pcm(11025, 1, 16);
    settings.SetSoundCompressor("PCM");
    settings.width = 32;
    settings.height = 24;
    // Five pictures a second from a 15 fps project means one for every three project frames, so
    // the 15 selected frames give 5 pictures.
    settings.rate = 5000;
    frame.SetPreviewSettings(settings);
    const MovieResult result = owner.MakePreviewFile();
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.frames, 5);
    // The project's own size, rate and formats must be back after the call, although the file was
    // written with the preview's 32 x 24 pictures and 11025 Hz sound.
    EXPECT_EQ(owner.GetFrameSize(), CSize(320, 240));
    EXPECT_EQ(owner.GetFrameRate(), 15000);
    EXPECT_EQ(owner.m_movieCompression.GetName(), "Full Frames (Uncompressed)");
    EXPECT_EQ(owner.GetSoundFormatBlock()->nSamplesPerSec, 22050u);
    EXPECT_FALSE(owner.m_bPreviewSettingsHeld);
    EXPECT_TRUE(owner.IsPreviewFileCurrent());
    // Captions give the project time of each frame; the double accumulator picks 0, 4, 7, 10, 13.
    EXPECT_EQ(frame.captions.back(), owner.FormatTime(13));
    const moviefile::Movie movie = moviefile::ReadMovie(owner.GetPreviewFilePath());
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.width, 32);
    EXPECT_EQ(movie.frames.size(), 5u);
    EXPECT_EQ(movie.sampleRate, 11025);
    // The sound of all 15 project frames: one second of it, as long as the pictures.
    EXPECT_EQ(int64_t(movie.audioPackets.size()), SoundBlockFirstSample(15, 11025, 15000) * 2);

    // Current: nothing is made again.
    EXPECT_FALSE(owner.MakePreviewFile().started);
}
