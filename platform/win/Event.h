#pragma once
// Win32-style events: auto-reset (one waiter released, then clear again) or
// manual-reset (stays set until reset). The media layer's threads meet only
// through these, one frame or block at a time.
#include "platform/win/WinTypes.h"

struct EventObject;
using HANDLE = EventObject*;

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
// Most handles one wait takes.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A new event; null when out of memory.
HANDLE CreateEvent(BOOL bManualReset, BOOL bInitialState);
BOOL SetEvent(HANDLE h);
BOOL ResetEvent(HANDLE h);
// Frees the event. No thread may wait on it any more.
BOOL CloseHandle(HANDLE h);

// WAIT_OBJECT_0 when set (an auto-reset event is cleared by the wait),
// WAIT_TIMEOUT after `ms` milliseconds (INFINITE: no limit), WAIT_FAILED for a null handle.
DWORD WaitForSingleObject(HANDLE h, DWORD ms);
// Waits for any of the handles (bWaitAll must be FALSE): WAIT_OBJECT_0 + the index of
// the first one set, clearing it when it is auto-reset; WAIT_TIMEOUT or WAIT_FAILED as above.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL bWaitAll, DWORD ms);
