/*
 * Holds the filters of a graph, connects their pins, moves them together between stopped, paused
 * and running, and gathers their events into one queue. m_lock guards the filter list and the
 * state and is taken again by nested calls, so it must allow re-entry by its own thread.
 * m_eventLock guards the queue and the completion count separately, which lets a filter post an
 * event while another thread holds m_lock. Seeking calls are passed to the filters that offer
 * IMediaSeeking and their answers merged.
 */
#include "platform/dshow/FilterGraph.h"

#include <algorithm>
#include <functional>

#include "platform/dshow/FileInterfaces.h"
#include "platform/dshow/FilterRegistry.h"

CFilterGraph::CFilterGraph() : m_hEvent(CreateEvent(TRUE, FALSE)) {}

CFilterGraph::~CFilterGraph()
{
    // The order matters: filters stop before their pins are parted, and leave the graph before the
    // event handle closes, because they were given this graph to post events to.
    Stop();
    for (auto& f : m_filters) DisconnectPins(f);
    for (auto& f : m_filters) f->JoinFilterGraph(nullptr, nullptr, CString());
    m_filters.clear();
    CloseHandle(m_hEvent);
}

HRESULT CFilterGraph::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IMediaSeeking) return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CUnknown::QueryInterface(riid, ppv);
}

bool CFilterGraph::Contains(CBaseFilter* f) const
{
    CAutoLock lock(&m_lock);
    return std::any_of(m_filters.begin(), m_filters.end(), [&](auto& p) { return p.get() == f; });
}

// A taken name gets the first free number: a second "Decoder" becomes "Decoder 0001". The caller
// holds m_lock, so the name stays free until the filter is added.
CString CFilterGraph::UniqueName(const CString& name) const
{
    auto taken = [&](const CString& n) {
        return std::any_of(m_filters.begin(), m_filters.end(), [&](auto& p) { return p->Name() == n; });
    };
    if (!taken(name)) return name;
    for (int i = 1;; ++i) {
        CString n = FormatString("%s %04d", name.c_str(), i);
        if (!taken(n)) return n;
    }
}

HRESULT CFilterGraph::AddFilter(CBaseFilter* filter, const CString& name)
{
    if (!filter) return E_POINTER;
    CAutoLock lock(&m_lock);
    if (Contains(filter)) return VFW_E_DUPLICATE_NAME;
    const CString unique = UniqueName(name.empty() ? filter->Name() : name);
    HRESULT hr = filter->JoinFilterGraph(this, this, unique);
    if (FAILED(hr)) return hr;
    m_filters.emplace_back(filter);
    // Both are success codes; the second tells the caller that the filter goes by another name
    // than the one asked for.
    return unique == name ? S_OK : VFW_S_DUPLICATE_NAME;
}

void CFilterGraph::DisconnectPins(CBaseFilter* f)
{
    for (int i = 0; i < f->GetPinCount(); ++i) {
        CBasePin* p = f->GetPin(i);
        if (p && p->IsConnected()) {
            // The peer is fetched first, since the link that leads to it is gone once this pin
            // disconnects. Both ends have to be told.
            CBasePin* peer = p->GetConnected();
            peer->Disconnect();
            p->Disconnect();
        }
    }
}

HRESULT CFilterGraph::RemoveFilter(CBaseFilter* filter)
{
    CAutoLock lock(&m_lock);
    auto it = std::find_if(m_filters.begin(), m_filters.end(), [&](auto& p) { return p.get() == filter; });
    if (it == m_filters.end()) return VFW_E_NOT_FOUND;
    // This reference keeps the filter alive past the erase, whose list entry may hold the last
    // one.
    CComPtr<CBaseFilter> keep = *it;
    keep->Stop();
    DisconnectPins(keep);
    keep->JoinFilterGraph(nullptr, nullptr, CString());
    m_filters.erase(it);
    return S_OK;
}

