// Non-recursive destruction of documents. Destroying a container would release its children,
// whose destructors release theirs, one machine stack frame per level; instead a container hands
// its nested containers to the thread's outermost release scope, which releases them in a loop.
#pragma once

#include "Containers/Array.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Templates/SharedPointer.h"

/// Lives for the body of a container's destructor. Children handed to Defer are released after
/// the destructor's own work, by the thread's outermost scope, one at a time.
class FJsonReleaseScope
{
public:
    FJsonReleaseScope();
    ~FJsonReleaseScope();
    FJsonReleaseScope(const FJsonReleaseScope&) = delete;
    FJsonReleaseScope& operator=(const FJsonReleaseScope&) = delete;

    /// Takes the value when releasing it could recurse (an array or an object); leaves a scalar
    /// to be released where it is.
    void Defer(TSharedPtr<FJsonValue>& Value);
    void Defer(TSharedPtr<FJsonObject>& Object);

private:
    // Only the outermost scope's queues are used. They live on its stack frame rather than in a
    // thread-local container, so no queue can be used after thread-local destruction at exit.
    TArray<TSharedPtr<FJsonValue>> PendingValues;
    TArray<TSharedPtr<FJsonObject>> PendingObjects;
    FJsonReleaseScope* Outermost;
};
