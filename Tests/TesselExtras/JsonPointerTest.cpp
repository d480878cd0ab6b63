// JSON Pointer: the examples of RFC 6901, the typed getters, changes in place, and pointers that
// are malformed or lead nowhere.

#include "JsonPointer.h"
#include "ExtrasTestSupport.h"
#include "LogCapture.h"
#include "TesselExtrasBPLibrary.h"

#include <cfloat>
#include <limits>

namespace
{
// Drives the pointer code at two levels: FindIn goes straight to TesselExtrasPointer, while the
// other tests go through the Blueprint library's getters, finder, setters and remover. A typical
// test parses a text, acts on it by pointer, then compares canonical texts to see both what
// changed and what stayed. Parsed objects are shared between copies of an FSJsonObject, so a
// change made through a const value or a copy is a real change to the document. Tests that count
// log lines create the FLogCapture before the calls it has to see.
const TCHAR* const RfcDocument = TEXT(R"({
    "foo": ["bar", "baz"],
    "": 0,
    "a/b": 1,
    "c%d": 2,
    "e^f": 3,
    "g|h": 4,
    "i\\j": 5,
    "k\"l": 6,
    " ": 7,
    "m~n": 8
})");

// Separates the two ways a lookup can fail: text that is not a pointer fails the test here, while
// a well-formed pointer that leads nowhere comes back as null for the caller to judge.
TSharedPtr<FJsonValue> FindIn(const TSharedPtr<FJsonValue>& Root, const FString& Pointer)
{
    TArray<FString> Tokens;
    EXPECT_TRUE(TesselExtrasPointer::Parse(Pointer, Tokens)) << TCHAR_TO_UTF8(*Pointer);
    return TesselExtrasPointer::Find(Root, Tokens);
}

// The empty pointer has no tokens and gives the whole document, while "/" has one empty token and
// gives the member whose name is empty, 0. Escapes are undone per token: "/a~1b" finds "a/b" and
// "/m~0n" finds "m~n". Percent signs and carets stand for themselves.
TEST(JsonPointerTest, TheRfcExamples)
{
    const TSharedPtr<FJsonValue> Root = ExtrasTest::ParseAny(RfcDocument);
    const struct
    {
        // Escaped for C++ only, so "/i\\j" is the pointer /i\j. The document is a raw string in
        // which the same two backslashes are JSON's escape, and both sides end up with one.
        const TCHAR* Pointer;
        // JSON text rather than plain text, so a string keeps its quotes: "bar" with them is a
        // string, and without them would not parse.
        const TCHAR* Expected;
    } Cases[] = {
        {TEXT(""), RfcDocument},
        {TEXT("/foo"), TEXT(R"(["bar", "baz"])")},
        {TEXT("/foo/0"), TEXT(R"("bar")")},
        {TEXT("/"), TEXT("0")},
        {TEXT("/a~1b"), TEXT("1")},
        {TEXT("/c%d"), TEXT("2")},
        {TEXT("/e^f"), TEXT("3")},
        {TEXT("/g|h"), TEXT("4")},
        {TEXT("/i\\j"), TEXT("5")},
        {TEXT("/k\"l"), TEXT("6")},
        {TEXT("/ "), TEXT("7")},
        {TEXT("/m~0n"), TEXT("8")},
    };
    for (const auto& Case : Cases)
    {
        const TSharedPtr<FJsonValue> Found = FindIn(Root, Case.Pointer);
        // Stops before a null value reaches Canonical, which would only add a second, less clear
        // failure.
        ASSERT_TRUE(Found.IsValid()) << TCHAR_TO_UTF8(Case.Pointer);
        EXPECT_EQ(ExtrasTest::Canonical(Found), ExtrasTest::CanonicalOf(Case.Expected))
            << TCHAR_TO_UTF8(Case.Pointer);
    }
}

