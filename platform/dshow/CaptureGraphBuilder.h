#pragma once
// The graph-building helper: renders a source's stream into a chosen sink and finds
// pins by direction, type and connection.
#include "platform/dshow/FilterGraph.h"

class CCaptureGraphBuilder2 : public CUnknown {
public:
    HRESULT SetFiltergraph(CFilterGraph* graph);
    HRESULT GetFiltergraph(CFilterGraph** pp);
    // Connects the first output pin of `source` (a filter or an output pin) that
    // carries `mediaType` (null: any) through `intermediate` (may be null) into `sink`.
    // `category` is not used: every pin belongs to no category here.
    HRESULT RenderStream(const GUID* category, const GUID* mediaType, IUnknown* source, CBaseFilter* intermediate,
                         CBaseFilter* sink);
    // The `index`-th pin of `filter` in `dir` that offers `mediaType` (null: any),
    // unconnected only when `unconnected` is TRUE, with a reference for the caller.
    HRESULT FindPin(IUnknown* filter, PIN_DIRECTION dir, const GUID* category, const GUID* mediaType, BOOL unconnected,
                    int index, CBasePin** pp);

private:
    HRESULT ConnectInto(CBasePin* out, CBaseFilter* next, const GUID* mediaType);
    CComPtr<CFilterGraph> m_graph;
};

// Whether the pin offers or carries media of major type `major`.
bool PinHasMajorType(CBasePin* pin, const GUID& major);
