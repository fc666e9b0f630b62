/*
 * Builds and drives a graph that has no clock, so samples are not held back for their presentation
 * time. Build has to succeed before Run and WaitFor, which use the graph without a null test; Stop
 * accepts a missing one.
 */
#include "media/ReaderGraph.h"

#include <new>

void ReaderGraph::Build(const CString& path, CBaseFilter* renderer, const CString& rendererName,
                        const std::function<void(HRESULT)>& check)
{
    graph = new (std::nothrow) CFilterGraph;
    builder = new (std::nothrow) CCaptureGraphBuilder2;
    // check must throw here, since the next steps dereference both pointers.
    check(graph && builder ? S_OK : E_OUTOFMEMORY);
    check(builder->SetFiltergraph(graph));
    check(graph->AddSourceFilter(path, "Input file", &source));
    check(graph->AddFilter(renderer, rendererName));
    check(builder->RenderStream(nullptr, nullptr, source.get(), nullptr, renderer));
    check(graph->SetSyncSource(nullptr));
    check(graph->GetEventHandle(&hGraphEvent));
}

HRESULT ReaderGraph::Run()
{
    HRESULT hr = graph->Run();
    // S_FALSE means the change of state is still under way; GetState waits for it and supplies the
    // final result.
    if (hr == S_FALSE) {
        FILTER_STATE state;
        hr = graph->GetState(INFINITE, &state);
    }
    return hr;
}

void ReaderGraph::Stop()
{
    if (!graph) return;
    graph->Stop();
    FILTER_STATE state;
    graph->GetState(INFINITE, &state);
}

BOOL ReaderGraph::WaitFor(HANDLE event)
{
    FILTER_STATE state = State_Stopped;
    if (FAILED(graph->GetState(INFINITE, &state)) || state != State_Running) return FALSE;
    // The caller's event comes first because the lowest index wins when both are signalled.
    HANDLE waits[2] = {event, hGraphEvent};
    for (;;) {
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) return TRUE;
        LONG code;
        LONG_PTR p1, p2;
        if (FAILED(graph->GetEvent(&code, &p1, &p2, INFINITE))) continue;
        graph->FreeEventParams(code, p1, p2);
        // A stream that failed ends as the end of the stream does.
        if (code == EC_COMPLETE || code == EC_ERRORABORT) return FALSE;
    }
}

void ReaderGraph::Release()
{
    source.Release();
    builder.Release();
    graph.Release();
    hGraphEvent = nullptr;
}
