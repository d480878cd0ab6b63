// A library without a module entry point. It links the test module, so looking the entry point up
// through this library's handle would find that module's instead.
#include "CoreTypes.h"

extern "C" DLLEXPORT int32 CoreTestNoEntryValue()
{
    return 1;
}
