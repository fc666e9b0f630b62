/*
 * Shows a message box whose text is looked up by string number; an unknown number gives an empty
 * text.
 */
#include "res/MessageBoxId.h"

#include "res/Strings.h"

int AfxMessageBox(UINT stringId, UINT type) { return AfxMessageBox(LoadString(stringId), type); }
