// Positions as text in the four time units, and typed texts read back as positions.
#include "fuzz/FuzzSupport.h"
#include "project/TimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput in({data, size});
    const int units = in.Byte() % 5;  // 4: a unit that does not exist
    const int rate = in.Byte() % 2 ? in.Int() : 1000 * (1 + in.Byte() % 60);
    const int frame = in.Int();
    const CString text = FormatPosition(frame, units, rate);
    int back = 0;
    const BOOL read = ParsePosition(text, units, rate, back);
    // Timeline positions are not negative; those read back in frames.
    if (units == kUnitsFrames && frame >= 0 && (!read || back != frame)) fuzz::Broken("a frame number does not read back");
    ParsePosition(in.Text(), units, rate, back);
    return 0;
}
