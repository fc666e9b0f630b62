#pragma once
// Replaces a file's content all at once: readers see the old file or the new one,
// never a half-written one.
#include <cstddef>

#include "platform/framework/String.h"

// Writes `data` to a temporary file beside `path`, flushes it to disk and renames it
// over `path`. On failure the old file is untouched, the temporary removed, and
// `error` (when given) says why; returns false.
bool WriteFileAtomically(const CString& path, const void* data, size_t size, CString* error = nullptr);