// FindIn expects each of these to parse, so they are valid pointers whose target is absent, which
// is a different outcome from a malformed pointer.
TEST(JsonPointerTest, PointersThatLeadNowhere)
{
    const TSharedPtr<FJsonValue> Root =
        ExtrasTest::ParseAny(TEXT(R"({"list": [1, 2], "n": 3, "o": {"p": null}})"));
    // With two items, index 2 is one past the end and "-" means the place after the last item,
    // where there is nothing to read. An index has no leading zero and no sign, and the
    // twenty-digit one is larger than 64 bits can hold, so it must not wrap round to a real item.
    // The others try to step into a number or a null.
    for (const TCHAR* Pointer :
         {TEXT("/missing"), TEXT("/list/2"), TEXT("/list/-"), TEXT("/list/01"), TEXT("/list/x"),
          TEXT("/list/-1"), TEXT("/list/99999999999999999999"), TEXT("/n/0"), TEXT("/o/p/q"),
          TEXT("/list/0/0")})
    {
        EXPECT_FALSE(FindIn(Root, Pointer).IsValid()) << TCHAR_TO_UTF8(Pointer);
    }
    // A null member is present, so the result is a valid value of type Null and not a null
    // pointer.
    EXPECT_EQ(FindIn(Root, TEXT("/o/p"))->Type, EJson::Null);
}

TEST(JsonPointerTest, MalformedPointersGiveFalseAndOneLogLine)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({"a": {"b": 1}})"));
    // "a", "a/b" and "~0" lack the leading slash; in "/a~2" the tilde is followed by neither 0 nor
    // 1, and in "/a~" by nothing.
    for (const TCHAR* Pointer : {TEXT("a"), TEXT("/a~2"), TEXT("/a~"), TEXT("a/b"), TEXT("~0")})
    {
        // Made anew for each pointer, so the count below covers just the three calls of this
        // round.
        TesselTest::FLogCapture Log;
        // Starts as true so that the check below proves the getter writes it on failure.
        bool bFound = true;
        EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, Pointer, 5, bFound), 5);
        EXPECT_FALSE(bFound);
        // Creating missing parents is switched on here, and still a malformed pointer creates
        // nothing.
        EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonBool(Value, Pointer, true, true));
        EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Value, Pointer));
        // One line each from the getter, the setter and the remover. It is fatal because the next
        // check indexes the first line.
        ASSERT_EQ(Log.Lines().Num(), 3) << TCHAR_TO_UTF8(Pointer);
        EXPECT_EQ(Log.Lines()[0], FString::Printf(TEXT("LogTemp: Warning: TesselExtras: '%s' is "
                                                       "not a JSON Pointer."),
                                                  Pointer));
    }
    EXPECT_EQ(ExtrasTest::Canonical(Value), TEXT("{\"a\":{\"b\":1}}"));
}

