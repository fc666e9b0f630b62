#pragma once
// The program's file routines: paths, file kinds, sequence names, file-list order,
// remaining-time text and dropped-file blocks.
#include "media/DropFiles.h"
#include "media/FileKinds.h"
#include "media/FileListSort.h"
#include "media/PathRoutines.h"
#include "media/SequenceNames.h"
#include "media/TimeRemaining.h"
