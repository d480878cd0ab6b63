// FScriptFunctionBuilder: builds a script function the way a graph compiles to one: variables of
// the function, and statements that call native functions with arguments that are variables or
// literals, each result stored into a variable. Run the function with UObject::ProcessEvent over a
// buffer of its variables (FStructOnScope of the function): by-reference outputs of the calls are
// bound to those variables.
#pragma once

#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"
#include "UObject/NameTypes.h"

class FField;

class FProperty;
class UFunction;
class UObject;

/// Every step checks its input against the function being called (argument count, types,
/// outputs bound to variables); the first error is kept, later steps do nothing, and Finish
/// gives null. The builder owns the function until Finish hands it over.
class COREUOBJECT_API FScriptFunctionBuilder
{
public:
    /// Starts a function named FunctionName in Outer (the transient package when null).
    FScriptFunctionBuilder(UObject* Outer, FName FunctionName);
    ~FScriptFunctionBuilder();
    FScriptFunctionBuilder(const FScriptFunctionBuilder&) = delete;
    FScriptFunctionBuilder& operator=(const FScriptFunctionBuilder&) = delete;

    /// Adds a variable of a C++ type text (see CreatePropertyFromTypeText); null on an error.
    FProperty* AddVariable(FName Name, const FString& TypeText);

    /// Starts a call of a native function; its arguments follow in parameter order.
    void BeginCall(UFunction* Function);
    /// Passes a variable of this function: by value to an input, bound by reference to an output.
    /// A wildcard parameter (named in the function's CustomStructureParam) takes any variable.
    /// bLastRead, for an input: the variable is not read again before it is cleared, so its
    /// value is moved into the argument rather than copied.
    void AddVariableArgument(FProperty* Variable, bool bLastRead = false);
    /// Passes a literal to an input, written as text: "true"/"false" for a bool; a number for a
    /// numeric parameter (within its range); an enumerator's name or value for an enum; the text
    /// itself for FString, FName and FText; "None" or an object path for an object reference.
    void AddLiteralArgument(const FString& Literal);
    /// Ends the call. Its return value is stored into ResultVariable (of the return type), or
    /// dropped when ResultVariable is null.
    void EndCall(FProperty* ResultVariable = nullptr);

    /// The finished function (then owned by the object system), or null after an error.
    UFunction* Finish();
    /// The first error, empty when there was none.
    const FString& GetError() const { return Error; }

    /// Whether Parameter of Function takes any struct variable (its CustomStructureParam names it).
    static bool IsWildcard(const UFunction* Function, const FProperty* Parameter);

private:
    /// The parameter the next argument is for; null (with an error) when there is none.
    FProperty* NextParameter();
    bool EncodeLiteral(const FProperty* Parameter, const FString& Literal);
    void Fail(const FString& Message);
    void Write(const void* Data, int32 Size, TArray<uint8>& Target);
    template <typename T>
    void Write(const T& Value)
    {
        Write(&Value, sizeof(T), CallCode);
    }

    UFunction* Function;
    /// The variables so far, by name, and where the next one is linked: a graph of thousands of
    /// nodes adds as many variables, and a search of the list for each would take the square.
    TSet<FName> VariableNames;
    FField** VariableTail;
    TArray<uint8> Code;
    TArray<uint8> CallCode;
    UFunction* Callee = nullptr;
    FProperty* NextParam = nullptr;
    FString Error;
};
