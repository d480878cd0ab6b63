// Loading the plug-in.
#include "TesselPlugin.h"

#include "Catalogue.h"
#include "Modules/ModuleManager.h"
#include "TesselBPLibrary.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

// Turns the catalogue into reflection pointers: each module is loaded, its library class looked
// up, and the JSON value struct then found and compared in size with the command's own. The first
// failure ends the load with a message and leaves the classes found until then in LibraryClasses.
// Function lookup searches those classes in catalogue order, so it finds nothing before a load.
bool FTesselPlugin::Load(FString& OutError)
{
    for (const FCatalogueLibrary& Library : GetCatalogueLibraries())
    {
        if (!FModuleManager::Get().LoadModule(FName(Library.Module)))
        {
            OutError =
                FString::Printf(TEXT("the plug-in module %s could not be loaded"), Library.Module);
            return false;
        }
        // FindObject finds only what is already in memory, so the module has to be loaded first.
        UClass* Class = FindObject<UClass>(nullptr, Library.ClassPath);
        if (!Class)
        {
            OutError = FString::Printf(TEXT("the plug-in module %s registered no class %s"),
                                       Library.Module, Library.ClassPath);
            return false;
        }
        LibraryClasses.Add(Class);
    }
    LibraryClass = LibraryClasses[0];
    JsonValueStruct = FindObject<UScriptStruct>(nullptr, TEXT("/Script/Tessel.SJsonObject"));
    if (!JsonValueStruct)
    {
        OutError = TEXT("the plug-in registered no SJsonObject struct");
        return false;
    }
    // The command reads and writes FSJsonObject values in place, so it must agree with the
    // loaded plug-in about their layout.
    if (JsonValueStruct->GetStructureSize() != static_cast<int32>(sizeof(FSJsonObject)))
    {
        OutError = TEXT("the loaded plug-in's SJsonObject does not match the command's");
        return false;
    }
    return true;
}

UFunction* FTesselPlugin::FindFunction(const FString& Name) const
{
    for (UClass* Class : LibraryClasses)
    {
        UFunction* Function = Class->FindFunctionByName(FName(*Name));
        // FindFunctionByName also searches base classes; the owner check passes over functions a
        // library class merely inherits.
        if (Function && Function->GetOuterUClass() == Class)
        {
            return Function;
        }
    }
    return nullptr;
}
