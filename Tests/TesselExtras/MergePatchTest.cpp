// Merge patches against the table of examples of RFC 7396, Appendix A, and the promise that the
// result shares nothing with its inputs.

#include "MergePatch.h"
#include "ExtrasTestSupport.h"
#include "TesselExtrasBPLibrary.h"

namespace
{
// Runs merges through two entry points and compares the results as canonical text, in which the
// spacing of the source does not count. The RFC table calls the merge on plain JSON values. The
// other tests go through the Blueprint library's MergeJsonPatch on parsed holders, and so also
// cover what the holder looks like afterwards. Inputs are parsed anew for each case, so no case
// sees what another did.
TEST(MergePatchTest, TheRfcExamples)
{
    const struct
    {
        const TCHAR* Target;
        const TCHAR* Patch;
        const TCHAR* Result;
    } Cases[] = {
        {TEXT(R"({"a":"b"})"), TEXT(R"({"a":"c"})"), TEXT(R"({"a":"c"})")},
        {TEXT(R"({"a":"b"})"), TEXT(R"({"b":"c"})"), TEXT(R"({"a":"b","b":"c"})")},
        {TEXT(R"({"a":"b"})"), TEXT(R"({"a":null})"), TEXT(R"({})")},
        {TEXT(R"({"a":"b","b":"c"})"), TEXT(R"({"a":null})"), TEXT(R"({"b":"c"})")},
        {TEXT(R"({"a":["b"]})"), TEXT(R"({"a":"c"})"), TEXT(R"({"a":"c"})")},
        {TEXT(R"({"a":"c"})"), TEXT(R"({"a":["b"]})"), TEXT(R"({"a":["b"]})")},
        {TEXT(R"({"a":{"b":"c"}})"), TEXT(R"({"a":{"b":"d","c":null}})"),
         TEXT(R"({"a":{"b":"d"}})")},
        {TEXT(R"({"a":[{"b":"c"}]})"), TEXT(R"({"a":[1]})"), TEXT(R"({"a":[1]})")},
        {TEXT(R"(["a","b"])"), TEXT(R"(["c","d"])"), TEXT(R"(["c","d"])")},
        {TEXT(R"({"a":"b"})"), TEXT(R"(["c"])"), TEXT(R"(["c"])")},
        {TEXT(R"({"a":"foo"})"), TEXT("null"), TEXT("null")},
        {TEXT(R"({"a":"foo"})"), TEXT(R"("bar")"), TEXT(R"("bar")")},
        {TEXT(R"({"e":null})"), TEXT(R"({"a":1})"), TEXT(R"({"e":null,"a":1})")},
        {TEXT(R"([1,2])"), TEXT(R"({"a":"b","c":null})"), TEXT(R"({"a":"b"})")},
        {TEXT(R"({})"), TEXT(R"({"a":{"bb":{"ccc":null}}})"), TEXT(R"({"a":{"bb":{}}})")},
    };
    // An object patch on a target that is no object starts from an empty object: [1,2] with
    // {"a":"b","c":null} drops both elements, adds "a" and finds no "c" to remove, which leaves
    // {"a":"b"}.
    for (const auto& Case : Cases)
    {
        const TSharedPtr<FJsonValue> Target = ExtrasTest::ParseAny(Case.Target);
        // Taken before the merge, because Target is a shared pointer: a merge that edited it in
        // place would otherwise be compared with its own changes.
        const FString TargetBefore = ExtrasTest::Canonical(Target);
        const TSharedPtr<FJsonValue> Result =
            TesselExtrasPatch::Merge(Target, ExtrasTest::ParseAny(Case.Patch));
        EXPECT_EQ(ExtrasTest::Canonical(Result), ExtrasTest::CanonicalOf(Case.Result))
            << TCHAR_TO_UTF8(Case.Target) << " + " << TCHAR_TO_UTF8(Case.Patch);
        EXPECT_EQ(ExtrasTest::Canonical(Target), TargetBefore);
    }
}

TEST(MergePatchTest, TheResultSharesNothingWithItsInputs)
{
    // "keep" and "list" reach the result from the target alone, while "over" is replaced by the
    // patch's object, so the result has parts from both inputs.
    const FSJsonObject Target =
        TesselTestValues::Parse(TEXT(R"({"keep": {"x": 1}, "list": [{"y": 2}], "over": 1})"));
    const FSJsonObject Patch = TesselTestValues::Parse(TEXT(R"({"over": {"z": 3}})"));
    const FSJsonObject Result = UTesselExtrasBPLibrary::MergeJsonPatch(Target, Patch);
    EXPECT_EQ(ExtrasTest::Canonical(Result),
              ExtrasTest::CanonicalOf(TEXT(R"({"keep": {"x": 1}, "list": [{"y": 2}],
                                               "over": {"z": 3}})")));
    // These writes must succeed, or the comparisons below would pass without having tested
    // anything.
    ASSERT_TRUE(UTesselExtrasBPLibrary::SetJsonNumber(Result, TEXT("/keep/x"), 9, false));
    ASSERT_TRUE(UTesselExtrasBPLibrary::SetJsonNumber(Result, TEXT("/list/0/y"), 9, false));
    // The one write to a part that came from the patch; the two above go to parts that came from
    // the target.
    ASSERT_TRUE(UTesselExtrasBPLibrary::SetJsonNumber(Result, TEXT("/over/z"), 9, false));
    EXPECT_EQ(
        ExtrasTest::Canonical(Target),
        ExtrasTest::CanonicalOf(TEXT(R"({"keep": {"x": 1}, "list": [{"y": 2}], "over": 1})")));
    EXPECT_EQ(ExtrasTest::Canonical(Patch), TEXT("{\"over\":{\"z\":3}}"));
}

TEST(MergePatchTest, AnArrayPatchGivesAnArrayHolderThatPrintsInItsOrder)
{
    const FSJsonObject Result = UTesselExtrasBPLibrary::MergeJsonPatch(
        TesselTestValues::Parse(TEXT(R"({"a": 1})")), TesselTestValues::Parse(TEXT(R"(["x", 2])")));
    // Checked first because the next line dereferences it: an array result still carries an
    // object, with no fields.
    ASSERT_TRUE(Result.JsonObject.IsValid());
    EXPECT_EQ(Result.JsonObject->Values.Num(), 0);
    EXPECT_EQ(ExtrasTest::Canonical(Result), TEXT("[\"x\",2]"));
    EXPECT_EQ(TesselTestValues::Print(Result), TEXT("[\"x\",2 ]")); // the plug-in's layout
    // One string and one number, held apart by kind. These arrays alone cannot tell which came
    // first, hence the checks of the printed order above.
    EXPECT_EQ(Result.StringArray.Num(), 1);
    EXPECT_EQ(Result.NumberArray.Num(), 1);
}

TEST(MergePatchTest, MembersMatchRegardlessOfLetterCase)
{
    // The engine's objects hold one of "name" and "NAME": the patch's member merges into the
    // target's, or removes it, and the result is spelled as the patch is.
    const struct
    {
        // The rows cover a merge of two objects, a removal by null and a plain replacement, in
        // that order.
        const TCHAR* Target;
        const TCHAR* Patch;
        const TCHAR* Result;
    } Cases[] = {
        {TEXT(R"({"name": {"a": 1}})"), TEXT(R"({"NAME": {"b": 2}})"),
         TEXT(R"({"NAME": {"a": 1, "b": 2}})")},
        {TEXT(R"({"name": 1, "k": 0})"), TEXT(R"({"Name": null})"), TEXT(R"({"k": 0})")},
        {TEXT(R"({"name": 1})"), TEXT(R"({"Name": 2})"), TEXT(R"({"Name": 2})")},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(ExtrasTest::Canonical(UTesselExtrasBPLibrary::MergeJsonPatch(
                      TesselTestValues::Parse(Case.Target), TesselTestValues::Parse(Case.Patch))),
                  ExtrasTest::CanonicalOf(Case.Result))
            << TCHAR_TO_UTF8(Case.Target) << " + " << TCHAR_TO_UTF8(Case.Patch);
    }
}
} // namespace
