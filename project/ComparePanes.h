#pragma once
// Orders clips by where they start on the timeline, whatever their strips.

// The comparison of the standard quick sort over an array of CPane pointers:
// negative, zero or positive as the first clip starts before, with or after the
// second.
int ComparePanesByPosition(const void* first, const void* second);
