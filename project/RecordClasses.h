#pragma once
// Every class that the program's archives hold by name, in one table: a project, an undo
// snapshot or an auto-save file can name any of them, so every binary that reads one (the
// program, its tests, the fuzzers) registers them all the same way.
#include <span>

#include "platform/framework/Object.h"

std::span<const CRuntimeClass* const> RecordClasses();
// Registers the table's classes for creation by name; repeated calls change nothing.
void RegisterRecordClasses();
