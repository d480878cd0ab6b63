// The outermost release scope of each thread and its release loop.

#include "JsonRelease.h"

namespace
{
// A plain pointer: trivially destructible, so safe to read during any destruction at exit.
thread_local FJsonReleaseScope* OutermostScope = nullptr;
} // namespace

FJsonReleaseScope::FJsonReleaseScope() : Outermost(OutermostScope ? OutermostScope : this)
{
    OutermostScope = Outermost;
}

FJsonReleaseScope::~FJsonReleaseScope()
{
    if (Outermost != this)
    {
        return;
    }
    // Each release may queue more work here; the popped pointer dies at the end of its statement.
    while (PendingValues.Num() > 0 || PendingObjects.Num() > 0)
    {
        if (PendingValues.Num() > 0)
        {
            PendingValues.Pop(false);
        }
        else
        {
            PendingObjects.Pop(false);
        }
    }
    OutermostScope = nullptr;
}

void FJsonReleaseScope::Defer(TSharedPtr<FJsonValue>& Value)
{
    if (Value.IsValid() && (Value->Type == EJson::Array || Value->Type == EJson::Object))
    {
        Outermost->PendingValues.Add(MoveTemp(Value));
    }
}

void FJsonReleaseScope::Defer(TSharedPtr<FJsonObject>& Object)
{
    if (Object.IsValid())
    {
        Outermost->PendingObjects.Add(MoveTemp(Object));
    }
}