HRESULT CFilterGraph::FindFilterByName(const CString& name, CBaseFilter** pp)
{
    if (!pp) return E_POINTER;
    *pp = nullptr;
    CAutoLock lock(&m_lock);
    for (auto& f : m_filters) {
        if (f->Name() == name) {
            *pp = f;
            f->AddRef();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

// The pointers carry no references, so they are good only while the filters stay in the graph;
// FindFilterByName, by contrast, adds one for the caller.
std::vector<CBaseFilter*> CFilterGraph::Filters() const
{
    CAutoLock lock(&m_lock);
    std::vector<CBaseFilter*> v;
    for (auto& f : m_filters) v.push_back(f);
    return v;
}

HRESULT CFilterGraph::AddSourceFilter(const CString& path, const CString& name, CBaseFilter** pp)
{
    if (!pp) return E_POINTER;
    *pp = nullptr;
    CComPtr<CBaseFilter> source;
    HRESULT hr = CoCreateFilter(CLSID_InputFile, &source);
    if (FAILED(hr)) return hr;
    auto load = CComPtr<IFileSourceFilter>::Query(source.get(), IID_IFileSourceFilter);
    if (!load) return E_NOINTERFACE;
    // The file is loaded before the filter joins, so a file that cannot be opened leaves the graph
    // unchanged.
    hr = load->Load(path, nullptr);
    if (FAILED(hr)) return hr;
    hr = AddFilter(source, name);
    if (FAILED(hr)) return hr;
    *pp = source.Detach();
    return S_OK;
}

HRESULT CFilterGraph::ConnectDirect(CBasePin* out, CBasePin* in, const AM_MEDIA_TYPE* pmt)
{
    if (!out || !in) return E_POINTER;
    CAutoLock lock(&m_lock);
    if (!Contains(out->Filter()) || !Contains(in->Filter())) return VFW_E_NOT_IN_GRAPH;
    if (m_state != State_Stopped) return VFW_E_WRONG_STATE;
    if (out->Direction() != PINDIR_OUTPUT || in->Direction() != PINDIR_INPUT) return VFW_E_CANNOT_CONNECT;
    return out->Connect(in, pmt);
}

HRESULT CFilterGraph::Connect(CBasePin* out, CBasePin* in, const AM_MEDIA_TYPE* pmt)
{
    if (!out || !in) return E_POINTER;
    CAutoLock lock(&m_lock);
    // The depth allows up to two converters between the pins.
    return ConnectVia(out, in, pmt, 2);
}

// Tries a direct link, then puts one converter after `out` and calls itself for the rest with one
// level less. From depth 2 a chain out, A, B, in is found so: A is added here, B at depth 1, and
// at depth 0 only the direct link from B to `in` is tried.
HRESULT CFilterGraph::ConnectVia(CBasePin* out, CBasePin* in, const AM_MEDIA_TYPE* pmt, int depth)
{
    HRESULT hr = ConnectDirect(out, in, pmt);
    // A converter cannot cure these failures, so they end the search at once; a plain refusal of
    // the formats goes on to the converters.
    if (SUCCEEDED(hr) || hr == VFW_E_NOT_IN_GRAPH || hr == VFW_E_WRONG_STATE || hr == VFW_E_ALREADY_CONNECTED ||
        depth == 0)
        return hr;
    for (const FilterTemplate* t : CFilterRegistry::InCategory(FilterCategory::Converter)) {
        CComPtr<CBaseFilter> conv;
        if (FAILED(CreateFilter(*t, &conv))) continue;
        // The converter joins before it is known to help, because ConnectDirect refuses pins whose
        // filter is outside the graph.
        if (FAILED(AddFilter(conv, t->name))) continue;
        bool connected = false;
        for (int i = 0; i < conv->GetPinCount() && !connected; ++i) {
            CBasePin* cin = conv->GetPin(i);
            if (!cin || cin->Direction() != PINDIR_INPUT) continue;
            // The caller's type applies to this first link; the links after the converter are
            // called with no type, as its output may differ.
            if (FAILED(ConnectDirect(out, cin, pmt))) continue;
            for (int j = 0; j < conv->GetPinCount() && !connected; ++j) {
                CBasePin* cout = conv->GetPin(j);
                if (cout && cout->Direction() == PINDIR_OUTPUT && !cout->IsConnected())
                    connected = SUCCEEDED(ConnectVia(cout, in, nullptr, depth - 1));
            }
            if (!connected) {
                // Without this `out` would stay connected and the next input pin or converter
                // could not be tried.
                out->Disconnect();
                cin->Disconnect();
            }
        }
        if (connected) return S_OK;
        RemoveFilter(conv);
    }
    return VFW_E_CANNOT_CONNECT;
}

HRESULT CFilterGraph::Disconnect(CBasePin* pin)
{
    if (!pin) return E_POINTER;
    CAutoLock lock(&m_lock);
    if (m_state != State_Stopped) return VFW_E_WRONG_STATE;
    return pin->Disconnect();
}

// Walks the connected outputs depth first and lists a filter after all it feeds: source, decoder,
// renderer come out as renderer, decoder, source. `seen` keeps a filter reached by two paths from
// being listed twice and stops the walk on a loop.
std::vector<CBaseFilter*> CFilterGraph::DownstreamFirst() const
{
    std::vector<CBaseFilter*> order;
    std::set<CBaseFilter*> seen;
    std::function<void(CBaseFilter*)> visit = [&](CBaseFilter* f) {
        if (!seen.insert(f).second) return;
        for (int i = 0; i < f->GetPinCount(); ++i) {
            CBasePin* p = f->GetPin(i);
            if (p && p->Direction() == PINDIR_OUTPUT && p->IsConnected()) visit(p->GetConnected()->Filter());
        }
        order.push_back(f);
    };
    for (auto& f : m_filters) visit(f);
    return order;
}

// A filter with a connected input and no connected output counts; one with no connections at all
// does not, as no end of stream would ever come from it.
static bool IsRenderer(CBaseFilter* f)
{
    bool in = false;
    for (int i = 0; i < f->GetPinCount(); ++i) {
        CBasePin* p = f->GetPin(i);
        if (!p || !p->IsConnected()) continue;
        if (p->Direction() == PINDIR_OUTPUT) return false;
        in = true;
    }
    return in;
}

void CFilterGraph::ClearEndEvents() { Notify(EC_STREAMS_FLUSHED, 0, 0, nullptr); }

HRESULT CFilterGraph::Pause()
{
    CAutoLock lock(&m_lock);
    if (m_state == State_Stopped) {
        // Has to come before the lock below: ClearEndEvents goes through Notify, which takes
        // m_eventLock itself, and a std::mutex must not be locked twice by one thread.
        ClearEndEvents();
        std::lock_guard<std::mutex> events(m_eventLock);
        // Counted under m_eventLock because Notify reads the count, possibly on another thread.
        // The connections cannot change through the graph until it is stopped again, so the count
        // holds for the whole run.
        m_nRenderers = size_t(std::count_if(m_filters.begin(), m_filters.end(), [](auto& f) { return IsRenderer(f); }));
    }
    // Receivers are made ready before the filters that feed them.
    for (CBaseFilter* f : DownstreamFirst()) {
        const HRESULT hr = f->Pause();
        if (FAILED(hr)) {
            Stop();
            return hr;
        }
    }
    m_state = State_Paused;
    return S_OK;
}

HRESULT CFilterGraph::Run()
{
    CAutoLock lock(&m_lock);
    if (m_state == State_Running) return S_OK;
    // Running goes through Pause, also from the stopped state, so the end events are cleared and
    // the renderers counted there.
    HRESULT hr = Pause();
    if (FAILED(hr)) return hr;
    for (CBaseFilter* f : DownstreamFirst()) {
        hr = f->Run(0);
        if (FAILED(hr)) {
            Stop();
            return hr;
        }
    }
    m_state = State_Running;
    return S_OK;
}

HRESULT CFilterGraph::Stop()
{
    CAutoLock lock(&m_lock);
    HRESULT result = S_OK;
    // One filter's failure does not keep the others from being stopped; the first failure is what
    // the caller gets.
    for (CBaseFilter* f : DownstreamFirst()) {
        const HRESULT hr = f->Stop();
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    m_state = State_Stopped;
    return result;
}

HRESULT CFilterGraph::GetState(DWORD, FILTER_STATE* state)
{
    if (!state) return E_POINTER;
    CAutoLock lock(&m_lock);
    *state = m_state;
    return S_OK;
}

HRESULT CFilterGraph::GetEventHandle(HANDLE* h)
{
    if (!h) return E_POINTER;
    *h = m_hEvent;
    return S_OK;
}

HRESULT CFilterGraph::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, DWORD ms)
{
    if (!code || !param1 || !param2) return E_POINTER;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_eventLock);
            if (!m_events.empty()) {
                const Event e = m_events.front();
                m_events.pop_front();
                // Reset under the same lock that Notify sets it under, so the handle stays
                // signalled just while events are queued.
                if (m_events.empty()) ResetEvent(m_hEvent);
                *code = e.code;
                *param1 = e.p1;
                *param2 = e.p2;
                return S_OK;
            }
        }
        // Another thread may take the event between the wake-up and the lock, so the loop looks at
        // the queue again. Each round waits up to the full `ms`, and a timeout gives E_ABORT.
        if (ms == 0 || WaitForSingleObject(m_hEvent, ms) != WAIT_OBJECT_0) return E_ABORT;
    }
}

