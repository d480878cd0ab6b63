// The script virtual machine: the frame's argument stepping, one native per byte code token, and
// the two ways into a function (ProcessEvent with a parameter buffer, ProcessInternal for byte
// code).

#include "Internationalization/Text.h"
#include "UObject/Class.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

namespace
{
// A handler is called with Code already past its token, and must consume exactly its own operands
// so that the next token is read from the right place.
typedef void (*FTokenNative)(UObject* Context, FFrame& Stack, RESULT_DECL);

void SetLiteralResult(FFrame& Stack)
{
    // A literal names no storage: a wildcard argument that is a literal has no property.
    Stack.MostRecentProperty = nullptr;
    Stack.MostRecentPropertyAddress = nullptr;
}

template <typename T>
void StoreLiteral(FFrame& Stack, RESULT_DECL, const T& Value)
{
    // By this point the caller has read Value from the code, so a null result drops the value
    // without upsetting the code position. A non-null result must point at a constructed T, since
    // it is assigned to.
    SetLiteralResult(Stack);
    if (RESULT_PARAM)
    {
        *static_cast<T*>(RESULT_PARAM) = Value;
    }
}

FString ReadString(FFrame& Stack)
{
    FString Text;
    // The closing zero is consumed as well, which leaves Code at the next token; an empty string
    // is a lone zero.
    for (TCHAR Char = Stack.Read<TCHAR>(); Char != 0; Char = Stack.Read<TCHAR>())
    {
        Text.AppendChar(Char);
    }
    return Text;
}

void CallNative(UObject* Context, FFrame& Stack, RESULT_DECL, UFunction* Function)
{
    // Byte code calls native functions only; script functions are entered through ProcessEvent.
    check(Function->HasAnyFunctionFlags(FUNC_Native));
    FProperty* ReturnProperty = Function->GetReturnProperty();
    if (RESULT_PARAM || !ReturnProperty)
    {
        Function->Invoke(Context, Stack, RESULT_PARAM);
        return;
    }
    // The result is not used, but the thunk stores it into constructed storage all the same.
    TArray<uint8> Unused;
    Unused.SetNumZeroed(ReturnProperty->GetSize());
    ReturnProperty->InitializeValue(Unused.GetData());
    Function->Invoke(Context, Stack, Unused.GetData());
    // Releases what the thunk stored, such as the buffer of a returned string, before the raw
    // bytes go away.
    ReturnProperty->DestroyValue(Unused.GetData());
}

template <bool bMove>
void ExecLocalVariable(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    FProperty* Property = Stack.Read<FProperty*>();
    Stack.MostRecentProperty = Property;
    Stack.MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Stack.Locals);
    // With no result wanted, the step has still recorded the variable and its address. ExecLet
    // depends on this to find its destination without copying or moving the value.
    if (!RESULT_PARAM)
    {
        return;
    }
    if constexpr (bMove)
    {
        Property->MoveCompleteValueToScriptVM(RESULT_PARAM, Stack.MostRecentPropertyAddress);
    }
    else
    {
        Property->CopyCompleteValueToScriptVM(RESULT_PARAM, Stack.MostRecentPropertyAddress);
    }
}

void ExecNothing(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    (void)RESULT_PARAM;
    SetLiteralResult(Stack);
}

void ExecLet(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    (void)RESULT_PARAM;
    FProperty* Property = Stack.Read<FProperty*>();
    // Cleared so that the check below catches a destination expression that names no storage. In
    // the code the property comes first, then the destination expression, then the value
    // expression.
    Stack.MostRecentPropertyAddress = nullptr;
    Stack.Step(Stack.Object, nullptr);
    uint8* Destination = Stack.MostRecentPropertyAddress;
    check(Destination != nullptr && Stack.MostRecentProperty == Property);
    // Evaluates the value straight into the variable. The address had to be saved in Destination,
    // because this step overwrites the most recent one.
    Stack.Step(Stack.Object, Destination);
}

void ExecFinalFunction(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    CallNative(Stack.Object, Stack, RESULT_PARAM, Stack.Read<UFunction*>());
}

void ExecCallMath(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    UFunction* Function = Stack.Read<UFunction*>();
    // The function runs on the default object of its own class, so the frame's object plays no
    // part.
    CallNative(Function->GetOuterUClass()->GetDefaultObject(), Stack, RESULT_PARAM, Function);
}

/// A literal whose value follows the token in the code.
template <typename T>
void ExecReadConst(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    StoreLiteral(Stack, RESULT_PARAM, Stack.Read<T>());
}

/// A literal the token itself stands for.
template <auto Value>
void ExecFixedConst(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    StoreLiteral(Stack, RESULT_PARAM, Value);
}

void ExecUnicodeStringConst(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    StoreLiteral(Stack, RESULT_PARAM, ReadString(Stack));
}

void ExecTextConst(UObject* Context, FFrame& Stack, RESULT_DECL)
{
    (void)Context;
    StoreLiteral(Stack, RESULT_PARAM, FText::FromString(ReadString(Stack)));
}

struct FTokenTable
{
    // One entry for each value of a byte, so a token needs no range check. Entries not set below
    // stay null and fail the check in Step; EX_Return is one of them, as ProcessInternal handles
    // it.
    FTokenNative Natives[256] = {};

