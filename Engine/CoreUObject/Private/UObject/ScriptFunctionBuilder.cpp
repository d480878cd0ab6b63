#include "UObject/ScriptFunctionBuilder.h"

#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/PropertyTypeText.h"
#include "UObject/Script.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

#include <charconv>
#include <string>

namespace
{
/// The literal as ASCII, or false when it holds other characters (no number does).
bool ToAscii(const FString& Literal, std::string& Out)
{
    Out.clear();
    for (TCHAR Char : Literal)
    {
        // Refusing wide characters keeps the cast below from folding them onto digits: 0x131 would
        // be cut to 0x31, the character 1.
        if (Char > 0x7F)
        {
            return false;
        }
        Out.push_back(static_cast<char>(Char));
    }
    return true;
}

/// The whole literal as a decimal number of type T (int64 or double).
template <typename T>
bool ParseNumber(const FString& Literal, T& OutValue)
{
    std::string Ascii;
    if (!ToAscii(Literal, Ascii) || Ascii.empty())
    {
        return false;
    }
    // Ignores the locale and accepts neither leading spaces nor a plus sign.
    const auto Result = std::from_chars(Ascii.data(), Ascii.data() + Ascii.size(), OutValue);
    // Parsing stops at the first unusable character, so 12abc succeeds with ptr behind 12, and the
    // comparison with the end refuses it. The error code catches overflow, such as
    // 9223372036854775808 for int64.
    return Result.ec == std::errc() && Result.ptr == Ascii.data() + Ascii.size();
}
} // namespace

// The tail starts at the head of the list, so the first variable needs no special case. Its
// initialiser reads Function, which therefore has to be declared before VariableTail in the class.
FScriptFunctionBuilder::FScriptFunctionBuilder(UObject* Outer, FName FunctionName)
    : Function(NewObject<UFunction>(Outer, UFunction::StaticClass(), FunctionName,
                                    RF_Public | RF_Transient)),
      VariableTail(&Function->ChildProperties)
{
}

// Frees a function that was not handed over. After a successful Finish the pointer is null and
// this does nothing.
FScriptFunctionBuilder::~FScriptFunctionBuilder()
{
    delete Function;
}

FProperty* FScriptFunctionBuilder::AddVariable(FName Name, const FString& TypeText)
{
    if (!Error.IsEmpty())
    {
        return nullptr;
    }
    if (VariableNames.Contains(Name))
    {
        Fail(FString::Printf(TEXT("a variable named '%s' already exists"), *Name.ToString()));
        return nullptr;
    }
    // A separate string, so that the variable's name can be put in front of the parser's message.
    FString TypeError;
    FProperty* Variable = CreatePropertyFromTypeText(Function, Name, TypeText, TypeError);
    if (!Variable)
    {
        Fail(FString::Printf(TEXT("variable '%s': %s"), *Name.ToString(), *TypeError));
        return nullptr;
    }
    // Appended as AddCppProperty would, without walking the list to its end.
    check(Variable->Next == nullptr);
    *VariableTail = Variable;
    // Holds the address of the last Next field: after adding A it is A's, and adding B fills that
    // field in.
    VariableTail = &Variable->Next;
    VariableNames.Add(Name);
    return Variable;
}

// Opens a call without touching Code. A script function is refused here because CallNative, which
// runs the call, checks for FUNC_Native.
void FScriptFunctionBuilder::BeginCall(UFunction* InFunction)
{
    if (!Error.IsEmpty())
    {
        return;
    }
    if (Callee)
    {
        Fail(TEXT("a call was started before the previous one was ended"));
        return;
    }
    if (!InFunction || !InFunction->HasAnyFunctionFlags(FUNC_Native))
    {
        Fail(TEXT("only native functions can be called"));
        return;
    }
    Callee = InFunction;
    NextParam = CastField<FProperty>(Callee->ChildProperties);
    CallCode.Empty();
    // A static callee runs on its class default object, any other on the object of the executing
    // frame.
    Write(static_cast<uint8>(Callee->HasAnyFunctionFlags(FUNC_Static) ? EX_CallMath
                                                                      : EX_FinalFunction));
    // The pointer itself goes into the code, so the callee must stay alive as long as the built
    // function can run.
    Write(Callee);
}

