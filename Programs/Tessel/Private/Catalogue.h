// The plug-in's catalogue as the command lists it and as graphs bind to it: functions of the
// library classes with their pins, directions and defaults, read from the registration.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FMulticastDelegateProperty;
class FProperty;
class UClass;
class UEnum;
class UFunction;
class UScriptStruct;

/// A Blueprint function library of the catalogue: the module that registers it and its class.
struct FCatalogueLibrary
{
    const TCHAR* Module;
    const TCHAR* ClassPath;
};

/// The libraries, in the order the catalogue lists them: the one list that loading, the listing
/// and the reference take them from.
const TArray<FCatalogueLibrary>& GetCatalogueLibraries();

/// The functions of the library classes, each class's in registration order.
TArray<const UFunction*> GetCatalogueFunctions(const TArray<UClass*>& LibraryClasses);

/// The registered structs and enums that the functions' pins hold, those inside the structs'
/// members and containers included, each once in the order first met.
struct FCatalogueTypes
{
    TArray<const UScriptStruct*> Structs;
    TArray<const UEnum*> Enums;
};
FCatalogueTypes GetCatalogueTypes(const TArray<const UFunction*>& Functions);

/// The enum of an enum or byte property, or null.
const UEnum* EnumOf(const FProperty* Property);

/// The function's Category metadata, or null for one the graph editor offers no node for.
const FString* FindCategory(const UFunction* Function);

/// The categories of the functions, in alphabetical order.
TArray<FString> GetCatalogueCategories(const TArray<const UFunction*>& Functions);

/// "pure", "callable" or "native".
const TCHAR* GetFunctionKindName(const UFunction* Function);

/// "in", "out" or "return".
const TCHAR* GetPinDirectionName(const FProperty* Parameter);

/// Whether a graph binds the pin as an output: the return value and non-const references.
bool IsOutputPin(const FProperty* Parameter);

/// The pin's registered default (its CPP_Default_ metadata), or null.
const FString* FindPinDefault(const UFunction* Function, const FProperty* Parameter);

/// The listing of `tessel functions`: text by category, or the JSON document; of one function when
/// FunctionName is not empty. False, with a message in OutText, when no function has that name.
bool DescribeCatalogue(const TArray<UClass*>& LibraryClasses, const FString& FunctionName,
                       bool bJson, FString& OutText);

/// The action class an asynchronous node's factory makes, or null for another function.
const UClass* GetAsyncActionClass(const UFunction* Function);

/// The action's BlueprintAssignable delegates, in declaration order: one exec output each.
TArray<const FMulticastDelegateProperty*> GetDelegates(const UClass* ActionClass);
