#pragma once
// The output pin of a push source with its streaming thread (see Source.h).
// A FillBuffer that waits for something outside the graph must let go when the
// graph stops: override StopFilling to release that wait (it runs on the stopping
// thread before the streaming thread is joined).
#include <atomic>

#include "platform/dshow/AMThread.h"
#include "platform/dshow/OutputPin.h"
#include "platform/dshow/Source.h"

class CSourceStream : public CBaseOutputPin {
public:
    CSourceStream(const CString& name, CSource* filter);
    ~CSourceStream() override;

    virtual HRESULT FillBuffer(CMediaSample* sample) = 0;
    // On the streaming thread before the first and after the last FillBuffer.
    virtual HRESULT OnThreadCreate() { return S_OK; }
    virtual HRESULT OnThreadDestroy() { return S_OK; }
    virtual void StopFilling() {}

    // Default: exactly the types GetMediaType proposes.
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Set once a stop was asked for; FillBuffer may poll it.
    bool StopRequested() const { return m_bStop; }

protected:
    virtual HRESULT DoBufferProcessingLoop();
    CSource* m_pSourceFilter;

private:
    void ThreadProc();
    CAMThread m_thread;
    std::atomic<bool> m_bStop{false};
};