HRESULT CFilterGraph::Notify(LONG code, LONG_PTR param1, LONG_PTR param2, CBaseFilter* sender)
{
    std::lock_guard<std::mutex> lock(m_eventLock);
    // This code is a command and is not queued: it forgets who has completed and drops end and
    // abort events, leaving other events in order.
    if (code == EC_STREAMS_FLUSHED) {
        m_completed.clear();
        m_events.erase(std::remove_if(m_events.begin(), m_events.end(),
                                      [](const Event& e) { return e.code == EC_COMPLETE || e.code == EC_ERRORABORT; }),
                       m_events.end());
        if (m_events.empty()) ResetEvent(m_hEvent);
        return S_OK;
    }
    // The set ignores a sender that reports twice. With two renderers the first report is
    // swallowed and the second queued; with none counted, the first report is queued.
    if (code == EC_COMPLETE) {
        // One EC_COMPLETE for the graph, when the last renderer has finished.
        if (!m_completed.insert(sender).second || m_completed.size() != std::max<size_t>(m_nRenderers, 1)) return S_OK;
    }
    m_events.push_back({code, param1, param2});
    SetEvent(m_hEvent);
    return S_OK;
}

// The list holds references, so the callers can use it after m_lock is released even if a filter
// is removed meanwhile.
std::vector<CComPtr<IMediaSeeking>> CFilterGraph::Seekers() const
{
    CAutoLock lock(&m_lock);
    std::vector<CComPtr<IMediaSeeking>> v;
    for (auto& f : m_filters)
        if (auto s = CComPtr<IMediaSeeking>::Query(f.get(), IID_IMediaSeeking)) v.push_back(s);
    return v;
}

