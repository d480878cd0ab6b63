// Bounded-recursion destruction of documents. Destroying a container releases its children,
// whose destructors release theirs, one group of machine stack frames per level. Up to a small
// depth that is fine and fastest; below it a container hands its children to the thread's
// outermost release scope instead, which releases them one at a time in a loop.
#pragma once

#include "Containers/Array.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Templates/SharedPointer.h"

/// Lives for the body of a container's destructor, which passes each child to Release.
class FJsonReleaseScope
{
public:
    FJsonReleaseScope();
    ~FJsonReleaseScope();
    FJsonReleaseScope(const FJsonReleaseScope&) = delete;
    FJsonReleaseScope& operator=(const FJsonReleaseScope&) = delete;

    /// Releases the child now, or queues it when the destruction is already deep. A scalar has
    /// no children, so releasing it never goes deeper and needs no bookkeeping.
    FORCEINLINE void Release(TSharedPtr<FJsonValue>& Value)
    {
        if (!Value.IsValid() || Value->Type < EJson::Array)
        {
            Value.Reset();
            return;
        }
        ReleaseContainer(Value);
    }
    void Release(TSharedPtr<FJsonObject>& Object);

private:
    void ReleaseContainer(TSharedPtr<FJsonValue>& Value);

    // Only the outermost scope's queues are used. They live on its stack frame rather than in a
    // thread-local container, so no queue can be used after thread-local destruction at exit.
    TArray<TSharedPtr<FJsonValue>> PendingValues;
    TArray<TSharedPtr<FJsonObject>> PendingObjects;
    FJsonReleaseScope* Outermost;
};
