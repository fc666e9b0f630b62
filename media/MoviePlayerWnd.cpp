/*
 * Keeps pictures in step with sound by asking a clock where the movie stands and showing the frame
 * due at that moment. Open fills the movie data, Start launches the sound output and a
 * presentation thread from the stored position, and Halt takes both down again. Play, Stop, Seek
 * and Close all halt first, because the readers and m_llNext have no lock of their own and belong
 * to the thread while it runs. The position outlives a halt, which is how playing resumes where it
 * stopped.
 */
#include "media/MoviePlayerWnd.h"

#include <algorithm>
#include <chrono>

#include "lib/Tonbrek/Tonbrek.h"
#include "media/AudioFileReader.h"
#include "media/VideoFileReader.h"
#include "media/VideoSurface.h"

namespace {
// Blocks of a tenth of a second in a queue of four: the sound runs 0.4 s ahead at most.
constexpr int kSoundBlocks = 4;
constexpr int kSoundBlocksPerSecond = 10;
// The presentation thread looks at the clock at least this often.
constexpr double kLongestWait = 0.02;

// A steady clock never jumps back when the system time is changed, so the position cannot either.
double MonotonicSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}

CMoviePlayerWnd::CMoviePlayerWnd(IVideoSurface* surface, ISoundOutput* sound)
    : m_pSurface(surface), m_pSound(sound), m_clock(&MonotonicSeconds)
{
}

CMoviePlayerWnd::~CMoviePlayerWnd() { Close(); }

void CMoviePlayerWnd::Close()
{
    // Must come first: the running threads still use the two readers that are freed next.
    Halt();
    m_pAudio.reset();
    m_pVideo.reset();
    m_llFrameCount = 0;
    m_dDuration = m_dFrameRate = 0.0;
    m_dPosition = 0.0;
    m_llNext = 0;
    m_bPlaying = FALSE;
    m_bHasAudio = FALSE;
}

void CMoviePlayerWnd::Open(const CString& path)
{
    Close();
    try {
        m_pVideo = std::make_unique<CVideoFileReader>(path, 0);
    } catch (CException* e) {
        // The player is already empty from Close, so the exception is just disposed of.
        e->Delete();
        return;
    }
    // Kept because the sound is read through a second reader, opened anew on the same file at each
    // start.
    m_strPath = path;
    m_llFrameCount = m_pVideo->GetFrameCount();
    m_dFrameRate = m_pVideo->GetFrameRate();
    m_dDuration = m_dFrameRate > 0.0 ? double(m_llFrameCount) / m_dFrameRate : 0.0;
    m_bHasAudio = m_pVideo->HasAudio();
}

