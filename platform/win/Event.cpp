#include "platform/win/Event.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

// One lock guards every event; each waiting thread sleeps on its own condition and
// is listed on the events it waits for, so setting an event wakes only its waiters.
namespace {
std::mutex& EventLock()
{
    static std::mutex m;
    return m;
}

struct Waiter {
    std::condition_variable changed;
};

// A thread takes part in one wait at a time.
Waiter& ThisThreadWaiter()
{
    thread_local Waiter w;
    return w;
}
}

struct EventObject {
    bool manualReset;
    bool set;
    std::vector<Waiter*> waiters;
};

HANDLE CreateEvent(BOOL bManualReset, BOOL bInitialState)
{
    return new (std::nothrow) EventObject{bManualReset != FALSE, bInitialState != FALSE, {}};
}

BOOL SetEvent(HANDLE h)
{
    if (!h) return FALSE;
    std::lock_guard<std::mutex> lock(EventLock());
    h->set = true;
    for (Waiter* w : h->waiters) w->changed.notify_one();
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

namespace {
// The first set handle, cleared when auto-reset; `count` when none is set.
DWORD TakeFirstSet(DWORD count, const HANDLE* handles)
{
    for (DWORD i = 0; i < count; ++i) {
        if (handles[i]->set) {
            if (!handles[i]->manualReset) handles[i]->set = false;
            return i;
        }
    }
    return count;
}

// Lists the waiter on the handles for the time of one wait.
class CWaitRegistration {
public:
    CWaitRegistration(DWORD count, const HANDLE* handles, Waiter* w) : m_count(count), m_handles(handles), m_waiter(w)
    {
        for (DWORD i = 0; i < count; ++i) handles[i]->waiters.push_back(w);
    }
    ~CWaitRegistration()
    {
        for (DWORD i = 0; i < m_count; ++i) {
            std::vector<Waiter*>& list = m_handles[i]->waiters;
            const auto it = std::find(list.begin(), list.end(), m_waiter);
            if (it != list.end()) list.erase(it);
        }
    }
    CWaitRegistration(const CWaitRegistration&) = delete;
    CWaitRegistration& operator=(const CWaitRegistration&) = delete;

private:
    DWORD m_count;
    const HANDLE* m_handles;
    Waiter* m_waiter;
};
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll, DWORD ms)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles || bWaitAll) return WAIT_FAILED;
    for (DWORD i = 0; i < count; ++i)
        if (!handles[i]) return WAIT_FAILED;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock<std::mutex> lock(EventLock());
    DWORD first = TakeFirstSet(count, handles);
    if (first < count) return WAIT_OBJECT_0 + first;
    if (ms == 0) return WAIT_TIMEOUT;
    Waiter& self = ThisThreadWaiter();
    const CWaitRegistration registration(count, handles, &self);
    for (;;) {
        if (ms == INFINITE) {
            self.changed.wait(lock);
        } else if (self.changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            // One last look: an event set just at the limit still counts.
            first = TakeFirstSet(count, handles);
            return first < count ? WAIT_OBJECT_0 + first : WAIT_TIMEOUT;
        }
        first = TakeFirstSet(count, handles);
        if (first < count) return WAIT_OBJECT_0 + first;
    }
}
