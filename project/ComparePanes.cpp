#include "project/ComparePanes.h"

#include "project/Pane.h"

int ComparePanesByPosition(const void* first, const void* second)
{
    const int a = (*static_cast<CPane* const*>(first))->GetStart();
    const int b = (*static_cast<CPane* const*>(second))->GetStart();
    // The sign only: the difference of two far-apart starts overflows an int.
    return (a > b) - (a < b);
}
