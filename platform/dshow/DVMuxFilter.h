#pragma once
// "DV Muxer": DV frames and 16-bit stereo PCM in (32, 44.1 or 48 kHz with 25 frames
// a second, 48 kHz with 29.97 as the DV layer here takes them); out come the DV
// frames with the sound laid into them, and the sound as it came, for the AVI's own
// sound stream. Frames wait for their sound; at the end silence completes the last.
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/InputPin.h"
#include "platform/dshow/OutputPin.h"

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
class CDVMuxInputPin;
class CDVMuxOutputPin;

class CDVMuxFilter : public CBaseFilter {
public:
    CDVMuxFilter();
    ~CDVMuxFilter() override;

    int GetPinCount() override { return 4; }
    CBasePin* GetPin(int n) override;
    HRESULT Pause() override;
    HRESULT Stop() override;

    // From the pins.
    HRESULT CheckInput(bool video, const CMediaType* pmt);
    HRESULT OutputType(bool video, CMediaType* pmt);
    HRESULT Receive(bool video, CMediaSample* sample);
    HRESULT InputEnded(bool video);
    LONG OutputBufferSize(bool video);

    static CBaseFilter* Create();

private:
    HRESULT StartMuxer();
    void StopMuxer();
    bool WriteToMuxer(int stream, const BYTE* data, size_t size);
    bool Pump();
    bool DeliverCopy(CDVMuxOutputPin* pin, const BYTE* data, size_t size, REFERENCE_TIME start,
                     REFERENCE_TIME stop);
    static int CollectBytes(void* opaque, uint8_t* buf, int size);

    CCritSec m_csFilter;
    std::mutex m_streamLock;
    std::unique_ptr<CDVMuxInputPin> m_videoIn, m_audioIn;
    std::unique_ptr<CDVMuxOutputPin> m_videoOut, m_audioOut;

    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<BYTE> m_made;                 // bytes the DV layer has written
    std::deque<std::vector<BYTE>> m_waiting;  // frames not yet given to the DV layer
    bool m_bFrameInMuxer = false;             // a frame given to it waits for its sound
    size_t m_nFrameSize = 0;
    REFERENCE_TIME m_tFrame = 0;
    int64_t m_nFramesOut = 0;
    int64_t m_nSamplesIn = 0;
    bool m_bVideoEnded = false, m_bAudioEnded = false;
};