// On FALSE m_pAudio is null, and Start then plays without sound. The new reader moves into the
// member only after its format and seek went well.
BOOL CMoviePlayerWnd::OpenAudioAt(double seconds)
{
    m_pAudio.reset();
    if (!m_pSound || !m_pVideo) return FALSE;
    try {
        auto audio = std::make_unique<CAudioFileReader>(m_strPath, 1);
        audio->GetFormat(&m_wf);
        if (m_wf.nSamplesPerSec == 0 || m_wf.nBlockAlign == 0) return FALSE;
        // The reader seeks in samples: 2.5 s at 44100 Hz is sample 110250.
        audio->Seek(LONGLONG(seconds * m_wf.nSamplesPerSec), FALSE);
        m_pAudio = std::move(audio);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CMoviePlayerWnd::Play()
{
    if (!m_pVideo) return FALSE;
    // Also needed when playing already or after the movie ended: assigning to a std::thread that
    // is still joinable would terminate the program.
    Halt();
    m_bPlaying = TRUE;
    Start();
    return TRUE;
}

void CMoviePlayerWnd::Stop()
{
    Halt();
    m_bPlaying = FALSE;
}

BOOL CMoviePlayerWnd::Seek(LONGLONG frame)
{
    if (!m_pVideo) return FALSE;
    Halt();
    // Frame 50 of 250 in a 10 s movie gives 2.0 s. Start takes sound and clock from this value.
    m_dPosition = m_llFrameCount > 0 ? double(frame) * m_dDuration / double(m_llFrameCount) : 0.0;
    m_pVideo->Seek(frame);
    m_llNext = frame;
    BOOL more = FALSE;
    const BYTE* bits = m_pVideo->GetNextFrame(&more);
    if (more) {
        if (m_pSurface) m_pSurface->ShowFrame(*m_pVideo->GetFormat(), bits, frame);
        m_llNext = frame + 1;
    }
    // m_bPlaying is not cleared when the movie reaches its end, so a seek after the end starts
    // playing again until Stop is called.
    if (m_bPlaying) Start();
    return TRUE;
}

LONGLONG CMoviePlayerWnd::GetPosition() const
{
    if (!m_pVideo || !(m_dDuration > 0.0)) return 0;
    // Rounded down: with 250 frames in 10 s, 3.99 s is still frame 99.
    return LONGLONG(double(m_llFrameCount) * m_dPosition / m_dDuration);
}

BOOL CMoviePlayerWnd::IsPlaying()
{
    // Just a player without frames is corrected to not playing; otherwise the flag says what Play
    // and Stop last set.
    if (GetPosition() == 0 && m_llFrameCount == 0) m_bPlaying = FALSE;
    return m_bPlaying;
}

void CMoviePlayerWnd::Resize(CSize size)
{
    if (!m_pSurface) return;
    m_pSurface->ResizeWindow(size);
    if (m_pVideo) m_pSurface->PlaceVideo(CRect(0, 0, size.cx, size.cy));
}

void CMoviePlayerWnd::OnGraphNotify() { m_bEndPending = false; }

void CMoviePlayerWnd::Start()
{
    // No lock is needed, because callers have halted and no presentation thread exists.
    // m_bSoundDone is reset before the sound opens, since a fill call may set it from then on.
    m_bHalt = false;
    m_bSoundDone = false;
    m_bSoundOpen = false;
    // The stream goes on from the present position each time playing starts.
    if (m_pSound && m_bHasAudio && OpenAudioAt(m_dPosition)) {
        // Samples in a tenth of a second, 4410 at 44100 Hz. The lower limit of 1 covers rates
        // below 10.
        const int perBlock = std::max<int>(1, int(m_wf.nSamplesPerSec) / kSoundBlocksPerSecond);
        if (SUCCEEDED(m_pSound->Open(this, m_wf.wBitsPerSample, m_wf.nChannels, int(m_wf.nSamplesPerSec), kSoundBlocks,
                                     perBlock, &CMoviePlayerWnd::FillSound))) {
            // When the output does not start it is closed again, and Present falls back to the
            // monotonic clock.
            if (SUCCEEDED(m_pSound->Play())) m_bSoundOpen = true;
            else m_pSound->Close();
        }
    }
    // The clock starts now, not when the thread first looks at it.
    const double start = m_dPosition, clockStart = m_clock();
    m_thread = std::thread([this, start, clockStart] { Present(start, clockStart); });
}

void CMoviePlayerWnd::Halt()
{
    {
        // The flag changes under the mutex so that the presentation thread cannot miss the wake-up
        // between testing it and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bHalt = true;
    }
    m_wake.notify_all();
    // The sound first: once it stopped no fill call touches the sound reader.
    if (m_bSoundOpen) m_pSound->Stop();
    // Joined before the sound closes, because the thread may still be asking the output for its
    // position.
    if (m_thread.joinable()) m_thread.join();
    if (m_bSoundOpen) m_pSound->Close();
    m_bSoundOpen = false;
}

LONG CMoviePlayerWnd::FillSound(void* context, BYTE* block, DWORD bytes, DWORD, DWORD)
{
    auto* player = static_cast<CMoviePlayerWnd*>(context);
    if (!player->m_pAudio || !block) return -1;
    const DWORD got = player->m_pAudio->Read(0, block, bytes);
    // A short read marks the end of the sound: the flag tells Present to change clocks, and the
    // partly filled block is answered with -1.
    if (got < bytes) {
        player->m_bSoundDone = true;
        return -1;
    }
    return 0;
}

void CMoviePlayerWnd::Present(double start, double clockStart)
{
    // After the sound ended the clock goes on from where it left off.
    bool soundClock = m_bSoundOpen;
    // Position and clock reading at the moment the sound ended. With 9.6 s handed over at a
    // reading of 100.0, a reading of 100.3 gives 9.9 s.
    double handOver = 0.0, handOverClock = 0.0;
    bool ended = false;
    for (;;) {
        double t;
        if (soundClock) {
            int64_t played = 0;
            m_pSound->GetPosition(&played);
            t = start + double(played) / double(m_wf.nSamplesPerSec);
            if (m_bSoundDone) {
                soundClock = false;
                handOver = t;
                handOverClock = m_clock();
            }
        } else if (m_bSoundOpen) {
            t = handOver + (m_clock() - handOverClock);
        } else {
            t = start + (m_clock() - clockStart);
        }
        // The sound may run longer than the pictures, so the position is held within the movie.
        t = std::clamp(t, 0.0, m_dDuration);
        m_dPosition = t;
        // The last frame is never dropped, so a movie that ends late still ends on its last picture.
        const LONGLONG due = std::min(LONGLONG(t * m_dFrameRate), m_llFrameCount - 1);
        if (!ended && due >= m_llNext && m_llNext < m_llFrameCount) {
            // Frames that are late are read and dropped.
            DWORD copied = 0;
            // With frame 10 next and 13 due, frames 10 to 12 are read without being shown and 13
            // is displayed. They must be read, as the reader moves on one frame at a time.
            while (m_llNext < due && !ended) {
                ended = m_pVideo->ReadNextFrame(&copied) == nullptr;
                ++m_llNext;
            }
            if (!ended) {
                BOOL more = FALSE;
                const BYTE* bits = m_pVideo->GetNextFrame(&more);
                if (!more) ended = true;
                else if (m_pSurface) m_pSurface->ShowFrame(*m_pVideo->GetFormat(), bits, m_llNext);
                ++m_llNext;
            }
        }
        // If the reader runs dry early, the loop goes on without pictures until the time is up.
        if (t >= m_dDuration || (ended && m_llNext >= m_llFrameCount)) break;
        // Time left until the next frame: at 25 frames a second, frame 26 is due at 1.04 s, so at
        // 1.03 s the wait is 10 ms. The clamp keeps late frames from giving a negative wait.
        const double next = m_dFrameRate > 0.0 ? double(m_llNext) / m_dFrameRate - t : kLongestWait;
        const auto wait = std::chrono::duration<double>(std::clamp(next, 0.001, kLongestWait));
        std::unique_lock<std::mutex> lock(m_mutex);
        // A halt leaves without the end message and keeps the position reached.
        if (m_wake.wait_for(lock, wait, [this] { return m_bHalt; })) return;
    }
    // Playing again from here ends at once; a replay needs a Seek first.
    m_dPosition = m_dDuration;
    m_bEndPending = true;
    if (m_pSurface) m_pSurface->PostPlayerMessage(WM_GRAPHNOTIFY);
}
