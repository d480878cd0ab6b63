// Script-level declarations shared by functions and the script frame: function flags and the
// native thunk signature. Thunks take the frame of the caller and write their result to a raw
// address, so one signature serves both a native call and a call from script byte code.
#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"

class UObject;
struct FFrame;

/// Flags of a reflected function.
enum EFunctionFlags : uint32
{
    FUNC_None = 0x00000000,
    FUNC_Final = 0x00000001,
    FUNC_RequiredAPI = 0x00000002,
    FUNC_BlueprintAuthorityOnly = 0x00000004,
    FUNC_BlueprintCosmetic = 0x00000008,
    FUNC_Net = 0x00000040,
    FUNC_Exec = 0x00000200,
    FUNC_Native = 0x00000400,
    FUNC_Event = 0x00000800,
    FUNC_Static = 0x00002000,
    FUNC_MulticastDelegate = 0x00010000,
    FUNC_Public = 0x00020000,
    FUNC_Private = 0x00040000,
    FUNC_Protected = 0x00080000,
    FUNC_Delegate = 0x00100000,
    FUNC_HasOutParms = 0x00400000,
    FUNC_HasDefaults = 0x00800000,
    FUNC_BlueprintCallable = 0x04000000,
    FUNC_BlueprintEvent = 0x08000000,
    FUNC_BlueprintPure = 0x10000000,
    FUNC_EditorOnly = 0x20000000,
    FUNC_Const = 0x40000000,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

#define RESULT_PARAM Z_Param__Result
#define RESULT_DECL void* const RESULT_PARAM

/// A native thunk: reads its arguments from Stack, calls the native function, stores the result at
/// RESULT_PARAM (constructed storage of the return type, or null when there is none).
typedef void (*FNativeFuncPtr)(UObject* Context, FFrame& TheStack, RESULT_DECL);

#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)

/// Name and thunk of one native function, as a class registers them.
struct FNameNativePtrPair
{
    const char* NameUTF8;
    FNativeFuncPtr Pointer;
};

/// The tokens of script byte code. Operands follow their token in the code, unaligned: pointers
/// and numbers in native byte order, strings zero-terminated in UTF-16.
enum EExprToken : uint8
{
    /// FProperty*: a variable of the running function (in the frame's Locals).
    EX_LocalVariable = 0x00,
    /// Ends the statements; the return value expression follows.
    EX_Return = 0x04,
    /// An expression with no value.
    EX_Nothing = 0x0B,
    /// FProperty* of the destination, then the destination expression (a variable), then the
    /// value expression, which is evaluated straight into the destination.
    EX_Let = 0x0F,
    /// Ends the argument list of a call.
    EX_EndFunctionParms = 0x16,
    /// UFunction*, its arguments, EX_EndFunctionParms: calls a native function on the frame's
    /// object.
    EX_FinalFunction = 0x1C,
    EX_IntConst = 0x1D,
    EX_FloatConst = 0x1E,
    EX_ObjectConst = 0x20,
    EX_NameConst = 0x21,
    EX_ByteConst = 0x24,
    EX_True = 0x27,
    EX_False = 0x28,
    EX_TextConst = 0x29,
    EX_NoObject = 0x2A,
    EX_UnicodeStringConst = 0x34,
    EX_Int64Const = 0x35,
    EX_DoubleConst = 0x37,
    EX_EndOfScript = 0x53,
    /// UFunction* of a static function, its arguments, EX_EndFunctionParms: calls it on its
    /// class's default object.
    EX_CallMath = 0x68,
    /// The stand-in's own, past the engine's tokens: FProperty*, as EX_LocalVariable, for the
    /// variable's last read. A by-value argument takes the value over instead of a copy, and the
    /// variable is left to be cleared.
    EX_MoveLocalVariable = 0x70,
};
