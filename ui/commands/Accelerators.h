#pragma once
// Accelerator table 113: the keys of the main window's commands.
#include <QKeySequence>
#include <QList>

#include "platform/win/WinTypes.h"

QList<QKeySequence> AcceleratorsFor(UINT id);
