#pragma once
// The sound output component: its library from the program folder, loaded once
// and never unloaded, and one object made through its class object.
#include "platform/framework/String.h"

struct ISoundOutput;

// The object, or null. `libraryFound` tells a missing library from an object the
// library would not make.
ISoundOutput* CreateSoundOutput(const CString& programFolder, bool& libraryFound);
