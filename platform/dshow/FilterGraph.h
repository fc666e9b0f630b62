#pragma once
// The graph manager: holds filters by name, connects pins (directly, or through
// registered converters when the types do not meet), runs, pauses and stops all
// filters (downstream first, so that stopping a renderer releases the threads that
// feed it), passes seeking on to the source, and queues the filters' events.
// Graph events: EC_COMPLETE once every renderer reported the end of its stream,
// EC_ERRORABORT when a stream failed. The event handle is set while events wait.
#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "platform/dshow/BaseFilter.h"
#include "platform/dshow/MediaSeeking.h"
#include "platform/win/Event.h"

class CFilterGraph : public CUnknown, public IMediaSeeking, public IMediaEventSink {
public:
    CFilterGraph();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;

    // Graph building.
    HRESULT AddFilter(CBaseFilter* filter, const CString& name);
    HRESULT RemoveFilter(CBaseFilter* filter);
    HRESULT FindFilterByName(const CString& name, CBaseFilter** pp);
    std::vector<CBaseFilter*> Filters() const;
    // Makes the "Input file" source on `path` and adds it under `name`.
    HRESULT AddSourceFilter(const CString& path, const CString& name, CBaseFilter** pp);
    HRESULT ConnectDirect(CBasePin* out, CBasePin* in, const AM_MEDIA_TYPE* pmt);
    // Direct first, then through up to two converters; `pmt` (may be null or
    // partial) restricts the type that leaves `out`.
    HRESULT Connect(CBasePin* out, CBasePin* in, const AM_MEDIA_TYPE* pmt = nullptr);
    HRESULT Disconnect(CBasePin* pin);
    // No clock in this layer: samples are rendered as they come. Only null is taken.
    HRESULT SetSyncSource(IUnknown* clock) { return clock ? E_NOTIMPL : S_OK; }

    // Media control.
    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();
    HRESULT GetState(DWORD ms, FILTER_STATE* state);

    // Media events.
    HRESULT GetEventHandle(HANDLE* h);
    // The next event, waiting up to `ms`; E_ABORT when none came.
    HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, DWORD ms);
    HRESULT FreeEventParams(LONG, LONG_PTR, LONG_PTR) { return S_OK; }
    HRESULT Notify(LONG code, LONG_PTR param1, LONG_PTR param2, CBaseFilter* sender) override;

    // Media seeking, on the source filters.
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT GetDuration(LONGLONG* duration) override;
    HRESULT GetStopPosition(LONGLONG* stop) override;
    HRESULT GetCurrentPosition(LONGLONG* current) override;
    HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

    ULONG AddRef() override { return CUnknown::AddRef(); }
    ULONG Release() override { return CUnknown::Release(); }

private:
    ~CFilterGraph() override;
    std::vector<CBaseFilter*> DownstreamFirst() const;
    std::vector<CComPtr<IMediaSeeking>> Seekers() const;
    HRESULT ConnectVia(CBasePin* out, CBasePin* in, const AM_MEDIA_TYPE* pmt, int depth);
    bool Contains(CBaseFilter* f) const;
    void ClearEndEvents();
    CString UniqueName(const CString& name) const;
    static void DisconnectPins(CBaseFilter* f);

    mutable CCritSec m_lock;
    std::vector<CComPtr<CBaseFilter>> m_filters;
    FILTER_STATE m_state = State_Stopped;
    GUID m_timeFormat = TIME_FORMAT_MEDIA_TIME;

    struct Event {
        LONG code;
        LONG_PTR p1, p2;
    };
    std::mutex m_eventLock;
    std::deque<Event> m_events;
    HANDLE m_hEvent;
    std::set<CBaseFilter*> m_completed;
    size_t m_nRenderers = 0;
};