    FTokenTable()
    {
        Natives[EX_LocalVariable] = &ExecLocalVariable<false>;
        Natives[EX_MoveLocalVariable] = &ExecLocalVariable<true>;
        Natives[EX_Nothing] = &ExecNothing;
        Natives[EX_Let] = &ExecLet;
        Natives[EX_FinalFunction] = &ExecFinalFunction;
        Natives[EX_CallMath] = &ExecCallMath;
        Natives[EX_IntConst] = &ExecReadConst<int32>;
        Natives[EX_Int64Const] = &ExecReadConst<int64>;
        Natives[EX_ByteConst] = &ExecReadConst<uint8>;
        Natives[EX_FloatConst] = &ExecReadConst<float>;
        Natives[EX_DoubleConst] = &ExecReadConst<double>;
        Natives[EX_True] = &ExecFixedConst<true>;
        Natives[EX_False] = &ExecFixedConst<false>;
        Natives[EX_NoObject] = &ExecFixedConst<static_cast<UObject*>(nullptr)>;
        Natives[EX_ObjectConst] = &ExecReadConst<UObject*>;
        Natives[EX_NameConst] = &ExecReadConst<FName>;
        Natives[EX_UnicodeStringConst] = &ExecUnicodeStringConst;
        Natives[EX_TextConst] = &ExecTextConst;
    }
};

// Filled during static initialisation, so static initialisers in other files must not run byte
// code.
const FTokenTable GTokens;
} // namespace

// -------------------------------------------------------------------------------------------------
// FFrame

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame,
               FField* InPropertyChainForCompiledIn)
    : Node(InNode),
      Object(InObject),
      Code(InNode->Script.GetData()),
      Locals(static_cast<uint8*>(InLocals)),
      MostRecentProperty(nullptr),
      MostRecentPropertyAddress(nullptr),
      PreviousFrame(InPreviousFrame),
      OutParms(nullptr),
      PropertyChainForCompiledIn(InPropertyChainForCompiledIn)
{
}

void FFrame::Step(UObject* Context, RESULT_DECL)
{
    check(Code != nullptr);
    // Moves past the token before the call, so the handler's first read gets its operand.
    const uint8 Token = *Code++;
    // Byte code comes from our own builder; an unknown token is a bug in it.
    check(GTokens.Natives[Token] != nullptr);
    GTokens.Natives[Token](Context, *this, RESULT_PARAM);
}

void FFrame::StepParameterChain(void* const Result)
{
    FProperty* Property = CastField<FProperty>(PropertyChainForCompiledIn);
    // A thunk reads exactly the function's parameters, the return value excepted.
    check(Property != nullptr && Property->HasAnyPropertyFlags(CPF_Parm) &&
          !Property->HasAnyPropertyFlags(CPF_ReturnParm));
    // The chain advances by one parameter per call, so a thunk must ask for its parameters in the
    // order they are linked.
    PropertyChainForCompiledIn = Property->Next;
    StepExplicitProperty(Result, Property);
}

void FFrame::StepExplicitProperty(void* const Result, FProperty* Property)
{
    MostRecentProperty = Property;
    if (Property->HasAnyPropertyFlags(CPF_OutParm))
    {
        // Output parameters are matched by property, not by position. Each one needs a record in
        // OutParms, or the check fails; Result is ignored for them.
        FOutParmRec* Out = OutParms;
        while (Out && Out->Property != Property)
        {
            Out = Out->NextOutParm;
        }
        check(Out != nullptr);
        // The caller wants the address of its storage, bound by reference; no copy.
        MostRecentPropertyAddress = Out->PropAddr;
        return;
    }
    MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
    if (Result)
    {
        Property->CopyCompleteValueToScriptVM(Result, MostRecentPropertyAddress);
    }
}

// -------------------------------------------------------------------------------------------------
// Entering functions

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
    check(Function != nullptr);
    // The caller's buffer serves as Locals, so value parameters are read directly from it. The
    // property chain starts at the function's first child property.
    FFrame NewStack(this, Function, Parms, nullptr, Function->ChildProperties);
    if (!Function->HasAnyFunctionFlags(FUNC_Native))
    {
        Function->Invoke(this, NewStack, nullptr);
        return;
    }
    // Output parameters are written where the caller's buffer holds them.
    TArray<FOutParmRec> OutParms;
    for (TFieldIterator<FProperty> It(Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
    {
        if (It->HasAnyPropertyFlags(CPF_OutParm))
        {
            OutParms.Add(FOutParmRec{*It, It->ContainerPtrToValuePtr<uint8>(Parms), nullptr});
        }
    }
    // Links are set once the array is complete, because growing it could move the records and
    // leave earlier pointers dangling. Three records get two links, and the last keeps its null.
    for (int32 Index = 0; Index + 1 < OutParms.Num(); ++Index)
    {
        OutParms[Index].NextOutParm = &OutParms[Index + 1];
    }
    NewStack.OutParms = OutParms.Num() ? OutParms.GetData() : nullptr;
    // MAX_uint16 marks a function without a return value. Otherwise the offset counts bytes into
    // the buffer, so 8 gives the address Parms + 8.
    uint8* ReturnValueAddress = Function->ReturnValueOffset != MAX_uint16
                                    ? static_cast<uint8*>(Parms) + Function->ReturnValueOffset
                                    : nullptr;
    Function->Invoke(this, NewStack, ReturnValueAddress);
}

DEFINE_FUNCTION(UObject::ProcessInternal)
{
    (void)Context;
    check(Stack.Code != nullptr);
    // Runs statements and drops their results. Each step consumes its operands, so an operand byte
    // equal to EX_Return is not mistaken for the end; the code must contain that token, as nothing
    // else stops the loop.
    while (*Stack.Code != EX_Return)
    {
        Stack.Step(Stack.Object, nullptr);
    }
    ++Stack.Code;
    // The expression after the return token gives the result; EX_Nothing there leaves the result
    // storage untouched.
    Stack.Step(Stack.Object, RESULT_PARAM);
}