// All calls share one set of output variables, so the test also shows what a later call does to
// the values an earlier one left.
TEST(JsonPointerTest, FindGivesEachKindOnItsOwnOutput)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(
        R"({"s": "text", "n": 0.1, "b": true, "z": null, "o": {"k": 1}, "a": [1, "x", {"m": 2}]})"));
    EJsonValueKind Kind;
    FString String;
    float Number = 0;
    bool Bool = false;
    FSJsonObject Object;
    FSJsonObject Array;
    const auto Find = [&](const TCHAR* Pointer)
    {
        return UTesselExtrasBPLibrary::FindJsonValue(Value, Pointer, Kind, String, Number, Bool,
                                                     Object, Array);
    };
    ASSERT_TRUE(Find(TEXT("/s")));
    EXPECT_EQ(Kind, EJsonValueKind::E_String);
    EXPECT_EQ(String, TEXT("text"));
    ASSERT_TRUE(Find(TEXT("/n")));
    EXPECT_EQ(Kind, EJsonValueKind::E_Number);
    // The document's 0.1 is read at higher precision and narrowed, so it equals the float literal
    // exactly.
    EXPECT_EQ(Number, 0.1f);
    ASSERT_TRUE(Find(TEXT("/b")));
    EXPECT_EQ(Kind, EJsonValueKind::E_Bool);
    EXPECT_TRUE(Bool);
    // Null has no output of its own; Kind and the true result are what tell it from a missing
    // member.
    ASSERT_TRUE(Find(TEXT("/z")));
    EXPECT_EQ(Kind, EJsonValueKind::E_Null);
    ASSERT_TRUE(Find(TEXT("/o")));
    EXPECT_EQ(Kind, EJsonValueKind::E_Object);
    // Compares addresses: the output refers to the document's own object and not to a copy, so
    // changing it changes the document.
    EXPECT_EQ(Object.JsonObject.Get(), Value.JsonObject->GetObjectField(TEXT("o")).Get());
    ASSERT_TRUE(Find(TEXT("/a")));
    EXPECT_EQ(Kind, EJsonValueKind::E_Array);
    EXPECT_EQ(ExtrasTest::Canonical(Array), TEXT("[1,\"x\",{\"m\":2}]"));
    // The array is held as parsing an array root holds it: elements and typed arrays.
    EXPECT_EQ(Array.NumberArray.Num(), 1);
    EXPECT_EQ(Array.StringArray.Num(), 1);
    EXPECT_EQ(Array.ObjectArray.Num(), 1);
    // Steps through item 2 of the array and then into its member, so tokens of both sorts mix in
    // one pointer.
    ASSERT_TRUE(Find(TEXT("/a/2/m")));
    EXPECT_EQ(Number, 2);
    // Index 3 is one past the last of three items. The text that "/s" gave must not be left in
    // String after a miss.
    EXPECT_FALSE(Find(TEXT("/a/3")));
    EXPECT_TRUE(String.IsEmpty());
}

// With an array at the root the first token is an index: "/1/0" takes item 1, the nested array,
// and then its item 0, which is 7.
TEST(JsonPointerTest, PointersIntoAnArrayRoot)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"([{"name": "first"}, [7]])"));
    bool bFound = false;
    EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonString(Value, TEXT("/0/name"), TEXT(""), bFound),
              TEXT("first"));
    EXPECT_TRUE(bFound);
    EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonInteger(Value, TEXT("/1/0"), 0, bFound), 7);
    EXPECT_TRUE(bFound);
}

TEST(JsonPointerTest, AnArrayRootIsTheArrayAsRead)
{
    // The extras see a parsed array root as it was read: in its order, with its nulls and nested
    // arrays, numbers exact. JsonObjectToString prints a parsed array root regrouped by kind (the
    // plug-in's rule for its typed arrays); an array the extras give back prints as it is.
    const FSJsonObject Parsed = TesselTestValues::Parse(TEXT(R"([1, "a", null, [2], {"b": 0.5}])"));
    const FString AsRead = TEXT(R"([1,"a",null,[2],{"b":0.5}])");
    // Also checks that the value was found, since a miss must not pass for a null.
    const auto Kind = [](const FSJsonObject& Value, const TCHAR* Pointer)
    {
        const ExtrasTest::FFound Found = ExtrasTest::FindValue(Value, Pointer);
        EXPECT_TRUE(Found.bFound);
        return Found.Kind;
    };
    bool bFound = false;
    // Puts the same array under a member, so that it can come back through the finder's array
    // output.
    const FSJsonObject Holder =
        TesselTestValues::Parse(*(TEXT(R"({"list": )") + AsRead + TEXT("}")));
    // Two ways for the extras to hand back an array: a merge patch that is not an object replaces
    // the target whole, and the finder gives the array it found.
    const FSJsonObject Returned[] = {UTesselExtrasBPLibrary::MergeJsonPatch(FSJsonObject(), Parsed),
                                     ExtrasTest::FindValue(Holder, TEXT("/list")).Array};
    for (const FSJsonObject& Value : {Parsed, Returned[0], Returned[1]})
    {
        EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/0"), 0, bFound), 1);
        EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonString(Value, TEXT("/1"), TEXT(""), bFound),
                  TEXT("a"));
        EXPECT_EQ(Kind(Value, TEXT("/2")), EJsonValueKind::E_Null);
        EXPECT_EQ(Kind(Value, TEXT("/3")), EJsonValueKind::E_Array);
        EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/4/b"), 0, bFound), 0.5f);
        // AsRead is written without spaces and so is already canonical, which lets it be compared
        // without parsing it again.
        EXPECT_EQ(ExtrasTest::Canonical(Value), AsRead);
        EXPECT_TRUE(UTesselExtrasBPLibrary::JsonEquals(Value, Parsed));
    }
    for (const FSJsonObject& Value : Returned)
    {
        // The spaces belong to the printer's own layout and are part of what is compared; the
        // order, the null and the nested array are all kept.
        EXPECT_EQ(TesselTestValues::Print(Value), TEXT(R"([ 1,"a",null,[ 2 ],{"b": 0.5}])"));
    }
    // The same array straight from parsing prints objects, then strings, then numbers. The null
    // and the nested [2] do not appear in that text at all.
    EXPECT_EQ(TesselTestValues::Print(Parsed), TEXT(R"([{"b": 0.5},"a",1 ])"));
}

