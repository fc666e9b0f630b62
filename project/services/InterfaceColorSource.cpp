/*
 * Forwards each colour lookup to one shared, replaceable callback.
 */
#include "project/services/InterfaceColorSource.h"

namespace {
std::function<COLORREF(int)>& Source()
{
    // Built on first use, so static initialisers elsewhere can already install one.
    static std::function<COLORREF(int)> source;
    return source;
}
}

void SetInterfaceColorSource(std::function<COLORREF(int index)> source) { Source() = std::move(source); }

COLORREF GetProjectInterfaceColor(int index) { return Source() ? Source()(index) : RGB(0, 0, 0); }
