#include "platform/win/Event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

// One lock and one condition for all events: waits for any of several events need
// a shared condition, and the program only ever has a handful of threads.
namespace {
std::mutex& EventLock()
{
    static std::mutex m;
    return m;
}
std::condition_variable& EventChanged()
{
    static std::condition_variable c;
    return c;
}
}

struct EventObject {
    bool manualReset;
    bool set;
};

HANDLE CreateEvent(BOOL bManualReset, BOOL bInitialState)
{
    return new (std::nothrow) EventObject{bManualReset != FALSE, bInitialState != FALSE};
}

BOOL SetEvent(HANDLE h)
{
    if (!h) return FALSE;
    {
        std::lock_guard<std::mutex> lock(EventLock());
        h->set = true;
    }
    EventChanged().notify_all();
    return TRUE;
}

BOOL ResetEvent(HANDLE h)
{
    if (!h) return FALSE;
    std::lock_guard<std::mutex> lock(EventLock());
    h->set = false;
    return TRUE;
}

BOOL CloseHandle(HANDLE h)
{
    if (!h) return FALSE;
    delete h;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) { return WaitForMultipleObjects(1, &h, FALSE, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll, DWORD ms)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles || bWaitAll) return WAIT_FAILED;
    for (DWORD i = 0; i < count; ++i)
        if (!handles[i]) return WAIT_FAILED;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(EventLock());
    for (;;) {
        for (DWORD i = 0; i < count; ++i) {
            if (handles[i]->set) {
                if (!handles[i]->manualReset) handles[i]->set = false;
                return WAIT_OBJECT_0 + i;
            }
        }
        if (ms == INFINITE)
            EventChanged().wait(lock);
        else if (EventChanged().wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last look: an event set just at the limit still counts.
            for (DWORD i = 0; i < count; ++i) {
                if (handles[i]->set) {
                    if (!handles[i]->manualReset) handles[i]->set = false;
                    return WAIT_OBJECT_0 + i;
                }
            }
            return WAIT_TIMEOUT;
        }
    }
}
