#pragma once
// The program's icon, drawn for this program at every size the desktop asks for.
#include <QIcon>

QIcon ProgramIcon();
