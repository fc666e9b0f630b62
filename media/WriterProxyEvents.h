#pragma once
// The events through which a writer source filter and the handing thread meet:
// ready (something is handed over), taken (it was copied), running (the stream goes
// on), and two of this layer's own: ended, set while no streaming thread is there to
// take anything (so a hand-over never waits on nobody), and stopping, which releases
// a streaming thread waiting for data when the graph stops.
#include "platform/win/Event.h"

struct WriterProxyEvents {
    WriterProxyEvents();
    ~WriterProxyEvents();
    WriterProxyEvents(const WriterProxyEvents&) = delete;
    WriterProxyEvents& operator=(const WriterProxyEvents&) = delete;

    // Before the streaming thread starts: nothing stale is left.
    void Arm();
    // The hand-over: signals ready and waits until taken, or the stream is gone (FALSE).
    BOOL HandOver();
    // The end hand-over: clears running and signals ready.
    void HandOverEnd();
    // The streaming thread's wait for data: FALSE when the graph stops instead.
    BOOL WaitReady();
    BOOL IsRunning() const;

    HANDLE hReady;
    HANDLE hTaken;
    HANDLE hRunning;
    HANDLE hEnded;
    HANDLE hStopping;
};