// Returns the next unfilled parameter and moves on before the argument is validated. That does no
// harm, since a refused argument ends the build.
FProperty* FScriptFunctionBuilder::NextParameter()
{
    if (!Callee)
    {
        Fail(TEXT("an argument was given outside a call"));
        return nullptr;
    }
    FProperty* Parameter = NextParam;
    // The return value takes no argument and closes the list, as does a field that is not a
    // parameter.
    if (!Parameter || !Parameter->HasAnyPropertyFlags(CPF_Parm) ||
        Parameter->HasAnyPropertyFlags(CPF_ReturnParm))
    {
        Fail(FString::Printf(TEXT("too many arguments for '%s'"), *Callee->GetName()));
        return nullptr;
    }
    NextParam = CastField<FProperty>(Parameter->Next);
    return Parameter;
}

// A wildcard parameter takes a variable of any type. The metadata is a comma-separated list,
// trimmed so that "A, B" also matches a parameter named B.
bool FScriptFunctionBuilder::IsWildcard(const UFunction* Function, const FProperty* Parameter)
{
    TArray<FString> Names;
    Function->GetMetaData(TEXT("CustomStructureParam")).ParseIntoArray(Names, TEXT(","), true);
    const FString ParameterName = Parameter->GetName();
    return Names.ContainsByPredicate([&ParameterName](const FString& Name)
                                     { return Name.TrimStartAndEnd() == ParameterName; });
}

void FScriptFunctionBuilder::AddVariableArgument(FProperty* Variable, bool bLastRead)
{
    if (!Error.IsEmpty())
    {
        return;
    }
    FProperty* Parameter = NextParameter();
    if (!Parameter)
    {
        return;
    }
    if (!Variable || Variable->GetOwnerStruct() != Function)
    {
        Fail(FString::Printf(TEXT("argument for '%s' is not a variable of this function"),
                             *Parameter->GetName()));
        return;
    }
    if (!IsWildcard(Callee, Parameter) && !Variable->SameType(Parameter))
    {
        Fail(FString::Printf(TEXT("variable '%s' is %s but parameter '%s' of '%s' is %s"),
                             *Variable->GetName(), *Variable->GetCPPType(), *Parameter->GetName(),
                             *Callee->GetName(), *Parameter->GetCPPType()));
        return;
    }
    // An output is bound to the variable, so there is nothing to move.
    const bool bMove = bLastRead && !Parameter->HasAnyPropertyFlags(CPF_OutParm);
    Write(static_cast<uint8>(bMove ? EX_MoveLocalVariable : EX_LocalVariable));
    Write(Variable);
}

void FScriptFunctionBuilder::AddLiteralArgument(const FString& Literal)
{
    if (!Error.IsEmpty())
    {
        return;
    }
    FProperty* Parameter = NextParameter();
    if (!Parameter)
    {
        return;
    }
    // An output is written through an address, and a literal has none. A parameter that is also
    // CPF_ConstParm is not written to, so it is let through.
    if (Parameter->HasAnyPropertyFlags(CPF_OutParm) &&
        !Parameter->HasAnyPropertyFlags(CPF_ConstParm))
    {
        Fail(FString::Printf(TEXT("output '%s' of '%s' needs a variable"), *Parameter->GetName(),
                             *Callee->GetName()));
        return;
    }
    // A literal leaves MostRecentProperty null, so a wildcard could not learn the argument's type
    // from it.
    if (IsWildcard(Callee, Parameter) || !EncodeLiteral(Parameter, Literal))
    {
        Fail(FString::Printf(TEXT("'%s' is not a literal for parameter '%s' (%s) of '%s'"),
                             *Literal, *Parameter->GetName(), *Parameter->GetCPPType(),
                             *Callee->GetName()));
    }
}

