// FTesselPlugin: the plug-in as the command sees it, loaded through the module manager by name
// the way the engine loads it, and found again through the types it registered. Graphs call the
// plug-in only through its reflected functions; print alone calls two of them directly.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

class UClass;
class UFunction;
class UScriptStruct;

struct FTesselPlugin
{
    /// The Blueprint function libraries of the catalogue, in its order (GetCatalogueLibraries).
    TArray<UClass*> LibraryClasses;
    /// The plug-in's own library, the first of them, that graphs run on.
    UClass* LibraryClass = nullptr;
    /// The descriptor of the plug-in's JSON value, FSJsonObject.
    const UScriptStruct* JsonValueStruct = nullptr;

    /// Loads the modules and finds their types; false, with a message, when that fails.
    bool Load(FString& OutError);

    /// The reflected function of that name declared by one of the library classes, or null.
    UFunction* FindFunction(const FString& Name) const;
};
