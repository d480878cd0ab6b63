// What the command writes: text to standard output or standard error as UTF-8, and JSON
// documents in the engine writer's pretty layout.
#pragma once

#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Templates/SharedPointer.h"

/// Writes and flushes; a failure is kept for FinishStdout, and nothing more is written after it.
void WriteToStdout(const FString& Text);
void WriteToStderr(const FString& Text);

/// Flushes standard output; false, with the reason, when any write to it failed.
bool FinishStdout(FString& OutError);

/// The document as the engine's pretty writer lays it out, followed by a line feed.
FString PrintJsonDocument(const TSharedPtr<FJsonObject>& Document);
