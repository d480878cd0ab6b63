/*
 * Records each handled broadcast as one string for tests to compare.
 */
#include "DelegateFixture.h"

void UDelegateSink::Handle(const FString& Text, int32 Count)
{
    Received.Add(FString::Printf(TEXT("%s %d"), *Text, Count));
}