// Covers reading, adding, removing and replacing with a name that differs from a held one only in
// case, at the root and one level down.
TEST(JsonPointerTest, NamesMatchExactlyAsWritten)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({"Name": 1, "o": {"Inner": {}}})"));
    bool bFound = true;
    UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/NAME"), 0, bFound);
    EXPECT_FALSE(bFound);
    EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/Name"), 0, bFound), 1);
    EXPECT_TRUE(bFound);
    UTesselExtrasBPLibrary::GetJsonObject(Value, TEXT("/o/inner"), FSJsonObject(), bFound);
    EXPECT_FALSE(bFound);

    // The engine's objects cannot hold "name" beside "Name": such a change is refused, not made
    // over the other member.
    const struct
    {
        // The second clash comes at a step on the way: with creation on, INNER would have to be
        // added as a parent before x could be set in it.
        const TCHAR* Pointer;
        const TCHAR* HeldAs;
        const TCHAR* Added;
    } Clashes[] = {{TEXT("/name"), TEXT("Name"), TEXT("name")},
                   {TEXT("/o/INNER/x"), TEXT("Inner"), TEXT("INNER")}};
    for (const auto& Clash : Clashes)
    {
        TesselTest::FLogCapture Log;
        EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonBool(Value, Clash.Pointer, true, true));
        ASSERT_EQ(Log.Lines().Num(), 1);
        EXPECT_EQ(Log.Lines()[0],
                  FString::Printf(TEXT("LogTemp: Warning: TesselExtras: The object holds '%s', so "
                                       "'%s' cannot be added: the engine's objects do not tell "
                                       "names apart by letter case."),
                                  Clash.HeldAs, Clash.Added));
    }
    // Removing an absent name, or setting below one with creation off, adds no member, so there is
    // no clash to report and both calls fail silently.
    TesselTest::FLogCapture Log;
    EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Value, TEXT("/NAME")));
    EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonBool(Value, TEXT("/o/INNER/x"), true, false));
    EXPECT_EQ(Log.Lines().Num(), 0);
    // The refused changes left no half-built parents behind.
    EXPECT_EQ(ExtrasTest::Canonical(Value), TEXT(R"({"Name":1,"o":{"Inner":{}}})"));
    // The exact spelling replaces the value in place, even with one of another kind: the number 1
    // becomes true.
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonBool(Value, TEXT("/Name"), true, false));
    EXPECT_EQ(ExtrasTest::Canonical(Value), TEXT(R"({"Name":true,"o":{"Inner":{}}})"));
}

