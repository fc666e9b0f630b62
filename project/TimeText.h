#pragma once
// A timeline position as text in one of the four time units, and back.
#include "platform/framework/String.h"
#include "platform/win/WinTypes.h"

// Time units, as every "&Units:" list offers them.
enum TimeUnits : int {
    kUnitsSmpte = 0,        // hours:minutes:seconds:frame within the second
    kUnitsHmsMillis = 1,    // hours:minutes:seconds:milliseconds
    kUnitsFrames = 2,       // the frame number
    kUnitsMillis = 3,       // milliseconds from frame 0
};

// The text of `frame` at `rate` (frames per second x 1000). An unknown unit, or a
// rate of 0 or less for a unit that needs one, gives an empty text.
CString FormatPosition(int frame, int units, int rate);

// Reads a position typed in `units`; TRUE with the frame (rounded up to the next
// whole frame), FALSE when the text is not a position in that unit or the frame
// does not fit an int. Whatever follows a number within its part is ignored, so a
// text written by FormatPosition with a label after it reads back to its frame.
BOOL ParsePosition(const CString& text, int units, int rate, int& frame);
