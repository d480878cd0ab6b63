// Fuzz target: JSON Pointer parsing and use. The input's first line is a pointer, the rest a
// document (a fixed one when there is no rest). Rules: a pointer that parses is given back by
// escaping its tokens; finding and changing never crash; a value set at a pointer (not "-") is
// then found there, and a removed object member is then gone.
#include "Dom/JsonObject.h"
#include "ExtrasJsonValues.h"
#include "FuzzSupport.h"
#include "JsonPointer.h"
#include "TesselBPLibrary.h"

namespace
{
FString Rebuilt(const TArray<FString>& Tokens)
{
    FString Pointer;
    for (const FString& Token : Tokens)
    {
        Pointer += TEXT("/") + TesselExtrasPointer::EscapeToken(Token);
    }
    return Pointer;
}

std::string CheckPointer(const FString& Pointer, const TSharedPtr<FJsonValue>& Root)
{
    TArray<FString> Tokens;
    if (!TesselExtrasPointer::Parse(Pointer, Tokens))
    {
        return std::string();
    }
    if (!Rebuilt(Tokens).Equals(Pointer, ESearchCase::CaseSensitive))
    {
        return "the escaped tokens do not give the pointer back";
    }
    TesselExtrasPointer::Find(Root, Tokens);
    const TSharedPtr<FJsonValue> Document = TesselExtrasJson::DeepCopy(Root);
    const TSharedPtr<FJsonValue> Marker = MakeShared<FJsonValueString>(TEXT("marker"));
    const TSharedPtr<FJsonValue> Changed =
        TesselExtrasPointer::Edit(Document, Tokens, Marker, true);
    if (Changed.IsValid() && Tokens.Last() != TEXT("-") &&
        TesselExtrasPointer::Find(Changed, Tokens).Get() != Marker.Get())
    {
        return "a value set at a pointer is not found there";
    }
    const TSharedPtr<FJsonValue> Removed =
        TesselExtrasPointer::Edit(TesselExtrasJson::DeepCopy(Root), Tokens, nullptr, false);
    if (Removed.IsValid())
    {
        TArray<FString> Parent = Tokens;
        Parent.Pop();
        const TSharedPtr<FJsonValue> Container = TesselExtrasPointer::Find(Removed, Parent);
        if (Container.IsValid() && Container->Type == EJson::Object &&
            Container->AsObject()->HasField(Tokens.Last()))
        {
            return "a removed member is still there";
        }
    }
    return std::string();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    TesselFuzz::KeepLogOffStderr();
    const FString Text = TesselFuzz::TextOf(Data, Size);
    int32 LineEnd = INDEX_NONE;
    FString Pointer = Text;
    FString DocumentText =
        TEXT(R"({"a": {"b": [1, {"c": null}], "~/": "x"}, "": [[0]], "d": true})");
    if (Text.FindChar(TEXT('\n'), LineEnd))
    {
        Pointer = Text.Left(LineEnd);
        DocumentText = Text.RightChop(LineEnd + 1);
    }
    bool bParsed = false;
    const FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(DocumentText, false, bParsed);
    if (bParsed)
    {
        TesselFuzz::Require(CheckPointer(Pointer, TesselExtrasJson::RootOf(Value)));
    }
    return 0;
}
