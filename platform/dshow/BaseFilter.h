#pragma once
// The filter base. A filter derives from CBaseFilter (or one of CSource,
// CBaseRenderer, CTransformFilter), owns its pins and answers GetPinCount/GetPin.
// The graph moves it Stopped -> Paused -> Running and back; leaving Stopped makes
// every connected pin Active (allocators committed, source threads started),
// entering Stopped makes them Inactive. NotifyEvent posts to the graph's events.
#include <cstdint>

#include "platform/dshow/BasePin.h"
#include "platform/framework/String.h"
#include "platform/win/CritSec.h"

// Where a filter's events go (the graph).
using LONG_PTR = intptr_t;

struct IMediaEventSink {
    virtual HRESULT Notify(LONG code, LONG_PTR param1, LONG_PTR param2, class CBaseFilter* sender) = 0;

protected:
    virtual ~IMediaEventSink() = default;
};

class CFilterGraph;

class CBaseFilter : public CUnknown {
public:
    CBaseFilter(const CString& name, CCritSec* lock, const CLSID& clsid);
    ~CBaseFilter() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int n) = 0;
    // The pin of that name, or null.
    CBasePin* FindPin(const CString& name);

    virtual HRESULT Stop();
    virtual HRESULT Pause();
    virtual HRESULT Run(REFERENCE_TIME tStart);
    HRESULT GetState(DWORD ms, FILTER_STATE* state);
    FILTER_STATE State() const { return m_State; }

    // Joins (graph set) or leaves (null) a graph under a name.
    virtual HRESULT JoinFilterGraph(CFilterGraph* graph, IMediaEventSink* sink, const CString& name);
    CFilterGraph* Graph() const { return m_pGraph; }
    const CString& Name() const { return m_Name; }
    CCritSec* FilterLock() const { return m_pLock; }
    HRESULT GetClassID(CLSID* clsid) const;
    HRESULT NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2);

protected:
    CCritSec* m_pLock;
    std::atomic<FILTER_STATE> m_State{State_Stopped};
    CFilterGraph* m_pGraph = nullptr;
    IMediaEventSink* m_pSink = nullptr;
    CString m_Name;
    CLSID m_clsid;
};

using IBaseFilter = CBaseFilter;