TEST(JsonPointerTest, NumbersNarrowToTheNearestFloatAsTheBreakNodeDoes)
{
    // 3.4028235e38 is the shortest text of the largest float; only past the halfway point to the
    // next power of two does a number round to infinity.
    const struct
    {
        // Kept as text so that the JSON reader does the conversion, as it would for a real
        // document.
        const TCHAR* Text;
        float Expected;
    } Cases[] = {
        {TEXT("3.4028235e38"), FLT_MAX},
        {TEXT("3.4028235677973362e38"), FLT_MAX},
        {TEXT("3.4028235677973366e38"), std::numeric_limits<float>::infinity()},
        {TEXT("-3.4028235e38"), -FLT_MAX},
        {TEXT("-1e39"), -std::numeric_limits<float>::infinity()},
        {TEXT("0.1"), 0.1f},
        {TEXT("1e-46"), 0.0f},
    };
    // The second and third cases differ only in their last digit: ...362 lies below the halfway
    // point and stays the largest float, ...366 goes to infinity. At the other end, 1e-46 is under
    // half of the smallest float above zero and becomes 0.
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
        const FSJsonObject Value =
            TesselTestValues::Parse(*(TEXT(R"({"x": )") + FString(Case.Text) + TEXT("}")));
        bool bFound = false;
        EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/x"), 0, bFound),
                  Case.Expected);
        const ExtrasTest::FFound Found = ExtrasTest::FindValue(Value, TEXT("/x"));
        ASSERT_TRUE(Found.bFound);
        EXPECT_EQ(Found.Number, Case.Expected);
        // The third route to the same number; getter, finder and break node must not round
        // differently.
        EXPECT_EQ(TesselChecks::BreakParts(Value).NumberMap[TEXT("x")], Case.Expected);
    }
}

// A getter converts nothing: a value of the wrong kind, or a number its type cannot hold exactly,
// counts as not found and gives the caller's default.
TEST(JsonPointerTest, TypedGettersFindOnlyWhatFitsTheirType)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({
        "i": 42, "f": 2.5, "big": 2147483648, "low": -2147483648, "s": "42",
        "p53": 9007199254740992, "n53": -9007199254740992, "over53": 9007199254740994,
        "b": false, "o": {"x": 1}
    })"));
    bool bFound = false;
    // Gives -7 whenever bFound is false, so -7 in the checks below stands for a miss.
    const auto Integer = [&](const TCHAR* Pointer)
    {
        const int32 Result = UTesselExtrasBPLibrary::GetJsonInteger(Value, Pointer, -7, bFound);
        return bFound ? Result : -7;
    };
    EXPECT_EQ(Integer(TEXT("/i")), 42);
    // Written as a subtraction because 2147483648 does not fit in an int, and the minus sign is
    // applied only after the literal has its type.
    EXPECT_EQ(Integer(TEXT("/low")), -2147483647 - 1);
    // 2.5 is not cut down to 2.
    EXPECT_EQ(Integer(TEXT("/f")), -7);
    EXPECT_FALSE(bFound);
    // One more than the largest int32, 2147483647, so it is a miss here, while the 64-bit getter
    // below finds it.
    EXPECT_EQ(Integer(TEXT("/big")), -7);
    EXPECT_EQ(Integer(TEXT("/s")), -7);
    EXPECT_EQ(Integer(TEXT("/missing")), -7);

    const struct
    {
        const TCHAR* Pointer;
        bool bFound;
        // The value itself, or the default 3 where a miss is expected. Both ends of the range, 2
        // to the power 53 and its negative, are included, and 9007199254740994 is refused although
        // a double can hold it.
        int64 Expected;
    } Cases64[] = {{TEXT("/p53"), true, 9007199254740992ll},
                   {TEXT("/n53"), true, -9007199254740992ll},
                   {TEXT("/over53"), false, 3},
                   {TEXT("/f"), false, 3},
                   {TEXT("/big"), true, 2147483648ll}};
    for (const auto& Case : Cases64)
    {
        EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonInteger64(Value, Case.Pointer, 3, bFound),
                  Case.Expected);
        EXPECT_EQ(bFound, Case.bFound) << TCHAR_TO_UTF8(Case.Pointer);
    }

    EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/f"), 0, bFound), 2.5f);
    // The text "42" is not read as a number, so the default 1 comes back.
    EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/s"), 1, bFound), 1);
    EXPECT_FALSE(bFound);
    EXPECT_EQ(UTesselExtrasBPLibrary::GetJsonString(Value, TEXT("/i"), TEXT("d"), bFound),
              TEXT("d"));
    EXPECT_FALSE(bFound);
    // The default is true, so the false returned can only be the stored value.
    EXPECT_FALSE(UTesselExtrasBPLibrary::GetJsonBool(Value, TEXT("/b"), true, bFound));
    EXPECT_TRUE(bFound);
    const FSJsonObject Object =
        UTesselExtrasBPLibrary::GetJsonObject(Value, TEXT("/o"), FSJsonObject(), bFound);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(ExtrasTest::Canonical(Object), TEXT("{\"x\":1}"));
    UTesselExtrasBPLibrary::GetJsonObject(Value, TEXT("/i"), FSJsonObject(), bFound);
    EXPECT_FALSE(bFound);
}

