/*
 * Holds one process-wide pointer to the installed chooser, borrowed and not owned, and hands file
 * requests to it.
 */
#include "platform/framework/FileChooser.h"

#include <atomic>

namespace {
std::atomic<IFileChooser*> g_chooser{nullptr};
}

void SetFileChooser(IFileChooser* chooser) { g_chooser.store(chooser); }

IFileChooser* GetFileChooser() { return g_chooser.load(); }

bool ChooseFile(const FileChooserRequest& request, CString& path)
{
    // Loaded once, so the null test and the call see the same pointer even if another thread swaps
    // it.
    IFileChooser* chooser = GetFileChooser();
    return chooser ? chooser->Choose(request, path) : false;
}
