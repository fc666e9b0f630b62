#include "res/Strings.h"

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
#include "res/strings/editing.inc"
#include "res/strings/commands.inc"
#include "res/strings/ui.inc"
#include "res/strings/transitions.inc"
#include "res/strings/output.inc"
#include "res/strings/toolbar.inc"
#include "res/strings/dialogs.inc"
    {0, ""},  // end marker, so the table is never empty; not an entry
};
constexpr size_t kCount = std::size(kStrings) - 1;

const StringEntry* Find(UINT id)
{
    for (size_t i = 0; i < kCount; ++i)
        if (kStrings[i].id == id) return &kStrings[i];
    return nullptr;
}
}

CString LoadString(UINT id)
{
    const StringEntry* e = Find(id);
    return e ? CString(e->text) : CString();
}

bool HasString(UINT id) { return Find(id) != nullptr; }

std::vector<UINT> StringTableIds()
{
    std::vector<UINT> ids;
    ids.reserve(kCount);
    for (size_t i = 0; i < kCount; ++i) ids.push_back(kStrings[i].id);
    return ids;
}
