// Loading the plug-in.
#include "TesselPlugin.h"

#include "Modules/ModuleManager.h"
#include "TesselBPLibrary.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

bool FTesselPlugin::Load(FString& OutError)
{
    if (!FModuleManager::Get().LoadModule(FName(TEXT("Tessel"))))
    {
        OutError = TEXT("the plug-in module Tessel could not be loaded");
        return false;
    }
    LibraryClass = FindObject<UClass>(nullptr, TEXT("/Script/Tessel.TesselBPLibrary"));
    JsonValueStruct = FindObject<UScriptStruct>(nullptr, TEXT("/Script/Tessel.SJsonObject"));
    if (!LibraryClass || !JsonValueStruct)
    {
        OutError = TEXT("the plug-in registered no TesselBPLibrary class or SJsonObject struct");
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
