#pragma once
// Message boxes as QMessageBox, over the active window.
#include "platform/framework/MessageBox.h"

class CMessageBoxPrompter : public IPrompter {
public:
    int Prompt(const CString& text, UINT type) override;
};
