// The script function builder's checks: every argument is matched against the parameter it is
// for, and the first mismatch is reported instead of producing byte code that would misread.
#include "TestTypes.h"

#include "StringTestUtils.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// A name that is not found gives null without stopping. BeginCall refuses null with "only native
// functions can be called", so a misspelt name shows up as that error in the comparison.
UFunction* LibraryFunction(const TCHAR* Name)
{
    return UTestLibrary::StaticClass()->FindFunctionByName(Name);
}
} // namespace

// Each row brings a fresh builder to one error, which then sticks. Several rows, such as the one
// with too many arguments, also leave their call open, yet the reported text is the earlier
// mismatch and not "the last call was not ended".
TEST(ScriptFunctionBuilderTest, MismatchedCallsAreRejectedWithTheFirstError)
{
    struct FCase
    {
        const char* Description;
        // A plain function pointer, so the lambdas in the table cannot capture anything and have
        // to look up what they need themselves.
        void (*Build)(FScriptFunctionBuilder& Builder);
        const TCHAR* ExpectedError;
    };
    const FCase Cases[] = {
        {"unknown variable type",
         [](FScriptFunctionBuilder& B) { B.AddVariable(TEXT("X"), TEXT("FNoSuchType")); },
         TEXT("variable 'X': unknown type 'FNoSuchType' at character 1 of 'FNoSuchType'")},
        {"variable defined twice",
         [](FScriptFunctionBuilder& B)
         {
             B.AddVariable(TEXT("X"), TEXT("int32"));
             B.AddVariable(TEXT("X"), TEXT("float"));
         },
         TEXT("a variable named 'X' already exists")},
        {"variable defined twice in other letter case",
         [](FScriptFunctionBuilder& B)
         {
             B.AddVariable(TEXT("Count"), TEXT("int32"));
             B.AddVariable(TEXT("Total"), TEXT("int32"));
             // Names are compared without regard to case, and against all earlier variables and
             // not just the last one, which is why Total stands in between. The message quotes the
             // new spelling, COUNT.
             B.AddVariable(TEXT("COUNT"), TEXT("float"));
         },
         TEXT("a variable named 'COUNT' already exists")},
        {"variable of another type",
         [](FScriptFunctionBuilder& B)
         {
             FProperty* Text = B.AddVariable(TEXT("Text"), TEXT("FString"));
             B.BeginCall(LibraryFunction(TEXT("AddNumbers")));
             // The type is checked as soon as the argument is added, against the parameter whose
             // turn it is, here A.
             B.AddVariableArgument(Text);
         },
         TEXT("variable 'Text' is FString but parameter 'A' of 'AddNumbers' is int32")},
        {"too many arguments",
         [](FScriptFunctionBuilder& B)
         {
             B.BeginCall(LibraryFunction(TEXT("AddNumbers")));
             B.AddLiteralArgument(TEXT("1"));
             B.AddLiteralArgument(TEXT("2"));
             // AddNumbers takes two arguments. Its return value is not a parameter that a third
             // one could fill.
             B.AddLiteralArgument(TEXT("3"));
         },
         TEXT("too many arguments for 'AddNumbers'")},
        {"missing argument",
         [](FScriptFunctionBuilder& B)
         {
             B.BeginCall(LibraryFunction(TEXT("AddNumbers")));
             B.AddLiteralArgument(TEXT("1"));
             // Only the end of the call can tell that an argument is missing, since until then
             // another could still follow.
             B.EndCall();
         },
         TEXT("missing argument for 'B' of 'AddNumbers'")},
        {"literal for an output",
         [](FScriptFunctionBuilder& B)
         {
             FProperty* Entry = B.AddVariable(TEXT("Entry"), TEXT("FTestInner"));
             B.BeginCall(LibraryFunction(TEXT("ReadEntry")));
             B.AddLiteralArgument(TEXT("0"));
             B.AddVariableArgument(Entry);
             // "true" would be a valid bool, but bFound is an output and a literal has no storage
             // to write back to. The index and Entry come first because arguments are matched by
             // position.
             B.AddLiteralArgument(TEXT("true"));
         },
         TEXT("output 'bFound' of 'ReadEntry' needs a variable")},
        {"integer out of range",
         [](FScriptFunctionBuilder& B)
         {
             B.BeginCall(LibraryFunction(TEXT("AddNumbers")));
             // The largest int32 is 2147483647. The literal has to be refused, as cutting it to 32
             // bits would silently pass -1294967296.
             B.AddLiteralArgument(TEXT("3000000000"));
         },
         TEXT("'3000000000' is not a literal for parameter 'A' (int32) of 'AddNumbers'")},
        {"not a number",
         [](FScriptFunctionBuilder& B)
         {
             B.BeginCall(LibraryFunction(TEXT("AddNumbers")));
             // The text starts with a valid number, so this row shows that the whole literal must
             // be consumed and not just its leading digits.
             B.AddLiteralArgument(TEXT("4x"));
         },
         TEXT("'4x' is not a literal for parameter 'A' (int32) of 'AddNumbers'")},
        {"literal for a wildcard",
         [](FScriptFunctionBuilder& B)
         {
             B.BeginCall(LibraryFunction(TEXT("CaptureWildcard")));
             // A wildcard callee works on the property and address of its argument, and a literal
             // has neither.
             B.AddLiteralArgument(TEXT("None"));
         },
         TEXT("'None' is not a literal for parameter 'Struct' (UStruct*) of 'CaptureWildcard'")},
        {"result of another type",
         [](FScriptFunctionBuilder& B)
         {
             FProperty* Text = B.AddVariable(TEXT("Text"), TEXT("FString"));
             B.BeginCall(LibraryFunction(TEXT("AddNumbers")));
             B.AddLiteralArgument(TEXT("1"));
             B.AddLiteralArgument(TEXT("2"));
             // The type of the result variable is checked here, once both arguments have been
             // accepted: an int32 cannot go into an FString.
             B.EndCall(Text);
         },
         TEXT("the result of 'AddNumbers' cannot be stored in 'Text'")},
        {"script callee", [](FScriptFunctionBuilder& B) { B.BeginCall(nullptr); },
         TEXT("only native functions can be called")},
        {"call left open",
         [](FScriptFunctionBuilder& B) { B.BeginCall(LibraryFunction(TEXT("AddNumbers"))); },
         TEXT("the last call was not ended")},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Description);
        FScriptFunctionBuilder Builder(nullptr, NAME_None);
        Case.Build(Builder);
        // Finish has to run before the error is read, because a call left open is only noticed
        // there.
        EXPECT_EQ(Builder.Finish(), nullptr);
        EXPECT_TRUE(TesselTest::SameText(Builder.GetError(), Case.ExpectedError));
    }
}

