/*
 * Plays small generated movies through CMoviePlayerWnd and checks position, frames shown and
 * messages posted. A RecordingSurface takes the window's place and reads each frame's number back
 * from its picture. Time comes from a clock the test sets by hand, or from real playback with a
 * sound output. Playback goes on while the test thread looks on, so the tests poll with WaitFor,
 * and the list of shown frames is guarded by a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "TestMediaSupport.h"
#include "lib/Tonbrek/Tonbrek.h"
#include "media/MoviePlayerWnd.h"
#include "media/VideoSurface.h"

namespace {
using namespace std::chrono_literals;

// Records what the player shows and posts.
class RecordingSurface : public IVideoSurface {
public:
    void ShowFrame(const BITMAPINFOHEADER& format, const BYTE* bits, LONGLONG) override
    {
        // The number is read before the lock is taken, so the mutex is held only for the push.
        const int n = FrameNumberOf(bits, format.biWidth, format.biHeight);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back(n);
    }
    void PostPlayerMessage(UINT message) override { m_posted.push_back(message); }
    void ResizeWindow(CSize size) override { m_size = size; }
    void PlaceVideo(const CRect& rect) override { m_video = rect; }

    std::vector<int> Shown()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_shown;
    }
    std::atomic<int> m_count{0};
    std::vector<UINT> m_posted;
    CSize m_size;
    CRect m_video;

private:
    std::mutex m_mutex;
    std::vector<int> m_shown;
};

// Polls every 10 ms, 2000 times by default. The condition is asked once more at the end, so one
// that comes true during the last sleep still counts; it must bear being called again after it was
// true.
template <class Done> bool WaitFor(Done done, int seconds = 20)
{
    for (int i = 0; i < seconds * 100 && !done(); ++i) std::this_thread::sleep_for(10ms);
    return done();
}

// A 100-frame, 4-second movie.
std::string MakeMovie(const char* name, AVCodecID audio)
{
    TestMediaSpec spec;
    spec.container = "avi";
    spec.video = AV_CODEC_ID_MJPEG;
    spec.audio = audio;
    spec.frames = 100;
    const std::string path = TestMediaFolder() + "/" + name;
    // EXPECT is needed here, because the ASSERT macros work only in functions that return void.
    EXPECT_EQ(WriteTestMedia(path, spec), "");
    return path;
}

// Asks the class factory directly. The caller owns the returned reference and must release it;
// null means that the factory or the object could not be had.
ISoundOutput* MakeSoundOutput()
{
    IClassFactory* factory = nullptr;
    if (FAILED(DllGetClassObject(CLSID_SoundOutput, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return nullptr;
    ISoundOutput* output = nullptr;
    factory->CreateInstance(nullptr, IID_ISoundOutput, reinterpret_cast<void**>(&output));
    factory->Release();
    return output;
}

TEST(MoviePlayer, CallsBeforeOpenDoNothing)
{
    RecordingSurface surface;
    CMoviePlayerWnd player(&surface);
    EXPECT_FALSE(player.Play());
    EXPECT_FALSE(player.Seek(10));
    EXPECT_EQ(player.GetPosition(), 0);
    EXPECT_FALSE(player.IsPlaying());
    // Without a movie the window takes its new size, but no video rectangle is placed.
    player.Resize(CSize(320, 240));
    EXPECT_EQ(surface.m_size, CSize(320, 240));
    EXPECT_TRUE(surface.m_video.IsRectEmpty());
    player.Open(TestMediaFolder() + "/no such movie.avi");
    EXPECT_FALSE(player.Play());
}

TEST(MoviePlayer, SeekAndPositionFollowTheClock)
{
    RecordingSurface surface;
    CMoviePlayerWnd player(&surface);
    // Atomic, since the player may read the clock from another thread while the test moves it.
    // Starting at 100 shows that only differences count.
    std::atomic<double> now{100.0};
    player.SetClock([&] { return now.load(); });
    player.Open(MakeMovie("silent.avi", AV_CODEC_ID_NONE));
    ASSERT_EQ(player.GetFrameCount(), 100);
    EXPECT_DOUBLE_EQ(player.GetDuration(), 4.0);
    player.Resize(CSize(64, 48));
    EXPECT_EQ(surface.m_video, CRect(0, 0, 64, 48));

    EXPECT_TRUE(player.Seek(50));
    // 100 frames in 4 seconds are 25 a second, so frame 50 starts at 2.0.
    EXPECT_DOUBLE_EQ(player.GetTime(), 2.0);
    EXPECT_EQ(player.GetPosition(), 50);
    ASSERT_FALSE(surface.Shown().empty());
    EXPECT_EQ(surface.Shown().back(), 50);

    ASSERT_TRUE(player.Seek(0));
    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(player.IsPlaying());
    now = 101.0;  // one second on
    EXPECT_TRUE(WaitFor([&] { return player.GetPosition() == 25; }));
    EXPECT_TRUE(WaitFor([&] { return !surface.Shown().empty() && surface.Shown().back() == 25; }));
    // Stop keeps the position, and it posts no message, which is kept for reaching the end.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetPosition(), 25);
    EXPECT_TRUE(surface.m_posted.empty());

    // A player far behind drops the late frames but still ends on the last one.
    ASSERT_TRUE(player.Play());
    // Nine seconds on from frame 25 would be frame 250, so the position is held at 100, the end of
    // frame 99.
    now = 110.0;
    EXPECT_TRUE(WaitFor([&] { return !surface.m_posted.empty(); }));
    EXPECT_EQ(player.GetPosition(), 100);
    ASSERT_FALSE(surface.Shown().empty());
    EXPECT_EQ(surface.Shown().back(), 99);
}

TEST(MoviePlayer, PlaysToTheEndWithItsSound)
{
    ISoundOutput* sound = MakeSoundOutput();
    ASSERT_NE(sound, nullptr);
    {
        RecordingSurface surface;
        CMoviePlayerWnd player(&surface, sound);
        player.Open(MakeMovie("sound.avi", AV_CODEC_ID_PCM_S16LE));
        // Leaves 20 frames, or 0.8 seconds, to play in real time.
        ASSERT_TRUE(player.Seek(80));
        ASSERT_TRUE(player.Play());
        EXPECT_TRUE(WaitFor([&] { return !surface.m_posted.empty(); }));
        ASSERT_EQ(surface.m_posted.size(), 1u);
        EXPECT_EQ(surface.m_posted[0], WM_GRAPHNOTIFY);
        // The flag stays set at the end; the position is the last frame's end.
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(player.GetPosition(), 100);
        const std::vector<int> shown = surface.Shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 99);
        // Frames may be dropped, but none may be shown after a later one.
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
        // The surface only records the message, so the test makes the call that would answer it.
        player.OnGraphNotify();
    }
    sound->Release();
}

TEST(MoviePlayer, DestroyedWhilePlayingItStops)
{
    ISoundOutput* sound = MakeSoundOutput();
    ASSERT_NE(sound, nullptr);
    // Declared outside the block so that it outlives the player and can be read after the
    // destructor has run.
    RecordingSurface surface;
    {
        CMoviePlayerWnd player(&surface, sound);
        player.Open(MakeMovie("quit.avi", AV_CODEC_ID_PCM_S16LE));
        ASSERT_TRUE(player.Play());
        // Two shown frames prove that playback is under way before the player is destroyed.
        EXPECT_TRUE(WaitFor([&] { return surface.Shown().size() >= 2; }));
    }
    const size_t shown = surface.Shown().size();
    // Longer than the 40 ms of one frame, so a player still running would be due to show another.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(surface.Shown().size(), shown);
    EXPECT_EQ(sound->IsPlaying(), S_FALSE);
    sound->Release();
}
}
