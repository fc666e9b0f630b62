/*
 * Starts a worker unless an earlier one still awaits joining; Close skips the join when the worker
 * itself calls it, which would deadlock.
 */
#include "platform/dshow/AMThread.h"

#include <system_error>

bool CAMThread::Create(std::function<void()> proc)
{
    if (m_thread.joinable()) return false;
    try {
        m_thread = std::thread(std::move(proc));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CAMThread::Close()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}
