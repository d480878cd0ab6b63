// The native functions of the fixture library, and its one hand-written thunk.
#include "ReflectedFixture.h"

#include "UObject/ScriptMacros.h"

// Plain function bodies with easily predicted results, plus a thunk that takes its argument off
// the script stack by hand.
int32 UFixtureLibrary::Twice(int32 Value)
{
    return Value * 2;
}

FString UFixtureLibrary::Describe(const FFixtureInner& Inner, EFixtureKind Kind, bool& bOk,
                                  TMap<FString, TArray<int32>>& Lookup, int32 Count)
{
    bOk = Kind == EFixtureKind::Second;
    Lookup.Add(TEXT("Value"), TArray<int32>{Inner.Value, Count});
    return FString::Printf(TEXT("%d"), Inner.Value + Count);
}

void UFixtureLibrary::Wildcard(UStruct* Struct)
{
    (void)Struct;
}

DEFINE_FUNCTION(UFixtureLibrary::execWildcard)
{
    (void)Context;
    (void)RESULT_PARAM;
    // The null result pointer discards the argument's value, but the step must still happen so
    // that P_FINISH finds the end of the parameters.
    Stack.Step(Stack.Object, nullptr);
    P_FINISH;
}

int32 UFixtureLibrary::AddToCounter(int32 Amount) const
{
    return Counter + Amount;
}
