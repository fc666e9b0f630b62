/*
 * Keeps a filter's state, name and graph link, and carries each state change to its connected
 * pins. Pins are reached through the derived class's GetPinCount and GetPin, and Pause and Run
 * call the virtual Stop and Pause, so overrides take part. These calls nest while m_pLock is held,
 * so that lock must allow re-entry by its owner.
 */
#include "platform/dshow/BaseFilter.h"

CBaseFilter::CBaseFilter(const CString& name, CCritSec* lock, const CLSID& clsid)
    : m_pLock(lock), m_Name(name), m_clsid(clsid)
{
}

CBaseFilter::~CBaseFilter() = default;

HRESULT CBaseFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IBaseFilter) return GetInterface(static_cast<CBaseFilter*>(this), ppv);
    return CUnknown::QueryInterface(riid, ppv);
}

CBasePin* CBaseFilter::FindPin(const CString& name)
{
    for (int i = 0; i < GetPinCount(); ++i)
        if (CBasePin* p = GetPin(i); p && p->Name() == name) return p;
    return nullptr;
}

HRESULT CBaseFilter::Stop()
{
    CAutoLock lock(m_pLock);
    HRESULT result = S_OK;
    if (m_State != State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* p = GetPin(i);
            if (p && p->IsConnected()) {
                const HRESULT hr = p->Inactive();
                // Keeps the first failure but goes on, so the remaining pins are still made
                // inactive.
                if (FAILED(hr) && SUCCEEDED(result)) result = hr;
            }
        }
    }
    m_State = State_Stopped;
    return result;
}

HRESULT CBaseFilter::Pause()
{
    CAutoLock lock(m_pLock);
    if (m_State == State_Stopped) {
        // Paused first, so that a pin's new streaming thread sees a live filter.
        m_State = State_Paused;
        for (int i = 0; i < GetPinCount(); ++i) {
            CBasePin* p = GetPin(i);
            if (p && p->IsConnected()) {
                const HRESULT hr = p->Active();
                if (FAILED(hr)) {
                    // The state is already Paused, so Stop does walk the pins and undoes those
                    // already activated.
                    Stop();
                    return hr;
                }
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME)
{
    CAutoLock lock(m_pLock);
    if (m_State == State_Stopped) {
        // Going through Pause lets a derived filter do its start-up work even when run straight
        // from Stopped.
        const HRESULT hr = Pause();
        if (FAILED(hr)) return hr;
    }
    m_State = State_Running;
    return S_OK;
}

HRESULT CBaseFilter::GetState(DWORD, FILTER_STATE* state)
{
    if (!state) return E_POINTER;
    *state = m_State;
    return S_OK;
}

HRESULT CBaseFilter::JoinFilterGraph(CFilterGraph* graph, IMediaEventSink* sink, const CString& name)
{
    CAutoLock lock(m_pLock);
    m_pGraph = graph;
    // Leaving the graph clears the sink, after which NotifyEvent returns E_NOTIMPL; the name
    // stays.
    m_pSink = graph ? sink : nullptr;
    if (graph) m_Name = name;
    return S_OK;
}

HRESULT CBaseFilter::GetClassID(CLSID* clsid) const
{
    if (!clsid) return E_POINTER;
    *clsid = m_clsid;
    return S_OK;
}

HRESULT CBaseFilter::NotifyEvent(LONG code, LONG_PTR param1, LONG_PTR param2)
{
    IMediaEventSink* sink = m_pSink;
    return sink ? sink->Notify(code, param1, param2, this) : E_NOTIMPL;
}
