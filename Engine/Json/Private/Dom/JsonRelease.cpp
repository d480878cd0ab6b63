// The outermost release scope of each thread, the current depth, and the release loop.

#include "JsonRelease.h"

namespace
{
// Nested container destructions allowed on the machine stack: deep enough that real documents
// never queue, shallow enough to cost a few kilobytes of stack at most.
constexpr int32 MaxInlineDepth = 32;

// Plain values: trivially destructible, so safe to read during any destruction at exit. Every
// container's destruction reads them, so they use the initial-exec model (one register-relative
// access rather than a call to look the variable up); sixteen bytes fit the room the C library
// keeps for libraries loaded later.
thread_local FJsonReleaseScope* OutermostScope [[gnu::tls_model("initial-exec")]] = nullptr;
thread_local int32 ReleaseDepth [[gnu::tls_model("initial-exec")]] = 0;

template <typename PointerType>
void ReleaseOrQueue(PointerType& Pointer, TArray<PointerType>& Queue)
{
    // The engine's documents release their children recursively, however deep.
    if (TESSEL_ENGINE_FAITHFUL || ReleaseDepth < MaxInlineDepth)
    {
        Pointer.Reset();
    }
    else if (Pointer.IsValid())
    {
        Queue.Add(MoveTemp(Pointer));
    }
}
} // namespace

FJsonReleaseScope::FJsonReleaseScope() : Outermost(OutermostScope ? OutermostScope : this)
{
    OutermostScope = Outermost;
    ++ReleaseDepth;
}

FJsonReleaseScope::~FJsonReleaseScope()
{
    --ReleaseDepth;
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

void FJsonReleaseScope::ReleaseContainer(TSharedPtr<FJsonValue>& Value)
{
    ReleaseOrQueue(Value, Outermost->PendingValues);
}

void FJsonReleaseScope::Release(TSharedPtr<FJsonObject>& Object)
{
    ReleaseOrQueue(Object, Outermost->PendingObjects);
}
