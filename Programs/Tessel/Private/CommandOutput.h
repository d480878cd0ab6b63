// What the command writes: text to standard output or standard error as UTF-8, and JSON
// documents in the engine writer's pretty layout.
#pragma once

#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Serialization/Archive.h"
#include "Templates/SharedPointer.h"

/// Writes and flushes; a failure is kept for FinishStdout, and nothing more is written after it.
void WriteToStdout(const FString& Text);
void WriteToStderr(const FString& Text);

/// Standard output as an archive of TCHAR text, written as UTF-8 a fixed piece at a time like
/// WriteToStdout, failures kept the same way. Flush writes what is held back and flushes.
class FStdoutTextArchive : public FArchive
{
public:
    void Serialize(void* V, int64 Length) override;
    int64 TotalSize() override { return -1; }
    void Flush() override;

private:
    /// A high surrogate that ended the last piece, waiting for its other half.
    TCHAR Carried = 0;
};

/// Flushes standard output; false, with the reason, when any write to it failed.
bool FinishStdout(FString& OutError);

/// The document as the engine's pretty writer lays it out, followed by a line feed.
FString PrintJsonDocument(const TSharedPtr<FJsonObject>& Document);