// Writes a token and its value, or returns false with CallCode unchanged. The parameter's type
// picks the token, not the look of the literal: 5 becomes EX_IntConst for int32 and EX_DoubleConst
// for double.
bool FScriptFunctionBuilder::EncodeLiteral(const FProperty* Parameter, const FString& Literal)
{
    if (CastField<FBoolProperty>(Parameter))
    {
        if (Literal != TEXT("true") && Literal != TEXT("false"))
        {
            return false;
        }
        Write(static_cast<uint8>(Literal == TEXT("true") ? EX_True : EX_False));
        return true;
    }
    const FNumericProperty* Numeric = CastField<FNumericProperty>(Parameter);
    UEnum* Enum = Numeric ? Numeric->GetIntPropertyEnum() : nullptr;
    // For an enum property the underlying property decides the width of the literal.
    if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Parameter))
    {
        Numeric = EnumProperty->GetUnderlyingProperty();
        Enum = EnumProperty->GetEnum();
    }
    if (Numeric && Numeric->IsInteger())
    {
        int64 Value = 0;
        // Names are tried before numbers, so an enum parameter takes an entry's name or a number.
        if (Enum && Enum->GetIndexByName(FName(Literal)) != INDEX_NONE)
        {
            Value = Enum->GetValueByName(FName(Literal));
        }
        else if (!ParseNumber(Literal, Value))
        {
            return false;
        }
        // 255 fits; 256 fails this test, matches neither cast below and is refused instead of
        // being truncated.
        if (CastField<FByteProperty>(Numeric) && Value >= 0 && Value <= MAX_uint8)
        {
            Write(static_cast<uint8>(EX_ByteConst));
            Write(static_cast<uint8>(Value));
            return true;
        }
        if (CastField<FIntProperty>(Numeric) && Value >= MIN_int32 && Value <= MAX_int32)
        {
            Write(static_cast<uint8>(EX_IntConst));
            Write(static_cast<int32>(Value));
            return true;
        }
        if (CastField<FInt64Property>(Numeric))
        {
            Write(static_cast<uint8>(EX_Int64Const));
            Write(Value);
            return true;
        }
        // Out-of-range values end here, and so do integer types without a branch above, such as
        // int16.
        return false;
    }
    if (Numeric)
    {
        double Value = 0;
        if (!ParseNumber(Literal, Value))
        {
            return false;
        }
        if (CastField<FFloatProperty>(Numeric))
        {
            Write(static_cast<uint8>(EX_FloatConst));
            // EX_FloatConst is read back as a float, so the double has to be converted before it
            // is written.
            Write(PropertyPrivate::ConvertNumeric<float>(Value));
        }
        else
        {
            Write(static_cast<uint8>(EX_DoubleConst));
            Write(Value);
        }
        return true;
    }
    if (CastField<FStrProperty>(Parameter) || CastField<FTextProperty>(Parameter))
    {
        Write(static_cast<uint8>(CastField<FStrProperty>(Parameter) ? EX_UnicodeStringConst
                                                                    : EX_TextConst));
        // The extra element is the terminating zero at which ReadString stops: "ab" takes three
        // TCHARs, an empty literal one.
        Write(*Literal, (Literal.Len() + 1) * static_cast<int32>(sizeof(TCHAR)), CallCode);
        return true;
    }
    if (CastField<FNameProperty>(Parameter))
    {
        Write(static_cast<uint8>(EX_NameConst));
        Write(FName(Literal));
        return true;
    }
    const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Parameter);
    if (!ObjectProperty)
    {
        return false;
    }
    // Tested before the lookup, which makes None the literal for a null reference.
    if (Literal == TEXT("None"))
    {
        Write(static_cast<uint8>(EX_NoObject));
        return true;
    }
    // Finds an existing object of the parameter's class; nothing is loaded.
    UObject* Object = StaticFindObject(ObjectProperty->PropertyClass, nullptr, *Literal);
    if (!Object)
    {
        return false;
    }
    Write(static_cast<uint8>(EX_ObjectConst));
    Write(Object);
    return true;
}

