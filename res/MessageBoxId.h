#pragma once
// Message boxes whose text comes from the string table.
#include "platform/framework/MessageBox.h"

int AfxMessageBox(UINT stringId, UINT type = MB_OK);
