/*
 * Numbers the calls, hands error texts out as malloc copies, and thins progress reports to changes
 * of a whole percent, with the reporter's End tied to leaving the scope.
 */
#include "lib/Orvex97/Call.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace orvex {

int NextCallNumber()
{
    static std::atomic<int> counter{0};
    // Clearing the sign bit keeps the number from going negative when the counter wraps.
    return ++counter & 0x7fffffff;
}

int Fail(char** errorText, const CString& text)
{
    if (errorText) {
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
        *errorText = copy;
    }
    return 0;
}

void ClearError(char** errorText)
{
    if (errorText) *errorText = nullptr;
}

ProgressScope::ProgressScope(CProgress* progress) : m_progress(progress)
{
    if (m_progress) m_progress->Begin();
}

ProgressScope::~ProgressScope()
{
    if (m_progress) m_progress->End();
}

bool ProgressScope::Step(int done, int total)
{
    if (!m_progress) return true;
    // Multiplied in 64 bits so large counts cannot overflow. Of 1000 rows, 10 to 19 all give 1, so
    // only row 10 is reported; the last row always is.
    const int percent = total > 0 ? int(int64_t(done) * 100 / total) : 100;
    if (percent == m_lastPercent && done != total) return true;
    m_lastPercent = percent;
    return m_progress->Step(done, total) != FALSE;
}

bool SaneSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= ORV_MAX_SIDE && height <= ORV_MAX_SIDE &&
           width * height <= ORV_MAX_PIXELS;
}

}
