/*
 * Plays through the sound output object that the library's class factory makes, with a callback
 * that counts its calls in place of real sound. The Output fixture creates a new object for each
 * test and Feed is the context handed to Open. A test opens a format, starts playing, then waits
 * on the call count or the position, since blocks are requested while the test thread sleeps.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "lib/Tonbrek/Tonbrek.h"
#include "platform/win/Folders.h"

namespace {
using namespace std::chrono_literals;

// The object as the program makes it: the library from the program folder, its
// class object, then the instance.
struct Output : testing::Test {
    Output()
    {
        // Every failure returns early and leaves output null, since a gtest ASSERT cannot be used
        // in a constructor. The tests therefore check the pointer first.
        library = dlopen((GetProgramFolder() + kTonbrekLibrary).c_str(), RTLD_NOW);
        if (!library) return;
        auto get = reinterpret_cast<DllGetClassObjectProc>(dlsym(library, "DllGetClassObject"));
        IClassFactory* factory = nullptr;
        if (!get || FAILED(get(CLSID_SoundOutput, IID_IClassFactory, reinterpret_cast<void**>(&factory)))) return;
        factory->CreateInstance(nullptr, IID_ISoundOutput, reinterpret_cast<void**>(&output));
        factory->Release();
    }
    // A test's Feed is a local and is gone before this runs, so a test that started playing has to
    // call Stop or Close itself.
    ~Output() override
    {
        if (output) {
            output->Close();
            output->Release();
        }
    }
    // Waits up to five seconds for `done`.
    template <class Done> static bool WaitFor(Done done)
    {
        // 500 waits of 10 ms. The condition is asked once more afterwards, so one met during the
        // last sleep still counts.
        for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(10ms);
        return done();
    }

    struct Feed {
        // Atomic because the test reads it while Fill is still counting.
        std::atomic<int> calls{0};
        int doneAt = -1;  // the call that says the sound is done
        static LONG Fill(void* context, BYTE* block, DWORD bytes, DWORD, DWORD samples)
        {
            auto* feed = static_cast<Feed*>(context);
            const int call = ++feed->calls;
            // One sample is two 16-bit channels, 4 bytes, so 441 samples make 1764 bytes.
            EXPECT_EQ(bytes, samples * 4);
            block[0] = BYTE(call);
            // Calls count from 1, so the default doneAt of -1 never ends the sound.
            return call == feed->doneAt ? -1 : 0;
        }
    };

    void* library = nullptr;
    ISoundOutput* output = nullptr;
};

TEST_F(Output, TheClassObjectMakesOnlyTheSoundOutput)
{
    ASSERT_NE(library, nullptr) << dlerror();
    ASSERT_NE(output, nullptr);
    auto get = reinterpret_cast<DllGetClassObjectProc>(dlsym(library, "DllGetClassObject"));
    // Starts out non-null, so finding null afterwards proves that the refused call cleared it.
    void* object = &object;
    EXPECT_LT(get(IID_ISoundOutput, IID_IClassFactory, &object), 0);
    EXPECT_EQ(object, nullptr);
    void* unknown = nullptr;
    EXPECT_EQ(output->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, output);
    // Gives back the reference that QueryInterface added.
    output->Release();
    EXPECT_EQ(output->QueryInterface(IID_IClassFactory, &unknown), E_NOINTERFACE);
}

TEST_F(Output, NothingPlaysBeforeOpenOrWithABadFormat)
{
    ASSERT_NE(output, nullptr);
    Feed feed;
    EXPECT_LT(output->Play(), 0);
    // Each Open has one bad argument: 24 bits, a block of 0 samples, no callback. Play must still
    // fail afterwards.
    EXPECT_EQ(output->Open(&feed, 24, 2, 44100, 4, 441, &Feed::Fill), E_INVALIDARG);
    EXPECT_EQ(output->Open(&feed, 16, 2, 44100, 4, 0, &Feed::Fill), E_INVALIDARG);
    EXPECT_EQ(output->Open(&feed, 16, 2, 44100, 4, 441, nullptr), E_INVALIDARG);
    EXPECT_LT(output->Play(), 0);
    EXPECT_EQ(feed.calls, 0);
}

TEST_F(Output, PlaysToTheEndAndAsksNoMore)
{
    ASSERT_NE(output, nullptr);
    Feed feed;
    feed.doneAt = 10;
    ASSERT_EQ(output->Open(&feed, 16, 2, 44100, 4, 441, &Feed::Fill), S_OK);
    output->Reset();
    ASSERT_GE(output->Play(), 0);
    output->Pause(FALSE);
    int64_t played = 0;
    // The comma refreshes the position before comparing. Ten blocks of 441 samples at 44100 Hz
    // last 100 ms.
    EXPECT_TRUE(WaitFor([&] { return output->GetPosition(&played), played >= 10 * 441; }));
    // Leaves time for an eleventh call to show up if one were made.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(feed.calls, 10);
    output->GetPosition(&played);
    EXPECT_EQ(played, 10 * 441);  // the last block, and nothing after it
    // Running out of sound does not end the playing state; Stop does.
    EXPECT_EQ(output->IsPlaying(), S_OK);
    output->Stop();
    EXPECT_EQ(output->IsPlaying(), S_FALSE);
}

TEST_F(Output, StopEndsTheCallsAndPlayStartsAfresh)
{
    ASSERT_NE(output, nullptr);
    Feed feed;
    ASSERT_EQ(output->Open(&feed, 16, 2, 22050, 4, 882, &Feed::Fill), S_OK);
    ASSERT_GE(output->Play(), 0);
    EXPECT_TRUE(WaitFor([&] { return feed.calls >= 6; }));
    output->Stop();
    // Read after Stop has returned; from then on the number must not move.
    const int calls = feed.calls;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(feed.calls, calls);

    ASSERT_GE(output->Play(), 0);
    int64_t played = -1;
    output->GetPosition(&played);
    // The position counts from the new Play. The bound of 3528 samples is 160 ms at 22050 Hz,
    // which leaves room for a slow test thread.
    EXPECT_LT(played, 4 * 882);
    EXPECT_TRUE(WaitFor([&] { return feed.calls >= calls + 6; }));
    EXPECT_EQ(output->Close(), S_OK);
    const int closed = feed.calls;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(feed.calls, closed);
}
}
