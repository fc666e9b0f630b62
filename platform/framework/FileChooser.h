#pragma once
// Open and save file choosers go through an installed chooser, so tests script them.
#include "platform/framework/String.h"

struct FileChooserRequest {
    bool save = false;
    CString title;
    // Pairs of "description|pattern;pattern|" as the program's filters are written.
    CString filter;
    CString defaultExt;
    CString initialPath;
    // The filter chosen first, counted from 1.
    int filterIndex = 1;
};

class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // Fills `path` and returns true when the user chose a file; false when cancelled.
    virtual bool Choose(const FileChooserRequest& request, CString& path) = 0;
};

// Installs the chooser used by ChooseFile (nullptr uninstalls). The caller keeps
// ownership and must outlive its installation.
void SetFileChooser(IFileChooser* chooser);
IFileChooser* GetFileChooser();

// Asks the installed chooser; false (as cancelled) with none installed.
bool ChooseFile(const FileChooserRequest& request, CString& path);
