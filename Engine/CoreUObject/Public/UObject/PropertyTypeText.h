// Properties from C++ type texts, for types built at run time (Blueprint-defined structs, script
// variables): "int32", "TMap<FString, TArray<int32>>", "FVector", "EJsonDataType", "UObject*".
// Unlike the header tool this works on registered types only: a struct, enum or class must
// already be registered under the name the text uses.
#pragma once

#include "Containers/UnrealString.h"
#include "UObject/Field.h"

class FProperty;

/// Builds the property the type text describes, owned by Owner (which takes it over) and named
/// Name. Understood: bool, uint8, int8, int16, int32, int64, uint16, uint32, uint64, float,
/// double, FName, FString, FText; TArray<T>, TSet<T> and TMap<K, V> (element and key types must be
/// hashable for sets and maps); a registered struct by its C++ name ("FVector") or its registered
/// name; a registered enum by name (an enum class becomes an enum property over uint8, any other
/// enum a byte property with the enum); TEnumAsByte<E>; UName* (object reference), UClass*,
/// TSubclassOf<UName> and TSoftObjectPtr<UName>; containers nested at most 64 levels deep.
/// Returns null, with a message in OutError, for anything else.
COREUOBJECT_API FProperty* CreatePropertyFromTypeText(FFieldVariant Owner, FName Name,
                                                      const FString& TypeText, FString& OutError);

#if STANDIN_EXTRAS
// Stand-in extra (not in 4.25).
/// Text from the input, quoted for a message: 'Text', or for a long one its first 64 characters,
/// an ellipsis and the full length: 'TArray<TArr...' (16009 characters).
COREUOBJECT_API FString QuoteInputForMessage(const FString& Text, const TCHAR* Quote = TEXT("'"));
#endif
