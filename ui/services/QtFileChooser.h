#pragma once
// Open and save choosers as QFileDialog.
#include <QString>

#include "platform/framework/FileChooser.h"

class CQtFileChooser : public IFileChooser {
public:
    bool Choose(const FileChooserRequest& request, CString& path) override;
    // "desc|*.a;*.b|desc|*|" as Qt's "desc (*.a *.b);;desc (*)".
    static QString QtFilter(const CString& filter);
};
