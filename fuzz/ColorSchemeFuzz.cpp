// The colour-scheme file "frel.cs" as the program reads it at start-up.
#include "app/InterfaceColors.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString file = fuzz::WriteScratch("frel.cs", {data, size});
    CInterfaceColors colors;
    colors.ReadColorScheme(file);
    for (int i = -1; i <= 13; ++i) colors.GetInterfaceColor(i);
    return 0;
}
