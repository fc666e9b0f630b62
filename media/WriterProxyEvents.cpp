/*
 * Passes one item at a time from a handing thread to a streaming thread. Ready and taken are
 * auto-reset, so a signal frees one wait; the others are manual-reset and hold as states. Ended
 * starts set, so a hand-over before Arm returns FALSE.
 */
#include "media/WriterProxyEvents.h"

#include <initializer_list>

WriterProxyEvents::WriterProxyEvents()
    : hReady(CreateEvent(FALSE, FALSE)),
      hTaken(CreateEvent(FALSE, FALSE)),
      hRunning(CreateEvent(TRUE, FALSE)),
      hEnded(CreateEvent(TRUE, TRUE)),
      hStopping(CreateEvent(TRUE, FALSE))
{
}

WriterProxyEvents::~WriterProxyEvents()
{
    for (HANDLE h : {hReady, hTaken, hRunning, hEnded, hStopping}) CloseHandle(h);
}

void WriterProxyEvents::Arm()
{
    ResetEvent(hReady);
    ResetEvent(hTaken);
    ResetEvent(hStopping);
    ResetEvent(hEnded);
}

BOOL WriterProxyEvents::HandOver()
{
    // The end hand-over's "taken" is never waited for: it must not answer this one.
    ResetEvent(hTaken);
    SetEvent(hReady);
    const HANDLE waits[2] = {hTaken, hEnded};
    // Taken has the lower index, so an item copied just before the end still counts.
    return WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
}

void WriterProxyEvents::HandOverEnd()
{
    // Cleared before ready is set, so the woken thread finds the stream over at its next check.
    ResetEvent(hRunning);
    SetEvent(hReady);
}

BOOL WriterProxyEvents::WaitReady()
{
    const HANDLE waits[2] = {hReady, hStopping};
    return WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
}

BOOL WriterProxyEvents::IsRunning() const { return WaitForSingleObject(hRunning, 0) == WAIT_OBJECT_0; }
