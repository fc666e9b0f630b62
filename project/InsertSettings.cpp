/*
 * Holds one settings value for the whole program, created on first use and replaced whole.
 */
#include "project/InsertSettings.h"

namespace {
InsertSettings& Current()
{
    static InsertSettings settings;
    return settings;
}
}

const InsertSettings& GetInsertSettings() { return Current(); }
void SetInsertSettings(const InsertSettings& settings) { Current() = settings; }