TEST(JsonPointerTest, ChangesAreSeenThroughEveryCopy)
{
    const FSJsonObject Value =
        TesselTestValues::Parse(TEXT(R"({"a": {"list": [1, {"deep": 2}]}, "keep": true})"));
    // Copies the handle but not the object below it, so either name changes the same document.
    const FSJsonObject Copy = Value;
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonNumber(Copy, TEXT("/a/list/0"), 10, false));
    // "-" appends: the list is now 10, the object and "end", and the object keeps index 1 for the
    // next change.
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonString(Copy, TEXT("/a/list/-"), TEXT("end"), false));
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonBool(Copy, TEXT("/a/list/1/deep"), false, false));
    // With creation on, both "new" and "path" are added as objects before the array is set under
    // "here".
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonValue(
        Copy, TEXT("/new/path/here"), TesselTestValues::Parse(TEXT("[1, 2]")), true));
    EXPECT_TRUE(UTesselExtrasBPLibrary::RemoveJsonValue(Copy, TEXT("/keep")));
    EXPECT_EQ(ExtrasTest::Canonical(Value),
              ExtrasTest::CanonicalOf(TEXT(R"({"a": {"list": [10, {"deep": false}, "end"]},
                                              "new": {"path": {"here": [1, 2]}}})")));
    // Now the change goes the other way, through Value. Removing item 1 moves "end" down into its
    // place.
    EXPECT_TRUE(UTesselExtrasBPLibrary::RemoveJsonValue(Value, TEXT("/a/list/1")));
    EXPECT_EQ(ExtrasTest::Canonical(Copy),
              ExtrasTest::CanonicalOf(TEXT(R"({"a": {"list": [10, "end"]},
                                              "new": {"path": {"here": [1, 2]}}})")));
}

TEST(JsonPointerTest, ChangesThatCannotBeMadeChangeNothing)
{
    const FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({"a": {"n": 1}, "list": [1]})"));
    const FString Before = ExtrasTest::Canonical(Value);
    TesselTest::FLogCapture Log;
    // In turn: a parent is missing and creation is off; a number has no members; index 5 is beyond
    // a list of one; "-" names no item to step into; item 0 is a number.
    for (const TCHAR* Pointer : {TEXT("/missing/x"), TEXT("/a/n/x"), TEXT("/list/5"),
                                 TEXT("/list/-/x"), TEXT("/list/0/x")})
    {
        EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonNumber(Value, Pointer, 2, false))
            << TCHAR_TO_UTF8(Pointer);
    }
    // Creation adds what is missing but does not turn an existing number into an object to make
    // room.
    EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonNumber(Value, TEXT("/a/n/x"), 2, true));
    EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Value, TEXT("/missing")));
    EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Value, TEXT("/list/-")));
    EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Value, TEXT("/missing/x")));
    // A change that finds no place is reported by its result alone; log lines are kept for
    // malformed pointers, name clashes and roots that cannot be changed.
    EXPECT_EQ(Log.Lines().Num(), 0);
    EXPECT_EQ(ExtrasTest::Canonical(Value), Before);
}

