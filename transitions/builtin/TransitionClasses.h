#pragma once
// The 22 built-in transition classes in the renderer table's order. Using the table
// links every class in, so that each can then be created by its class name.
#include "platform/framework/Object.h"

struct TransitionClass {
    const char* baseName;  // the renderer's and the module's name: "Wipe" for CTr_Wipe and Wipe.frt
    const CRuntimeClass* runtimeClass;
};

const TransitionClass* TransitionClasses(int* count);
