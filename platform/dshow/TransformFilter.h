#pragma once
// Filters with one input and one output (decoders, converters, compressors).
// A transform derives from CTransformFilter and implements CheckInputType,
// CheckTransform (input type, proposed output type), GetMediaType (the output
// types it offers for the connected input), DecideBufferSize (output buffers), and
// either Transform (one output sample per input sample) or Receive (any number,
// each taken with GetDeliveryBuffer and sent with Deliver). Samples arrive on the
// upstream streaming thread under m_csReceive. EndOfStream, BeginFlush and EndFlush
// pass downstream; override them to drain or reset the codec first.
#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/InputPin.h"
#include "platform/dshow/OutputPin.h"

class CTransformFilter;

class CTransformInputPin : public CBaseInputPin {
public:
    CTransformInputPin(CTransformFilter* filter, const CString& name);
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CheckConnect(CBasePin* peer) override;
    HRESULT CompleteConnect(CBasePin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT Receive(CMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate) override;

private:
    CTransformFilter* m_pTransformFilter;
};

class CTransformOutputPin : public CBaseOutputPin {
public:
    CTransformOutputPin(CTransformFilter* filter, const CString& name);
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT GetMediaType(int iPosition, CMediaType* pmt) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CheckConnect(CBasePin* peer) override;
    HRESULT CompleteConnect(CBasePin* receivePin) override;
    HRESULT BreakConnect() override;
    HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) override;

private:
    CTransformFilter* m_pTransformFilter;
};

class CTransformFilter : public CBaseFilter {
public:
    CTransformFilter(const CString& name, const CLSID& clsid, const CString& inName = "In", const CString& outName = "Out");
    ~CTransformFilter() override;

    virtual HRESULT CheckInputType(const CMediaType* in) = 0;
    virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
    virtual HRESULT GetMediaType(int iPosition, CMediaType* out) = 0;
    virtual HRESULT DecideBufferSize(CMemAllocator* alloc, ALLOCATOR_PROPERTIES* request) = 0;
    virtual HRESULT Transform(CMediaSample* in, CMediaSample* out);
    virtual HRESULT Receive(CMediaSample* in);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double rate);
    // Around streaming: called when the filter leaves and enters Stopped.
    virtual HRESULT StartStreaming() { return S_OK; }
    virtual HRESULT StopStreaming() { return S_OK; }
    virtual HRESULT SetMediaType(PIN_DIRECTION, const CMediaType*) { return S_OK; }
    virtual HRESULT CheckConnect(PIN_DIRECTION, CBasePin*) { return S_OK; }
    virtual HRESULT CompleteConnect(PIN_DIRECTION, CBasePin*) { return S_OK; }
    virtual HRESULT BreakConnect(PIN_DIRECTION) { return S_OK; }

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int n) override;
    HRESULT Stop() override;
    HRESULT Pause() override;

    CTransformInputPin* Input() { return m_pInput; }
    CTransformOutputPin* Output() { return m_pOutput; }

protected:
    CCritSec m_csFilter;
    CCritSec m_csReceive;
    CTransformInputPin* m_pInput;
    CTransformOutputPin* m_pOutput;
};
