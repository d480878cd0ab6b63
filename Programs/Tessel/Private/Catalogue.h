// The plug-in's catalogue as the command lists it and as graphs bind to it: functions of the
// library class with their pins, directions and defaults, read from the registration.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

class FProperty;
class UClass;
class UFunction;

/// "in", "out" or "return".
const TCHAR* GetPinDirectionName(const FProperty* Parameter);

/// Whether a graph binds the pin as an output: the return value and non-const references.
bool IsOutputPin(const FProperty* Parameter);

/// The pin's registered default (its CPP_Default_ metadata), or null.
const FString* FindPinDefault(const UFunction* Function, const FProperty* Parameter);

/// The listing of `tessel functions` for the library classes in their order: text by library and
/// category, or the JSON document, where each function names its library.
FString DescribeCatalogue(const TArray<UClass*>& LibraryClasses, bool bJson);
