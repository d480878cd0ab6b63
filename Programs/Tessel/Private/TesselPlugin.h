// FTesselPlugin: the plug-in as the command sees it, loaded through the module manager by name
// the way the engine loads it, and found again through the types it registered. The command never
// calls the plug-in's code directly: everything goes through the reflected functions.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

class UClass;
class UFunction;
class UScriptStruct;

struct FTesselPlugin
{
    /// The plug-in's main library class, whose default object runs the graphs.
    UClass* LibraryClass = nullptr;
    /// Every library class of the plug-in in listing order: the main library first, then the
    /// extras. The command's listings and lookups go through this list alone.
    TArray<UClass*> LibraryClasses;
    /// The descriptor of the plug-in's JSON value, FSJsonObject.
    const UScriptStruct* JsonValueStruct = nullptr;

    /// Loads the modules and finds their types; false, with a message, when that fails.
    bool Load(FString& OutError);

    /// The reflected function of that name declared by one of the library classes, or null.
    UFunction* FindFunction(const FString& Name) const;
};
