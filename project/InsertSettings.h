#pragma once
// How new clips are placed: the part of the application's insert preferences that
// the document's insertions read. The application installs its values; until then
// clips are placed by hand, with no overlap and no transition.
#include "platform/win/WinTypes.h"

class CTransition;

struct InsertSettings {
    BOOL useAutoInsert = FALSE;
    int overlapFrames = 0;
    // The custom transition joining automatically inserted clips; null for none.
    const CTransition* autoInsertTransition = nullptr;  // not owned
};

const InsertSettings& GetInsertSettings();
void SetInsertSettings(const InsertSettings& settings);