// Runs two calls with literals of several types and checks the effect of the second. Text links
// them: it receives Describe's result and is then passed as ReadEntry's label output.
TEST(ScriptFunctionBuilderTest, LiteralsAreEncodedForTheirParameterType)
{
    FScriptFunctionBuilder Builder(nullptr, NAME_None);
    FProperty* Text = Builder.AddVariable(TEXT("Text"), TEXT("FString"));
    FProperty* Values = Builder.AddVariable(TEXT("Values"), TEXT("TArray<int32>"));
    FProperty* Scores = Builder.AddVariable(TEXT("Scores"), TEXT("TMap<FString, int32>"));
    FProperty* Entry = Builder.AddVariable(TEXT("Entry"), TEXT("FTestInner"));
    FProperty* Found = Builder.AddVariable(TEXT("Found"), TEXT("bool"));
    FProperty* Color = Builder.AddVariable(TEXT("Color"), TEXT("ETestColor"));
    Builder.BeginCall(LibraryFunction(TEXT("Describe")));
    // A prefix outside ASCII, so the string literal has to carry more than plain ASCII characters.
    Builder.AddLiteralArgument(TEXT("é"));
    Builder.AddVariableArgument(Values);
    Builder.AddVariableArgument(Scores);
    Builder.AddLiteralArgument(TEXT("false"));
    Builder.EndCall(Text);
    Builder.BeginCall(LibraryFunction(TEXT("ReadEntry")));
    // "-0" has to be accepted as a signed integer and reach ReadEntry as 0, the index that is
    // found. That is what the checks on Found and Color rely on.
    Builder.AddLiteralArgument(TEXT("-0"));
    Builder.AddVariableArgument(Entry);
    Builder.AddVariableArgument(Found);
    Builder.AddVariableArgument(Color);
    Builder.AddVariableArgument(Text);
    Builder.EndCall();
    UFunction* Graph = Builder.Finish();
    ASSERT_NE(Graph, nullptr) << TesselTest::ToUTF8(Builder.GetError());

    FStructOnScope Variables(Graph);
    *Values->ContainerPtrToValuePtr<TArray<int32>>(Variables.GetStructMemory()) = {7};
    UTestLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(Graph,
                                                                  Variables.GetStructMemory());
    // ReadEntry found index 0 and copied the entry's empty label over Describe's result.
    EXPECT_TRUE(*Found->ContainerPtrToValuePtr<bool>(Variables.GetStructMemory()));
    EXPECT_EQ(*Color->ContainerPtrToValuePtr<ETestColor>(Variables.GetStructMemory()),
              ETestColor::Green);
    EXPECT_TRUE(Text->ContainerPtrToValuePtr<FString>(Variables.GetStructMemory())->IsEmpty());
    // Variables are not parameters: the graph takes none, even though ProcessEvent is handed a
    // buffer that holds all its variables.
    EXPECT_EQ(Graph->NumParms, 0);
}