TEST(JsonPointerTest, RootsThatCopiesDoNotShareAreRefusedWithALogLine)
{
    const FSJsonObject Array = TesselTestValues::Parse(TEXT(R"([{"a": 1}, 2])"));
    TesselTest::FLogCapture Log;
    EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonNumber(Array, TEXT("/1"), 3, false));
    EXPECT_FALSE(UTesselExtrasBPLibrary::RemoveJsonValue(Array, TEXT("/0")));
    // The empty pointer names the root itself, which cannot be replaced through a handle.
    EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonNumber(Array, TEXT(""), 3, false));
    // A default value has no engine object that copies could share, and creation does not supply
    // one.
    EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonNumber(FSJsonObject(), TEXT("/x"), 3, true));
    EXPECT_EQ(Log.Lines().Num(), 4);
    EXPECT_EQ(ExtrasTest::Canonical(Array), TEXT("[{\"a\":1},2]"));
    // An object inside the root array is shared, so it changes in place.
    EXPECT_TRUE(UTesselExtrasBPLibrary::SetJsonNumber(Array, TEXT("/0/a"), 5, false));
    EXPECT_EQ(ExtrasTest::Canonical(Array), TEXT("[{\"a\":5},2]"));
}
} // namespace

namespace
{
TEST(JsonPointerTest, ObjectValuesThatHoldNoObjectAreNoObjects)
{
    // Native code can build them; no walk may look inside.
    FSJsonObject Value = TesselTestValues::Parse(TEXT(R"({"a": 1})"));
    // Its kind says object while the pointer inside is null, so a check of the kind alone is not
    // enough before looking in.
    Value.JsonObject->SetField(TEXT("hollow"), MakeShared<FJsonValueObject>(nullptr));
    bool bFound = true;
    UTesselExtrasBPLibrary::GetJsonNumber(Value, TEXT("/hollow/x"), 0, bFound);
    EXPECT_FALSE(bFound);
    // The value itself counts as an object and is found; only a step below it is a miss.
    UTesselExtrasBPLibrary::GetJsonObject(Value, TEXT("/hollow"), FSJsonObject(), bFound);
    EXPECT_TRUE(bFound);
    EXPECT_FALSE(UTesselExtrasBPLibrary::SetJsonNumber(Value, TEXT("/hollow/x"), 1, true));
    bool bPrinted = true;
    UTesselExtrasBPLibrary::JsonObjectToCanonicalString(Value, bPrinted);
    EXPECT_FALSE(bPrinted);
    // Even compared with itself such a value is unequal, in line with its having no canonical
    // text.
    EXPECT_FALSE(UTesselExtrasBPLibrary::JsonEquals(Value, Value));
    // The patch treats the hollow member as holding nothing and builds a new object there, so the
    // result has a canonical text again.
    const FSJsonObject Merged = UTesselExtrasBPLibrary::MergeJsonPatch(
        Value, TesselTestValues::Parse(TEXT(R"({"hollow": {"x": 2}})")));
    EXPECT_EQ(ExtrasTest::Canonical(Merged), TEXT("{\"a\":1,\"hollow\":{\"x\":2}}"));
}
} // namespace
