#pragma once
// What a read and a write share: the call number handed to the row classes, the
// error text, the progress reporter's bracket and its pace.
#include "lib/Orvex97/Orvex97.h"

namespace orvex {

// A number for each read or write, passed as the first value of every row call.
int NextCallNumber();

// Hands `text` to the caller through `errorText` (when given) and returns 0.
int Fail(char** errorText, const CString& text);
void ClearError(char** errorText);

// Brackets a call with Begin and End, also when the call fails or throws.
class ProgressScope {
public:
    explicit ProgressScope(CProgress* progress);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // Reports `done` of `total` rows, about a hundred times a picture; false: stop.
    bool Step(int done, int total);

private:
    CProgress* m_progress;
    int m_lastPercent = -1;
};

// True when a picture of this size may be read or written.
bool SaneSize(int64_t width, int64_t height);

}
