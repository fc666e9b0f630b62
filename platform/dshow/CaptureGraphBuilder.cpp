/*
 * Builds connections in a filter graph that is set once and then kept. RenderStream gathers the
 * candidate output pins, and ConnectInto tries each against the free input pins of the next
 * filter, which FindPin supplies, while the graph makes the actual connection. The first chain
 * that holds ends the search.
 */
#include "platform/dshow/CaptureGraphBuilder.h"

HRESULT CCaptureGraphBuilder2::SetFiltergraph(CFilterGraph* graph)
{
    if (!graph) return E_POINTER;
    if (m_graph) return E_UNEXPECTED;
    m_graph = graph;
    return S_OK;
}

HRESULT CCaptureGraphBuilder2::GetFiltergraph(CFilterGraph** pp)
{
    if (!pp) return E_POINTER;
    *pp = m_graph;
    if (!m_graph) return E_UNEXPECTED;
    m_graph->AddRef();
    return S_OK;
}

// A connected pin is judged by its agreed type alone. An unconnected one is judged by the types it
// lists, up to the first result other than S_OK.
bool PinHasMajorType(CBasePin* pin, const GUID& major)
{
    if (pin->IsConnected()) return pin->CurrentMediaType().majortype == major;
    for (int i = 0;; ++i) {
        CMediaType mt;
        if (pin->GetMediaType(i, &mt) != S_OK) return false;
        if (mt.majortype == major) return true;
    }
}

HRESULT CCaptureGraphBuilder2::FindPin(IUnknown* filter, PIN_DIRECTION dir, const GUID*, const GUID* mediaType,
                                       BOOL unconnected, int index, CBasePin** pp)
{
    if (!pp) return E_POINTER;
    *pp = nullptr;
    auto f = CComPtr<CBaseFilter>::Query(filter, IID_IBaseFilter);
    if (!f) return E_INVALIDARG;
    for (int i = 0; i < f->GetPinCount(); ++i) {
        CBasePin* p = f->GetPin(i);
        if (!p || p->Direction() != dir) continue;
        if (unconnected && p->IsConnected()) continue;
        if (mediaType && *mediaType != GUID_NULL && !PinHasMajorType(p, *mediaType)) continue;
        // Only pins that passed the tests above count: with index 1, the first match lowers it to
        // 0 and the second is returned.
        if (index-- > 0) continue;
        *pp = p;
        p->AddRef();
        return S_OK;
    }
    return E_FAIL;
}

HRESULT CCaptureGraphBuilder2::ConnectInto(CBasePin* out, CBaseFilter* next, const GUID* mediaType)
{
    CMediaType partial;
    if (mediaType) partial.majortype = *mediaType;
    for (int i = 0;; ++i) {
        CComPtr<CBasePin> in;
        // The index moves on because a pin that refused is expected to stay unconnected and so is
        // counted again; running out of free input pins ends the loop.
        if (FAILED(FindPin(next, PINDIR_INPUT, nullptr, nullptr, TRUE, i, &in))) return VFW_E_CANNOT_CONNECT;
        if (SUCCEEDED(m_graph->Connect(out, in, mediaType ? &partial : nullptr))) return S_OK;
    }
}

HRESULT CCaptureGraphBuilder2::RenderStream(const GUID*, const GUID* mediaType, IUnknown* source,
                                            CBaseFilter* intermediate, CBaseFilter* sink)
{
    if (!m_graph) return E_UNEXPECTED;
    if (!source) return E_POINTER;
    std::vector<CComPtr<CBasePin>> outs;
    if (auto pin = CComPtr<CBasePin>::Query(source, IID_IPin)) {
        outs.push_back(pin);
    } else {
        // The candidates are collected before anything is connected, since a new connection would
        // change which pins count as unconnected and shift the indexes.
        for (int i = 0;; ++i) {
            CComPtr<CBasePin> p;
            if (FAILED(FindPin(source, PINDIR_OUTPUT, nullptr, mediaType, TRUE, i, &p))) break;
            outs.push_back(p);
        }
    }
    if (!sink && !intermediate) return E_INVALIDARG;
    for (auto& out : outs) {
        if (intermediate) {
            if (FAILED(ConnectInto(out, intermediate, mediaType))) continue;
            if (!sink) return S_OK;
            CComPtr<CBasePin> mid;
            if (SUCCEEDED(FindPin(intermediate, PINDIR_OUTPUT, nullptr, nullptr, TRUE, 0, &mid)) &&
                SUCCEEDED(ConnectInto(mid, sink, nullptr)))
                return S_OK;
            // Undoes the first half so that the next candidate finds the intermediate input free.
            // The far pin goes first because it is reached through the connection of `out`.
            m_graph->Disconnect(out->GetConnected());
            m_graph->Disconnect(out);
            continue;
        }
        if (SUCCEEDED(ConnectInto(out, sink, mediaType))) return S_OK;
    }
    return VFW_E_CANNOT_RENDER;
}
