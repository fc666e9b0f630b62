#pragma once
// A worker thread that runs one procedure and is joined by its owner.
#include <functional>
#include <thread>

class CAMThread {
public:
    CAMThread() = default;
    ~CAMThread() { Close(); }
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    // FALSE when a thread is already running or none could be started.
    bool Create(std::function<void()> proc);
    bool ThreadExists() const { return m_thread.joinable(); }
    // Waits for the procedure to return.
    void Close();

private:
    std::thread m_thread;
};
