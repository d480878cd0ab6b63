// The script frame, both ways into a thunk: a native call with a parameter buffer
// (ProcessEvent), and a script call whose arguments are expressions in the caller's byte code.
#include "TestTypes.h"

#include "StringTestUtils.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

namespace
{
UFunction* LibraryFunction(const TCHAR* Name)
{
    UFunction* Function = UTestLibrary::StaticClass()->FindFunctionByName(Name);
    // Stops at a misspelt name, before a null function reaches ProcessEvent or the builder.
    check(Function != nullptr);
    return Function;
}

// The class default object is enough as the target of ProcessEvent, so the tests never create an
// instance.
UObject* LibraryObject()
{
    return UTestLibrary::StaticClass()->GetDefaultObject();
}

// Finds a member by name in the scope's struct, which may be a function's parameters or a graph's
// variables. Only the name is checked: T must be the member's real C++ type, or the memory is
// misread. The reference points into the scope's buffer and must not outlive it.
template <typename T>
T& ValueIn(FStructOnScope& Scope, const TCHAR* Name)
{
    const FProperty* Property = Scope.GetStruct()->FindPropertyByName(Name);
    check(Property != nullptr);
    return *Property->ContainerPtrToValuePtr<T>(Scope.GetStructMemory());
}

/// A graph with one variable per output of ReadEntry, calling it with the given index literal.
struct FReadEntryGraph
{
    // Arguments are matched to ReadEntry's parameters by position, so the order of these calls
    // matters and the names do not: the variable Found is bound to the parameter bFound.
    explicit FReadEntryGraph(const TCHAR* IndexLiteral)
    {
        FScriptFunctionBuilder Builder(nullptr, NAME_None);
        FProperty* Entry = Builder.AddVariable(TEXT("Entry"), TEXT("FTestInner"));
        FProperty* Found = Builder.AddVariable(TEXT("Found"), TEXT("bool"));
        FProperty* Color = Builder.AddVariable(TEXT("Color"), TEXT("ETestColor"));
        FProperty* Label = Builder.AddVariable(TEXT("Label"), TEXT("FString"));
        Builder.BeginCall(LibraryFunction(TEXT("ReadEntry")));
        // The index becomes part of the byte code, so each index to be tried needs a graph of its
        // own.
        Builder.AddLiteralArgument(IndexLiteral);
        Builder.AddVariableArgument(Entry);
        Builder.AddVariableArgument(Found);
        Builder.AddVariableArgument(Color);
        Builder.AddVariableArgument(Label);
        Builder.EndCall();
        Graph = Builder.Finish();
        // A check instead of a gtest ASSERT, because fatal assertions return from the function and
        // cannot be used in a constructor.
        check(Graph != nullptr);
    }

    // The variables are properties of this function, so an FStructOnScope over it provides their
    // storage, and ValueIn finds them by name.
    UFunction* Graph;
};
} // namespace

TEST(ScriptCoreTest, NativeCallReadsInputsAndStoresTheResultInTheParameterBuffer)
{
    UFunction* Function = LibraryFunction(TEXT("AddNumbers"));
    // The scope constructs the parameters and destroys them again, so strings and containers in
    // such a buffer can be assigned straight away. The return value has its place in the same
    // buffer.
    FStructOnScope Parms(Function);
    ValueIn<int32>(Parms, TEXT("A")) = 40;
    ValueIn<int32>(Parms, TEXT("B")) = 2;
    LibraryObject()->ProcessEvent(Function, Parms.GetStructMemory());
    EXPECT_EQ(ValueIn<int32>(Parms, TEXT("ReturnValue")), 42);

    UFunction* Describe = LibraryFunction(TEXT("Describe"));
    FStructOnScope DescribeParms(Describe);
    ValueIn<FString>(DescribeParms, TEXT("Prefix")) = TEXT("n");
    ValueIn<TArray<int32>>(DescribeParms, TEXT("Values")) = {1, 2};
    ValueIn<TMap<FString, int32>>(DescribeParms, TEXT("Scores")).Add(TEXT("k"), 3);
    ValueIn<bool>(DescribeParms, TEXT("bUpper")) = true;
    LibraryObject()->ProcessEvent(Describe, DescribeParms.GetStructMemory());
    // The upper-casing covers the whole result, not just the prefix: "n", the values 1 and 2 and
    // the pair k=3 become "N 1 2 K=3".
    EXPECT_TRUE(SameText(ValueIn<FString>(DescribeParms, TEXT("ReturnValue")), TEXT("N 1 2 K=3")));
}

