#pragma once
// The graph both file readers build: the file as the "Input file" source, the
// reader's own renderer, the source's stream rendered into it (the graph puts the
// decoder and converter between), no clock. `check` gets every step's result and
// throws the reader's exception on a failure.
#include <functional>

#include "platform/dshow/CaptureGraphBuilder.h"

struct ReaderGraph {
    CComPtr<CFilterGraph> graph;
    CComPtr<CCaptureGraphBuilder2> builder;
    CComPtr<CBaseFilter> source;
    HANDLE hGraphEvent = nullptr;

    void Build(const CString& path, CBaseFilter* renderer, const CString& rendererName,
               const std::function<void(HRESULT)>& check);
    // Runs the graph; a run that does not settle at once is waited for.
    HRESULT Run();
    void Stop();
    // Waits for `event` or the graph's end: TRUE for the event, FALSE when the
    // graph is not running or the stream ended (or failed).
    BOOL WaitFor(HANDLE event);
    void Release();
};
