#pragma once
// "AVI Mux": takes any number of video and sound streams (a free input pin is always
// offered) and writes them as one AVI file straight into the byte-stream pin of the
// filter it feeds ("File writer"). When every connected input has ended, the file is
// finished and the end passes on; a failed write posts EC_ERRORABORT.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dshow/AviMuxer.h"
#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/InputPin.h"
#include "platform/dshow/OutputPin.h"

class CAviMuxInputPin;
class CAviMuxOutputPin;

class CAviMuxFilter : public CBaseFilter {
public:
    CAviMuxFilter();
    ~CAviMuxFilter() override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    HRESULT Pause() override;
    HRESULT Stop() override;

    // From the input pins, on their streaming threads.
    void InputConnected();
    HRESULT Write(CAviMuxInputPin* pin, CMediaSample* sample);
    HRESULT InputEnded(CAviMuxInputPin* pin);

    static CBaseFilter* Create();

private:
    HRESULT StartFile();
    HRESULT Failed();

    CCritSec m_csFilter;
    std::mutex m_streamLock;
    std::vector<std::unique_ptr<CAviMuxInputPin>> m_inputs;
    std::unique_ptr<CAviMuxOutputPin> m_output;
    std::unique_ptr<CAviMuxer> m_muxer;
    size_t m_nEnded = 0;
    bool m_bFailed = false;
};
