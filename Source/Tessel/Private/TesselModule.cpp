// The module object, the library object with its singleton, and the struct cache. The singleton
// is whichever library object was constructed last through the object initializer; the engine
// constructs one, the class default object.

#include "Tessel.h"
#include "TesselBPLibrary.h"

void FTesselModule::StartupModule() {}

void FTesselModule::ShutdownModule() {}

IMPLEMENT_MODULE(FTesselModule, Tessel)

UTesselBPLibrary* UTesselBPLibrary::TesselBPLibrary = nullptr;

UTesselBPLibrary::UTesselBPLibrary(const FObjectInitializer& ObjectInitializer)
    : UBlueprintFunctionLibrary(ObjectInitializer)
{
    TesselBPLibrary = this;
}

UTesselBPLibrary::UTesselBPLibrary(FVTableHelper& Helper) : UBlueprintFunctionLibrary(Helper) {}

UTesselBPLibrary::~UTesselBPLibrary()
{
    // Never leave the singleton pointing at a destroyed object.
    if (TesselBPLibrary == this)
    {
        TesselBPLibrary = nullptr;
    }
}

UTesselBPLibrary* UTesselBPLibrary::getTesselBPLibrary()
{
    return TesselBPLibrary;
}

void UTesselBPLibrary::storeStruct(FString key, FSFillStructWithJsonContainer value)
{
    StructCache.Emplace(MoveTemp(key), value);
}

FSFillStructWithJsonContainer* UTesselBPLibrary::getStruct(FString key)
{
    return StructCache.Find(key);
}

void UTesselBPLibrary::removeStruct(FString key)
{
    StructCache.Remove(key);
}
