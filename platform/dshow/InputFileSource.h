#pragma once
// The "Input file" source: a local movie or sound file read with libavformat. It
// offers one output pin for the file's main picture stream ("Video") and one for
// its main sound stream ("Audio"), each carrying the compressed stream (see
// FFmpegTypes.h); one streaming thread reads the file and pushes every packet of a
// connected stream down its pin, so decoding and conversion run on that thread.
// Seeking in media time (or frames) lands on a key frame early enough for the
// position and tells downstream, through NewSegment, where the position lies.
#include <atomic>
#include <deque>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/rational.h>
}

#include "platform/dshow/AMThread.h"
#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/FileInterfaces.h"
#include "platform/dshow/MediaSeeking.h"
#include "platform/dshow/OutputPin.h"

struct AVFormatContext;
struct AVPacket;
class CInputFileSource;

class CInputFilePin : public CBaseOutputPin {
public:
    CInputFilePin(CInputFileSource* filter, CCritSec* lock, const CString& name, const CMediaType& mt);
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;

private:
    CMediaType m_streamType;
};

class CInputFileSource : public CBaseFilter, public IFileSourceFilter, public IMediaSeeking {
public:
    static CBaseFilter* Create();
    ~CInputFileSource() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Opens only a regular file, only as a file, only in the listed containers; a
    // stream whose size, rate or length is out of bounds is not offered.
    HRESULT Load(const CString& path, const AM_MEDIA_TYPE* pmt) override;
    HRESULT GetCurFile(CString* path, AM_MEDIA_TYPE* pmt) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    HRESULT Pause() override;
    HRESULT Stop() override;

    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT GetDuration(LONGLONG* duration) override;
    HRESULT GetStopPosition(LONGLONG* stop) override;
    HRESULT GetCurrentPosition(LONGLONG* current) override;
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

private:
    CInputFileSource();

    struct Stream {
        int index = -1;
        CInputFilePin* pin = nullptr;
        bool video = false;
        AVRational timeBase{0, 1};
        int64_t origin = 0;          // first time stamp, in the time base
        AVRational rate{0, 1};       // frames per second (pictures)
        REFERENCE_TIME duration = 0; // 100 ns
        int64_t frameCount = 0;
        bool ended = false;
        bool intraOnly = false;      // every packet decodes alone: no lead-in needed
    };

    Stream* Offer(int index, bool video);
    REFERENCE_TIME ScanEnd(const Stream& s);
    Stream* StreamOf(int index);
    Stream* Reference();
    REFERENCE_TIME ToTime(const Stream& s, int64_t ts) const;
    int64_t Slot(const Stream& s, REFERENCE_TIME t) const;
    LONGLONG FramesToTime(LONGLONG frames) const;
    LONGLONG TimeToFrames(LONGLONG t) const;

    void StartThread();
    void StopThread();
    void ThreadProc();
    bool ReadPacket(AVPacket** pkt);
    void SeekTo(REFERENCE_TIME t);
    bool Landed(const Stream& ref, REFERENCE_TIME t, REFERENCE_TIME margin);
    void ClearPending();
    void DeliverPacket(Stream& s, AVPacket* pkt, bool first);
    void EndStream(Stream& s);

    CCritSec m_lock;
    CString m_path;
    AVFormatContext* m_ctx = nullptr;
    Stream m_video, m_audio;
    std::deque<AVPacket*> m_pending; // packets read while checking a seek
    bool m_bAtStart = true;
    // The file's first packet as read from the start: a sound whose first packets lie
    // before its start time (encoder priming) goes back to it by position.
    int m_nFirstStream = -1;
    int64_t m_llFirstPos = -1;
    int64_t m_llFirstPts = AV_NOPTS_VALUE;

    GUID m_timeFormat = TIME_FORMAT_MEDIA_TIME;
    REFERENCE_TIME m_rtStart = 0;
    REFERENCE_TIME m_rtStop = INT64_MAX;
    std::atomic<REFERENCE_TIME> m_rtCurrent{0};

    CAMThread m_thread;
    std::atomic<bool> m_bStopThread{false};
};

constexpr const char* kInputFileName = "Input file";
