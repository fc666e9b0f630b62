#include "res/Strings.h"

#include <algorithm>
#include <iterator>

namespace {
struct StringEntry {
    UINT id;
    const char* text;
};

// Each area of the program keeps its texts in its own list.
const StringEntry kStrings[] = {
#include "res/strings/media.inc"
#include "res/strings/framework.inc"
#include "res/strings/files.inc"
#include "res/strings/pictures.inc"
#include "res/strings/effects.inc"
#include "res/strings/project.inc"
#include "res/strings/ui.inc"
    {0, ""},
};

const StringEntry* Find(UINT id)
{
    for (const StringEntry& e : kStrings)
        if (e.id == id) return &e;
    return nullptr;
}
}

CString LoadString(UINT id)
{
    const StringEntry* e = Find(id);
    return e ? CString(e->text) : CString();
}

bool HasString(UINT id) { return Find(id) != nullptr; }
