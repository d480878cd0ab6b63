/*
 * Routes any ProcessEvent call to Handler, so Fire's body stays empty.
 */
#include "GraphEventSink.h"

void UGraphEventSink::Fire() {}

void UGraphEventSink::ProcessEvent(UFunction* Function, void* Parms)
{
    (void)Function;
    // Run clears Handler when it ends, so late events do nothing.
    if (Handler)
    {
        Handler(Parms);
    }
}