// Index 0 is found, so ReadEntry writes Green and copies the entry's label over "kept". Index 1 is
// not found, and the colour and label must still hold what the caller put there.
TEST(ScriptCoreTest, NativeCallBindsOutputsToTheCallersStorage)
{
    UFunction* Function = LibraryFunction(TEXT("ReadEntry"));
    struct FCase
    {
        int32 Index;
        bool bExpectFound;
        ETestColor ExpectedColor;
        const TCHAR* ExpectedLabel;
    };
    const FCase Cases[] = {{0, true, ETestColor::Green, TEXT("entry")},
                           {1, false, ETestColor::Blue, TEXT("kept")}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Index);
        // A fresh buffer for each case, so that outputs written for index 0 cannot show up in the
        // case for index 1.
        FStructOnScope Parms(Function);
        ValueIn<int32>(Parms, TEXT("Index")) = Case.Index;
        // Entry carries data in as well: its label is the text expected in Label when the index is
        // found.
        ValueIn<FTestInner>(Parms, TEXT("Entry")).Label = TEXT("entry");
        // Blue differs from the Green that a hit writes, which makes an untouched output visible.
        ValueIn<ETestColor>(Parms, TEXT("Color")) = ETestColor::Blue;
        ValueIn<FString>(Parms, TEXT("Label")) = TEXT("kept");
        LibraryObject()->ProcessEvent(Function, Parms.GetStructMemory());
        EXPECT_EQ(ValueIn<bool>(Parms, TEXT("bFound")), Case.bExpectFound);
        EXPECT_EQ(ValueIn<ETestColor>(Parms, TEXT("Color")), Case.ExpectedColor);
        EXPECT_TRUE(SameText(ValueIn<FString>(Parms, TEXT("Label")), Case.ExpectedLabel));
    }
}

// The same two cases as the native test, but ProcessEvent runs the graph and its byte code makes
// the call. The outputs must land in the graph's own variables, not in temporaries that are
// dropped when the call ends.
TEST(ScriptCoreTest, ScriptCallWritesOutputsIntoTheCallersVariablesOrLeavesThem)
{
    struct FCase
    {
        const TCHAR* IndexLiteral;
        bool bExpectFound;
        ETestColor ExpectedColor;
        const TCHAR* ExpectedLabel;
    };
    const FCase Cases[] = {{TEXT("0"), true, ETestColor::Green, TEXT("entry")},
                           {TEXT("1"), false, ETestColor::Blue, TEXT("kept")}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(TesselTest::ToUTF8(Case.IndexLiteral));
        FReadEntryGraph Graph(Case.IndexLiteral);
        FStructOnScope Variables(Graph.Graph);
        ValueIn<FTestInner>(Variables, TEXT("Entry")).Label = TEXT("entry");
        ValueIn<ETestColor>(Variables, TEXT("Color")) = ETestColor::Blue;
        ValueIn<FString>(Variables, TEXT("Label")) = TEXT("kept");
        LibraryObject()->ProcessEvent(Graph.Graph, Variables.GetStructMemory());
        EXPECT_EQ(ValueIn<bool>(Variables, TEXT("Found")), Case.bExpectFound);
        EXPECT_EQ(ValueIn<ETestColor>(Variables, TEXT("Color")), Case.ExpectedColor);
        EXPECT_TRUE(SameText(ValueIn<FString>(Variables, TEXT("Label")), Case.ExpectedLabel));
    }
}

TEST(ScriptCoreTest, WildcardStepLeavesTheVariablesPropertyAndAddress)
{
    FScriptFunctionBuilder Builder(nullptr, NAME_None);
    // Number is passed to no call. It is added ahead of Captured, so the graph has another
    // variable that a wrong step could pick up.
    FProperty* Number = Builder.AddVariable(TEXT("Number"), TEXT("int32"));
    FProperty* Captured = Builder.AddVariable(TEXT("Captured"), TEXT("FTestStruct"));
    FProperty* Result = Builder.AddVariable(TEXT("Result"), TEXT("FString"));
    Builder.BeginCall(LibraryFunction(TEXT("CaptureWildcard")));
    Builder.AddVariableArgument(Captured);
    Builder.EndCall(Result);
    UFunction* Graph = Builder.Finish();
    ASSERT_NE(Graph, nullptr) << TesselTest::ToUTF8(Builder.GetError());
    ASSERT_NE(Number, nullptr);

    FStructOnScope Variables(Graph);
    // The captures are static and outlive a call, so the pointer is cleared to keep an earlier
    // capture from satisfying the check below.
    UTestLibrary::CapturedProperty = nullptr;
    LibraryObject()->ProcessEvent(Graph, Variables.GetStructMemory());
    // The very property object that AddVariable returned, not an equal copy, which shows that the
    // finished graph keeps the builder's properties.
    EXPECT_EQ(UTestLibrary::CapturedProperty, Captured);
    // The address lies inside the Variables buffer, so the callee sees the caller's struct itself
    // and not a copy of it.
    EXPECT_EQ(UTestLibrary::CapturedAddress,
              Captured->ContainerPtrToValuePtr<void>(Variables.GetStructMemory()));
    // The function returns the name of the property it captured, here that of the variable and not
    // of the parameter.
    EXPECT_TRUE(SameText(ValueIn<FString>(Variables, TEXT("Result")), TEXT("Captured")));

    // Natively the wildcard is the parameter itself, in the caller's buffer.
    UFunction* Function = LibraryFunction(TEXT("CaptureWildcard"));
    FStructOnScope Parms(Function);
    LibraryObject()->ProcessEvent(Function, Parms.GetStructMemory());
    EXPECT_EQ(UTestLibrary::CapturedProperty, Function->FindPropertyByName(TEXT("Struct")));
    EXPECT_EQ(
        UTestLibrary::CapturedAddress,
        UTestLibrary::CapturedProperty->ContainerPtrToValuePtr<void>(Parms.GetStructMemory()));
}

