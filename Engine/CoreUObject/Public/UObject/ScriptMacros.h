// The macros a thunk reads its arguments with. Each P_GET_ declares a local named after the
// parameter: by value it holds a copy of the argument; by reference (_REF) it is bound to the
// caller's storage when the argument names storage, so a function writes the caller's variable.
#pragma once

#include "UObject/EnumProperty.h"
#include "UObject/Stack.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#define PARAM_PASSED_BY_VAL(ParamName, PropertyType, ParamType)                                    \
    ParamType ParamName{};                                                                         \
    Stack.StepCompiledIn<PropertyType>(&ParamName);

#define PARAM_PASSED_BY_REF(ParamName, PropertyType, ParamType)                                    \
    ParamType ParamName##Temp{};                                                                   \
    ParamType& ParamName = Stack.StepCompiledInRef<PropertyType, ParamType>(&ParamName##Temp);

/// A scalar by value: PropertyType names the property class (FIntProperty, FStrProperty...).
#define P_GET_PROPERTY(PropertyType, ParamName)                                                    \
    PARAM_PASSED_BY_VAL(ParamName, PropertyType, PropertyType::TCppType)
#define P_GET_PROPERTY_REF(PropertyType, ParamName)                                                \
    PARAM_PASSED_BY_REF(ParamName, PropertyType, PropertyType::TCppType)

#define P_GET_STRUCT(StructType, ParamName)                                                        \
    PARAM_PASSED_BY_VAL(ParamName, FStructProperty, StructType)
#define P_GET_STRUCT_REF(StructType, ParamName)                                                    \
    PARAM_PASSED_BY_REF(ParamName, FStructProperty, StructType)

#define P_GET_TARRAY(ElementType, ParamName)                                                       \
    PARAM_PASSED_BY_VAL(ParamName, FArrayProperty, TArray<ElementType>)
#define P_GET_TARRAY_REF(ElementType, ParamName)                                                   \
    PARAM_PASSED_BY_REF(ParamName, FArrayProperty, TArray<ElementType>)

#if STANDIN_EXTRAS
#define P_GET_TSET(ElementType, ParamName)                                                         \
    PARAM_PASSED_BY_VAL(ParamName, FSetProperty, TSet<ElementType>)
#define P_GET_TSET_REF(ElementType, ParamName)                                                     \
    PARAM_PASSED_BY_REF(ParamName, FSetProperty, TSet<ElementType>)
#endif

#define P_GET_TMAP(KeyType, ValueType, ParamName)                                                  \
    TMap<KeyType, ValueType> ParamName;                                                            \
    Stack.StepCompiledIn<FMapProperty>(&ParamName);
#define P_GET_TMAP_REF(KeyType, ValueType, ParamName)                                              \
    TMap<KeyType, ValueType> ParamName##Temp;                                                      \
    TMap<KeyType, ValueType>& ParamName =                                                          \
        Stack.StepCompiledInRef<FMapProperty, TMap<KeyType, ValueType>>(&ParamName##Temp);

/// A bool is passed through the script machine as a native bool, whatever its storage.
#define P_GET_UBOOL(ParamName) PARAM_PASSED_BY_VAL(ParamName, FBoolProperty, bool)
#define P_GET_UBOOL_REF(ParamName) PARAM_PASSED_BY_REF(ParamName, FBoolProperty, bool)

/// An enum class parameter (an FEnumProperty over its underlying integer).
#define P_GET_ENUM(EnumType, ParamName) PARAM_PASSED_BY_VAL(ParamName, FEnumProperty, EnumType)
#define P_GET_ENUM_REF(EnumType, ParamName) PARAM_PASSED_BY_REF(ParamName, FEnumProperty, EnumType)

#define P_GET_OBJECT(ObjectType, ParamName)                                                        \
    PARAM_PASSED_BY_VAL(ParamName, FObjectPropertyBase, ObjectType*)

/// Ends the argument list: steps past the end-of-parameters marker of a script call.
#define P_FINISH Stack.Code += !!Stack.Code;

/// Brackets the native call inside a thunk.
#define P_NATIVE_BEGIN {
#define P_NATIVE_END }

/// The object a non-static function runs on.
#define P_THIS_OBJECT (Context)
#define P_THIS_CAST(ClassType) static_cast<ClassType*>(P_THIS_OBJECT)
