#pragma once
// Plays a movie file in real time with its sound: the pictures come from the video
// file reader and go to a video surface on a presentation thread, paced by the sound
// output's count of samples played (a monotonic clock for a silent movie); the sound
// streams from an audio file reader through the sound output.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/framework/Geometry.h"
#include "platform/framework/String.h"
#include "platform/win/WaveFormat.h"
#include "platform/win/WinTypes.h"

class CAudioFileReader;
class CVideoFileReader;
class IVideoSurface;
struct ISoundOutput;

// Posted to the player's window when the movie reached its end.
constexpr UINT WM_GRAPHNOTIFY = 0x0400 + 8;

class CMoviePlayerWnd {
public:
    // `surface` shows the pictures (may be null); `sound`, when given, plays the sound.
    // Both outlive the player.
    explicit CMoviePlayerWnd(IVideoSurface* surface = nullptr, ISoundOutput* sound = nullptr);
    ~CMoviePlayerWnd();
    CMoviePlayerWnd(const CMoviePlayerWnd&) = delete;
    CMoviePlayerWnd& operator=(const CMoviePlayerWnd&) = delete;

    // Opens the movie (a movie already open is closed first); a file that does not open
    // leaves the player empty, without a message.
    void Open(const CString& path);
    BOOL Play();
    void Stop();
    // Moves to `frame` (shown at once); playing goes on from there.
    BOOL Seek(LONGLONG frame);
    // The frame at the current position: frames x position / duration; 0 when empty.
    LONGLONG GetPosition() const;
    BOOL IsPlaying();
    void Resize(CSize size);
    // The end message: taken, with no further effect.
    void OnGraphNotify();

    BOOL IsOpen() const { return m_pVideo != nullptr; }
    LONGLONG GetFrameCount() const { return m_llFrameCount; }
    // The current position in seconds.
    double GetTime() const { return m_dPosition; }
    double GetDuration() const { return m_dDuration; }
    // The monotonic clock of a silent movie, in seconds; tests set their own.
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }

private:
    void Close();
    // Stops the presentation thread and the sound; afterwards only this thread uses the readers.
    void Halt();
    void Start();
    // The presentation thread: from position `start` (seconds) at clock time `clockStart`.
    void Present(double start, double clockStart);
    BOOL OpenAudioAt(double seconds);
    static LONG FillSound(void* context, BYTE* block, DWORD bytes, DWORD index, DWORD samples);

    IVideoSurface* m_pSurface;
    ISoundOutput* m_pSound;
    std::unique_ptr<CVideoFileReader> m_pVideo;
    std::unique_ptr<CAudioFileReader> m_pAudio;
    CString m_strPath;
    LONGLONG m_llFrameCount = 0;
    double m_dDuration = 0.0;
    double m_dFrameRate = 0.0;
    WAVEFORMATEX m_wf{};
    BOOL m_bPlaying = FALSE;
    BOOL m_bHasAudio = FALSE;
    std::function<double()> m_clock;

    // Shared with the presentation thread and the sound thread.
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bHalt = false;
    bool m_bSoundOpen = false;
    std::atomic<double> m_dPosition{0.0};  // seconds
    std::atomic<bool> m_bSoundDone{false};
    std::atomic<bool> m_bEndPending{false};
    LONGLONG m_llNext = 0;  // the next frame the video reader gives
};
