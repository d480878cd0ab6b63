// tessel docs: a static HTML reference of the catalogue, made from the registered functions of
// every library class, with a picture of each function's Blueprint node as the editor draws it.
#pragma once

#include "Containers/UnrealString.h"

struct FTesselPlugin;

/// Writes OutputDir/index.html (making OutputDir when missing); false with a message when it
/// cannot be written.
bool WriteDocs(const FTesselPlugin& Plugin, const FString& OutputDir, FString& OutError);