// Calls run in the order they were built, and a result variable can feed later arguments: 40 + 2
// puts 42 in Sum, then Sum + Sum puts 84 in Total.
TEST(ScriptCoreTest, ResultsFlowFromOneCallIntoTheNext)
{
    FScriptFunctionBuilder Builder(nullptr, NAME_None);
    FProperty* Sum = Builder.AddVariable(TEXT("Sum"), TEXT("int32"));
    FProperty* Total = Builder.AddVariable(TEXT("Total"), TEXT("int32"));
    Builder.BeginCall(LibraryFunction(TEXT("AddNumbers")));
    Builder.AddLiteralArgument(TEXT("40"));
    Builder.AddLiteralArgument(TEXT("2"));
    Builder.EndCall(Sum);
    Builder.BeginCall(LibraryFunction(TEXT("AddNumbers")));
    Builder.AddVariableArgument(Sum);
    Builder.AddVariableArgument(Sum);
    Builder.EndCall(Total);
    // A result nobody stores is still given constructed storage.
    Builder.BeginCall(LibraryFunction(TEXT("AddNumbers")));
    Builder.AddLiteralArgument(TEXT("1"));
    Builder.AddLiteralArgument(TEXT("1"));
    Builder.EndCall();
    UFunction* Graph = Builder.Finish();
    ASSERT_NE(Graph, nullptr) << TesselTest::ToUTF8(Builder.GetError());

    FStructOnScope Variables(Graph);
    LibraryObject()->ProcessEvent(Graph, Variables.GetStructMemory());
    EXPECT_EQ(ValueIn<int32>(Variables, TEXT("Sum")), 42);
    EXPECT_EQ(ValueIn<int32>(Variables, TEXT("Total")), 84);
}

TEST(ScriptCoreTest, AnArgumentAtItsLastReadTakesTheVariablesValueOver)
{
    // The first call takes the text over and leaves its variable empty; the second reads the
    // other arguments for the last time, and those the machine does not move (an array, a map,
    // a bool) arrive as copies all the same.
    FScriptFunctionBuilder Builder(nullptr, NAME_None);
    FProperty* Moved = Builder.AddVariable(TEXT("Moved"), TEXT("FString"));
    FProperty* Kept = Builder.AddVariable(TEXT("Kept"), TEXT("FString"));
    FProperty* Values = Builder.AddVariable(TEXT("Values"), TEXT("TArray<int32>"));
    FProperty* Scores = Builder.AddVariable(TEXT("Scores"), TEXT("TMap<FString,int32>"));
    FProperty* Upper = Builder.AddVariable(TEXT("Upper"), TEXT("bool"));
    FProperty* First = Builder.AddVariable(TEXT("First"), TEXT("FString"));
    FProperty* Second = Builder.AddVariable(TEXT("Second"), TEXT("FString"));
    // The first round flags only Moved as read for the last time. The second passes Kept without
    // the flag and flags the other three, which by then have no later reader. Flagging them in the
    // first round would break that rule.
    for (const bool bLast : {false, true})
    {
        Builder.BeginCall(LibraryFunction(TEXT("Describe")));
        Builder.AddVariableArgument(bLast ? Kept : Moved, !bLast);
        Builder.AddVariableArgument(Values, bLast);
        Builder.AddVariableArgument(Scores, bLast);
        Builder.AddVariableArgument(Upper, bLast);
        Builder.EndCall(bLast ? Second : First);
    }
    UFunction* Graph = Builder.Finish();
    ASSERT_NE(Graph, nullptr) << TesselTest::ToUTF8(Builder.GetError());

    FStructOnScope Variables(Graph);
    // Scores is left empty on purpose or not, it adds no text: the results below end after the
    // values, as in "MOVED 1 2".
    ValueIn<FString>(Variables, TEXT("Moved")) = TEXT("moved");
    ValueIn<FString>(Variables, TEXT("Kept")) = TEXT("kept");
    ValueIn<TArray<int32>>(Variables, TEXT("Values")) = {1, 2};
    ValueIn<bool>(Variables, TEXT("Upper")) = true;
    LibraryObject()->ProcessEvent(Graph, Variables.GetStructMemory());
    // An empty variable shows that the text was taken and not copied. Kept, the same type passed
    // without the flag, still has its text afterwards.
    EXPECT_TRUE(ValueIn<FString>(Variables, TEXT("Moved")).IsEmpty());
    EXPECT_TRUE(SameText(ValueIn<FString>(Variables, TEXT("First")), TEXT("MOVED 1 2")));
    EXPECT_TRUE(SameText(ValueIn<FString>(Variables, TEXT("Kept")), TEXT("kept")));
    EXPECT_TRUE(SameText(ValueIn<FString>(Variables, TEXT("Second")), TEXT("KEPT 1 2")));
}
