/*
 * Checks the event calls and the critical section through real waits, both on one thread and
 * between threads. Events are created set or unset, then waited on singly or in groups, and the
 * return code shows which one ended the wait. A follow-up wait with a zero timeout shows whether
 * the event was cleared by being taken.
 */
#include "platform/win/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/CritSec.h"

TEST(Event, AutoResetReleasesOneWaitAndClears)
{
    // The first argument picks manual reset and the second the initial state, so this event starts
    // set and clears itself.
    HANDLE e = CreateEvent(FALSE, TRUE);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    HANDLE e = CreateEvent(TRUE, FALSE);
    EXPECT_EQ(WaitForSingleObject(e, 10), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

TEST(Event, WaitForAnyGivesTheFirstSetAndClearsOnlyIt)
{
    HANDLE h[3] = {CreateEvent(FALSE, FALSE), CreateEvent(FALSE, TRUE), CreateEvent(FALSE, TRUE)};
    // Events 1 and 2 are both set: the lower index wins and only that one is cleared, so the next
    // wait gives 2 and the one after times out.
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, INFINITE), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, h, FALSE, 5), WAIT_TIMEOUT);
    // Waiting for all events at once is refused with an error, not reported as a timeout.
    EXPECT_EQ(WaitForMultipleObjects(3, h, TRUE, 0), WAIT_FAILED);
    HANDLE none[1] = {nullptr};
    EXPECT_EQ(WaitForMultipleObjects(1, none, FALSE, 0), WAIT_FAILED);
    for (HANDLE x : h) CloseHandle(x);
}

TEST(Event, AnotherThreadWakesAnUnlimitedWait)
{
    HANDLE go = CreateEvent(FALSE, FALSE), done = CreateEvent(TRUE, FALSE);
    int seen = 0;
    std::thread t([&] {
        HANDLE both[2] = {done, go};
        seen = int(WaitForMultipleObjects(2, both, FALSE, INFINITE));
    });
    // This may run before the thread starts waiting; the event stays set until a wait takes it, so
    // the wake-up is not lost.
    SetEvent(go);
    t.join();
    EXPECT_EQ(seen, int(WAIT_OBJECT_0 + 1));
    // The wait took the auto-reset event.
    EXPECT_EQ(WaitForSingleObject(go, 0), WAIT_TIMEOUT);
    CloseHandle(go);
    CloseHandle(done);
}

TEST(Event, EachSetOfAnAutoResetEventReleasesOneWaiter)
{
    HANDLE shared = CreateEvent(FALSE, FALSE), other = CreateEvent(FALSE, FALSE);
    std::atomic<int> released{0};
    auto wait = [&] {
        HANDLE both[2] = {other, shared};
        // The ten-second limit lets join return even if a waiter is never released.
        if (WaitForMultipleObjects(2, both, FALSE, 10000) == WAIT_OBJECT_0 + 1) ++released;
    };
    std::thread a(wait), b(wait);
    SetEvent(shared);
    while (released < 1) std::this_thread::yield();
    // Gives the second waiter time to wake wrongly; without the pause, a set that released both
    // could go unseen.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(released, 1);
    SetEvent(shared);
    a.join();
    b.join();
    EXPECT_EQ(released, 2);
    // Both sets were taken.
    EXPECT_EQ(WaitForSingleObject(shared, 0), WAIT_TIMEOUT);
    for (HANDLE h : {shared, other}) CloseHandle(h);
}

TEST(CritSec, TheOwnerMayEnterAgain)
{
    CCritSec cs;
    CAutoLock a(&cs);
    // A lock that did not count entries by its owner would hang here.
    CAutoLock b(&cs);
    SUCCEED();
}