HRESULT CFilterGraph::IsFormatSupported(const GUID* format)
{
    if (!format) return E_POINTER;
    for (auto& s : Seekers())
        if (s->IsFormatSupported(format) == S_OK) return S_OK;
    return S_FALSE;
}

HRESULT CFilterGraph::SetTimeFormat(const GUID* format)
{
    if (!format) return E_POINTER;
    // One filter accepting the format is enough; the graph then remembers it, and GetTimeFormat
    // answers from that without asking the filters.
    HRESULT result = E_NOTIMPL;
    for (auto& s : Seekers())
        if (SUCCEEDED(s->SetTimeFormat(format))) result = S_OK;
    if (SUCCEEDED(result)) m_timeFormat = *format;
    return result;
}

HRESULT CFilterGraph::GetTimeFormat(GUID* format)
{
    if (!format) return E_POINTER;
    *format = m_timeFormat;
    return S_OK;
}

HRESULT CFilterGraph::GetDuration(LONGLONG* duration)
{
    if (!duration) return E_POINTER;
    HRESULT result = E_NOTIMPL;
    *duration = 0;
    // The longest stream sets the duration: answers of 90 and 100 give 100. Filters that fail are
    // passed over.
    for (auto& s : Seekers()) {
        LONGLONG d = 0;
        if (SUCCEEDED(s->GetDuration(&d))) {
            *duration = std::max(*duration, d);
            result = S_OK;
        }
    }
    return result;
}

HRESULT CFilterGraph::GetStopPosition(LONGLONG* stop)
{
    if (!stop) return E_POINTER;
    // The first filter that answers wins, in the order they were added; the values are not merged
    // as the duration is.
    for (auto& s : Seekers())
        if (SUCCEEDED(s->GetStopPosition(stop))) return S_OK;
    return E_NOTIMPL;
}

HRESULT CFilterGraph::GetCurrentPosition(LONGLONG* current)
{
    if (!current) return E_POINTER;
    for (auto& s : Seekers())
        if (SUCCEEDED(s->GetCurrentPosition(current))) return S_OK;
    return E_NOTIMPL;
}

HRESULT CFilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    // A new position makes old ends meaningless; a source that seeks while streaming
    // posts EC_STREAMS_FLUSHED once its old stream has stopped, for the same reason.
    ClearEndEvents();
    HRESULT result = E_NOTIMPL;
    for (auto& s : Seekers()) {
        // Each filter gets its own copies, so one that writes back an adjusted position does not
        // change what the next is asked for. The caller's values stay as they were.
        LONGLONG c = current ? *current : 0, e = stop ? *stop : 0;
        const HRESULT hr = s->SetPositions(current ? &c : nullptr, currentFlags, stop ? &e : nullptr, stopFlags);
        // A success replaces whatever came before, while a failure replaces only a failure. So one
        // filter that seeks makes the call succeed, and if all fail the last error is returned.
        if (SUCCEEDED(hr) || FAILED(result)) result = hr;
    }
    return result;
}
