// FTesselPlugin: the plug-in as the command sees it, loaded through the module manager by name
// the way the engine loads it, and found again through the types it registered. Graphs call the
// plug-in only through its reflected functions; print alone calls two of them directly.
#pragma once

#include "Containers/UnrealString.h"

class UClass;
class UScriptStruct;

struct FTesselPlugin
{
    /// The library class with the reflected functions.
    UClass* LibraryClass = nullptr;
    /// The descriptor of the plug-in's JSON value, FSJsonObject.
    const UScriptStruct* JsonValueStruct = nullptr;

    /// Loads the module and finds its types; false, with a message, when that fails.
    bool Load(FString& OutError);
};