// Closes the call and appends it to Code, behind an assignment if a result variable is given.
// Without one, CallNative discards the return value.
void FScriptFunctionBuilder::EndCall(FProperty* ResultVariable)
{
    if (!Error.IsEmpty())
    {
        return;
    }
    if (!Callee)
    {
        Fail(TEXT("a call was ended that was not started"));
        return;
    }
    // A parameter still waiting here means too few arguments; the return value does not count as
    // one.
    if (NextParam && NextParam->HasAnyPropertyFlags(CPF_Parm) &&
        !NextParam->HasAnyPropertyFlags(CPF_ReturnParm))
    {
        Fail(FString::Printf(TEXT("missing argument for '%s' of '%s'"), *NextParam->GetName(),
                             *Callee->GetName()));
        return;
    }
    Write(static_cast<uint8>(EX_EndFunctionParms));
    if (ResultVariable)
    {
        FProperty* ReturnProperty = Callee->GetReturnProperty();
        if (ResultVariable->GetOwnerStruct() != Function || !ReturnProperty ||
            !ResultVariable->SameType(ReturnProperty))
        {
            Fail(FString::Printf(TEXT("the result of '%s' cannot be stored in '%s'"),
                                 *Callee->GetName(), *ResultVariable->GetName()));
            return;
        }
        // The assignment must precede the call, yet its target is known just now, hence the
        // separate CallCode. The variable is written twice, as the operand of EX_Let and as the
        // destination expression, and ExecLet checks that the two agree. With 8-byte pointers this
        // prefix takes 1 + 8 + 1 + 8 = 18 bytes.
        const uint8 Let = EX_Let;
        const uint8 Local = EX_LocalVariable;
        Write(&Let, 1, Code);
        Write(&ResultVariable, sizeof(ResultVariable), Code);
        Write(&Local, 1, Code);
        Write(&ResultVariable, sizeof(ResultVariable), Code);
    }
    Code.Append(CallCode);
    // Marks that no call is open; otherwise BeginCall would refuse the next one.
    Callee = nullptr;
    NextParam = nullptr;
}

UFunction* FScriptFunctionBuilder::Finish()
{
    if (Callee)
    {
        Fail(TEXT("the last call was not ended"));
    }
    if (!Error.IsEmpty())
    {
        return nullptr;
    }
    // ProcessInternal stops at EX_Return and evaluates EX_Nothing as the return expression; it
    // does not read on to EX_EndOfScript.
    const uint8 Ending[] = {EX_Return, EX_Nothing, EX_EndOfScript};
    Code.Append(Ending, UE_ARRAY_COUNT(Ending));
    Function->Script = MoveTemp(Code);
    // Linking gives the variables their offsets, so it waits until the list is complete. The code
    // holds property pointers, not offsets, and could be written earlier.
    Function->StaticLink(true);
    Function->Bind();
    // Ownership passes to the caller; nulling the member keeps the destructor from deleting the
    // function.
    UFunction* Finished = Function;
    Function = nullptr;
    return Finished;
}

void FScriptFunctionBuilder::Fail(const FString& Message)
{
    if (Error.IsEmpty())
    {
        Error = Message;
    }
}

// Appends raw bytes without padding, so whoever reads them must take the same types in the same
// order.
void FScriptFunctionBuilder::Write(const void* Data, int32 Size, TArray<uint8>& Target)
{
    Target.Append(static_cast<const uint8*>(Data), Size);
}
