// FFrame: the state of one function call in the script virtual machine. A thunk reads its
// arguments from the frame the same way whether the call came from native code with a parameter
// buffer (no byte code: arguments are the parameters in that buffer) or from script byte code
// (each argument is an expression evaluated in the caller's frame).
#pragma once

#include "CoreTypes.h"
#include "HAL/UnrealMemory.h"
#include "UObject/Script.h"

class FField;
class FProperty;
class UFunction;

/// Where an output parameter of a native call lives: the caller's storage for it.
struct FOutParmRec
{
    FProperty* Property;
    uint8* PropAddr;
    FOutParmRec* NextOutParm;
};

struct COREUOBJECT_API FFrame
{
    /// The function being executed and the object it runs on.
    UFunction* Node;
    UObject* Object;
    /// Next byte code token, or null for a native call (then arguments come from the
    /// parameter chain).
    uint8* Code;
    /// The function's variables (for a native call: the parameter buffer).
    uint8* Locals;

    /// Set by each evaluated argument that names storage: its property and address. A literal
    /// leaves both null.
    FProperty* MostRecentProperty;
    uint8* MostRecentPropertyAddress;

    FFrame* PreviousFrame;
    FOutParmRec* OutParms;
    /// The next parameter a native call reads.
    FField* PropertyChainForCompiledIn;

    FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr,
           FField* InPropertyChainForCompiledIn = nullptr);

    /// Evaluates the next byte code expression (an argument) into Result (constructed storage of
    /// the argument's type), or with a null Result only records the argument's property and
    /// address. Needs byte code: a thunk reads its arguments with StepCompiledIn.
    void Step(UObject* Context, RESULT_DECL);

    /// Reads the next parameter of a native call into Result (when not null), recording its
    /// property and address; an output parameter records the caller's storage.
    void StepExplicitProperty(void* const Result, FProperty* Property);

    /// Reads the next argument as Step does; in a native call (no byte code) it is the next
    /// parameter in the buffer.
    template <class TProperty>
    void StepCompiledIn(void* const Result)
    {
        if (Code)
        {
            Step(Object, Result);
        }
        else
        {
            StepParameterChain(Result);
        }
    }

    /// Binds a by-reference argument: the caller's storage when the argument names it, else
    /// TemporaryBuffer (which then holds the argument's value).
    template <class TProperty, typename TNativeType>
    TNativeType& StepCompiledInRef(void* const TemporaryBuffer)
    {
        MostRecentPropertyAddress = nullptr;
        StepCompiledIn<TProperty>(TemporaryBuffer);
        return MostRecentPropertyAddress
                   ? *reinterpret_cast<TNativeType*>(MostRecentPropertyAddress)
                   : *static_cast<TNativeType*>(TemporaryBuffer);
    }

    /// Reads an operand of the current token from the byte code.
    template <typename T>
    T Read()
    {
        T Value;
        FMemory::Memcpy(&Value, Code, sizeof(T));
        Code += sizeof(T);
        return Value;
    }

private:
    /// Reads the parameter PropertyChainForCompiledIn names and moves it on to the next one.
    void StepParameterChain(void* const Result);
};
