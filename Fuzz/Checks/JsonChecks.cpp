// The JSON document checks: a comparison that names the first difference, and the round trip of
// one text through the reader, both writers and the direct reader-to-writer copy.
#include "JsonChecks.h"

#include "Containers/StringConv.h"
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace TesselChecks
{
namespace
{
// Decides what counts as null for both the comparison and the messages. The pointer is tested
// first because the other tests dereference it. Once this returns false, an object value is known
// to hold an object, so callers may dereference it.
bool PrintsAsNull(const FJsonValue* Value)
{
    return !Value || Value->Type == EJson::Null ||
           (Value->Type == EJson::Number && !std::isfinite(Value->AsNumber())) ||
           (Value->Type == EJson::Object && !Value->AsObject().IsValid());
}

// Short wording for failure messages. Containers are given by size only, so two different arrays
// of 3 read alike here; the comparison goes into the elements instead of relying on this text.
std::string Describe(const FJsonValue* Value)
{
    if (PrintsAsNull(Value))
    {
        return "null";
    }
    switch (Value->Type)
    {
        case EJson::String:
            return "the string \"" + ToUtf8(Value->AsString()) + "\"";
        case EJson::Number:
        case EJson::Boolean:
            return ToUtf8(Value->AsString());
        case EJson::Array:
            return "an array of " + std::to_string(Value->AsArray().Num());
        default:
            return "an object of " + std::to_string(Value->AsObject()->Values.Num()) + " fields";
    }
}

/// What one reader says after a ReadNext, as text that two readers must share.
std::string DescribeEvent(bool bRead, EJsonNotation Notation, TJsonReader<TCHAR>& Reader)
{
    // The position where reading ends (counting it at every event would take time squared).
    if (!bRead)
    {
        // The end is described by position, error kind and message, so two readers that stop at
        // the same place for different reasons still differ.
        return std::to_string(Reader.GetLineNumber()) + ":" +
               std::to_string(Reader.GetCharacterNumber()) + " end " +
               std::to_string(static_cast<int32>(Reader.GetErrorKind())) + " " +
               ToUtf8(Reader.GetErrorMessage());
    }
    std::string Event;
    // The identifier is included for every event, whatever its kind, so a wrong or stale field
    // name shows up even on events without a value.
    Event += std::to_string(static_cast<int32>(Notation)) + " [" +
             ToUtf8(FString(Reader.GetIdentifierLength(), Reader.GetIdentifierChars())) + "] ";
    switch (Notation)
    {
        case EJsonNotation::String:
            return Event + ToUtf8(FString(Reader.GetStringLength(), Reader.GetStringChars()));
        case EJsonNotation::Number:
        {
            // The bits are printed as an integer because std::to_string of a double keeps six
            // decimals: 1e-9 and 2e-9 would both read 0.000000.
            const double Number = Reader.GetValueAsNumber();
            uint64 Bits = 0;
            std::memcpy(&Bits, &Number, sizeof(Bits));
            return Event + std::to_string(Bits);
        }
        case EJsonNotation::Boolean:
            return Event + (Reader.GetValueAsBoolean() ? "true" : "false");
        default:
            return Event;
    }
}

std::string Differs(const std::string& Path, const FJsonValue* Expected, const FJsonValue* Actual)
{
    return Path + ": expected " + Describe(Expected) + ", got " + Describe(Actual);
}

// Compares bytes rather than using ==, so 0.0 and -0.0 differ. NaN does not arrive from the
// comparison below, which has already treated numbers that are not finite as null.
bool SameNumber(double Expected, double Actual)
{
    return std::memcmp(&Expected, &Actual, sizeof(double)) == 0;
}

// Recursive comparison that stops at the first difference. Path grows on the way down, so a fault
// in the third element of field "a" is reported at root.a[2].
std::string DescribeDifferenceAt(const std::string& Path, const FJsonValue* Expected,
                                 const FJsonValue* Actual)
{
    // Settles every case with a null on either side; past this point both pointers are valid and
    // both objects exist.
    if (PrintsAsNull(Expected) || PrintsAsNull(Actual))
    {
        return PrintsAsNull(Expected) == PrintsAsNull(Actual) ? std::string()
                                                              : Differs(Path, Expected, Actual);
    }
    if (Expected->Type != Actual->Type)
    {
        return Differs(Path, Expected, Actual);
    }
    switch (Expected->Type)
    {
        case EJson::String:
            return Expected->AsString().Equals(Actual->AsString())
                       ? std::string()
                       : Differs(Path, Expected, Actual);
        case EJson::Number:
            return SameNumber(Expected->AsNumber(), Actual->AsNumber())
                       ? std::string()
                       : Differs(Path, Expected, Actual);
        case EJson::Boolean:
            return Expected->AsBool() == Actual->AsBool() ? std::string()
                                                          : Differs(Path, Expected, Actual);
        case EJson::Array:
        {
            const TArray<TSharedPtr<FJsonValue>>& ExpectedElements = Expected->AsArray();
            const TArray<TSharedPtr<FJsonValue>>& ActualElements = Actual->AsArray();
            // Equal counts are required first, because the loop indexes both arrays by the length
            // of the expected one.
            if (ExpectedElements.Num() != ActualElements.Num())
            {
                return Differs(Path, Expected, Actual);
            }
            for (int32 Index = 0; Index < ExpectedElements.Num(); ++Index)
            {
                std::string Difference = DescribeDifferenceAt(
                    Path + "[" + std::to_string(Index) + "]", ExpectedElements[Index].Get(),
                    ActualElements[Index].Get());
                if (!Difference.empty())
                {
                    return Difference;
                }
            }
            return {};
        }
        // Only objects are left for this case, since nulls returned at the top.
        default:
        {
            const FJsonObject& ExpectedObject = *Expected->AsObject();
            const FJsonObject& ActualObject = *Actual->AsObject();
            if (ExpectedObject.Values.Num() != ActualObject.Values.Num())
            {
                return Differs(Path, Expected, Actual);
            }
            // Both maps are walked in step, so field order counts: {"a":1,"b":2} differs from
            // {"b":2,"a":1}. The loop tests only the expected iterator for its end, which relies
            // on the equal counts checked above.
            auto ActualField = ActualObject.Values.CreateConstIterator();
            for (auto ExpectedField = ExpectedObject.Values.CreateConstIterator(); ExpectedField;
                 ++ExpectedField, ++ActualField)
            {
                const std::string FieldPath = Path + "." + ToUtf8(ExpectedField.Key());
                if (!ExpectedField.Key().Equals(ActualField.Key()))
                {
                    return FieldPath + ": the field is named \"" + ToUtf8(ActualField.Key()) + "\"";
                }
                // The names match here, so the path built from the expected key is right for both
                // sides.
                std::string Difference = DescribeDifferenceAt(
                    FieldPath, ExpectedField.Value().Get(), ActualField.Value().Get());
                if (!Difference.empty())
                {
                    return Difference;
                }
            }
            return {};
        }
    }
}

/// The document of the text as an array or an object value; null when it is neither.
/// The document of the text each reader MakeReader gives holds, as an array root or else an object
/// root; null when neither parses.
template <class FMakeReader>
TSharedPtr<FJsonValue> ParseWith(const FMakeReader& MakeReader)
{
    // The array root is tried first. Each attempt asks MakeReader for a new reader, because the
    // first attempt has already consumed input from its own; MakeReader must therefore be callable
    // twice and start at the beginning each time.
    TArray<TSharedPtr<FJsonValue>> Elements;
    if (FJsonSerializer::Deserialize(MakeReader(), Elements))
    {
        return MakeShared<FJsonValueArray>(MoveTemp(Elements));
    }
    TSharedPtr<FJsonObject> Object;
    if (FJsonSerializer::Deserialize(MakeReader(), Object))
    {
        return MakeShared<FJsonValueObject>(MoveTemp(Object));
    }
    return nullptr;
}

TSharedPtr<FJsonValue> Parse(const FString& Text)
{
    // Capturing by reference is enough, as ParseWith calls the lambda only before it returns.
    return ParseWith([&Text] { return FJsonStringReader::Create(Text); });
}

template <class PolicyType>
bool Print(const FJsonValue& Document, FString& OutText)
{
    const auto Writer = TJsonWriterFactory<TCHAR, PolicyType>::Create(&OutText);
    // The root kind picks the Serialize overload. Anything but an array is taken as an object, so
    // Document must be one of the two, as Parse yields.
    return Document.Type == EJson::Array ? FJsonSerializer::Serialize(Document.AsArray(), Writer)
                                         : FJsonSerializer::Serialize(Document.AsObject(), Writer);
}

/// The printed text parses back to the document.
std::string CheckReadsBack(const char* How, const FJsonValue& Document, const FString& Printed)
{
    // Goes through the same Parse as the original document, so both sides of the comparison are
    // built the same way.
    const TSharedPtr<FJsonValue> Again = Parse(Printed);
    if (!Again.IsValid())
    {
        return std::string(How) + " text does not parse: " + ToUtf8(Printed);
    }
    std::string Difference = DescribeJsonDifference(&Document, Again.Get());
    return Difference.empty() ? Difference
                              : std::string(How) + " text reads back otherwise, " + Difference;
}

// Prints with one policy and reads the result back; a writer that reports failure is told apart
// from text that reads back wrongly.
template <class PolicyType>
std::string CheckPrinted(const char* How, const FJsonValue& Document)
{
    FString Printed;
    if (!Print<PolicyType>(Document, Printed))
    {
        return std::string(How) + " writer refused the document";
    }
    return CheckReadsBack(How, Document, Printed);
}
} // namespace

std::string ToUtf8(const FString& Text)
{
    std::string Bytes;
    StringConv::AppendAsUTF8(Bytes, *Text, Text.Len());
    return Bytes;
}

std::string DescribeJsonDifference(const FJsonValue* Expected, const FJsonValue* Actual)
{
    return DescribeDifferenceAt("root", Expected, Actual);
}

std::string CheckJsonRoundTrip(const FString& Text)
{
    // The event stream decides: it ends without a fault exactly when the text is a document.
    const TSharedRef<FJsonStringReader> Reader = FJsonStringReader::Create(Text);
    EJsonNotation Notation;
    // Runs to the end for the error state alone; the events themselves are not looked at. Reader
    // is kept, since its position and message are checked further down for refused text.
    while (Reader->ReadNext(Notation))
    {
    }
    const bool bDocument = Reader->GetErrorKind() == EJsonParseError::None;
    const TSharedPtr<FJsonValue> Document = Parse(Text);
    // Either disagreement is a fault. After this test, bDocument also tells whether Document may
    // be dereferenced.
    if (Document.IsValid() != bDocument)
    {
        return bDocument ? "the events are a document that neither parse accepts"
                         : "a parse accepts text whose events end in a fault";
    }

    FString Copied;
    // Copies events straight from a new reader to a pretty writer without building a document.
    // Copied is compared only later, once the text is known to be accepted.
    const bool bCopied = FJsonSerializer::Reformat(
        FJsonStringReader::Create(Text),
        TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Copied));
    if (bCopied != bDocument)
    {
        return bDocument ? "the direct copy refuses a document" : "the direct copy accepts a fault";
    }
    if (!bDocument)
    {
        // Lines and characters count from 1, so a zero would mean that no position was recorded.
        const bool bPlaced = Reader->GetLineNumber() >= 1 && Reader->GetCharacterNumber() >= 1;
        return !Reader->GetErrorMessage().IsEmpty() && bPlaced
                   ? std::string()
                   : "a refused text has no message or no position";
    }
    // The three outputs are checked in turn, and the first failure is kept as the result.
    std::string Failure = CheckPrinted<TPrettyJsonPrintPolicy<TCHAR>>("pretty", *Document);
    if (Failure.empty())
    {
        Failure = CheckPrinted<TCondensedJsonPrintPolicy<TCHAR>>("condensed", *Document);
    }
    if (Failure.empty())
    {
        Failure = CheckReadsBack("copied", *Document, Copied);
    }
    return Failure;
}

std::string CheckArchiveReading(const FString& Text, int32 WindowLength, int32 Trickle)
{
    const TSharedRef<TJsonReader<TCHAR>> Whole = TJsonReaderFactory<TCHAR>::Create(Text);
    FTricklingArchive Stream(Text, Trickle);
    const TSharedRef<TJsonReader<TCHAR>> Streamed =
        TJsonReader<TCHAR>::Create(&Stream, WindowLength);
    // Advances both readers one event at a time. If one ends before the other, the "end"
    // description cannot match an event description, so the loop returns there and neither reader
    // is driven past its end.
    for (int32 Event = 0;; ++Event)
    {
        // Both start from the same value, so a reader that leaves the notation untouched when it
        // ends does not cause a false difference.
        EJsonNotation Expected = EJsonNotation::Null;
        EJsonNotation Actual = EJsonNotation::Null;
        const bool bExpected = Whole->ReadNext(Expected);
        const bool bActual = Streamed->ReadNext(Actual);
        const std::string ExpectedEvent = DescribeEvent(bExpected, Expected, *Whole);
        const std::string ActualEvent = DescribeEvent(bActual, Actual, *Streamed);
        // The description of the end leaves the notation out, so it is compared separately in that
        // case.
        if (ExpectedEvent != ActualEvent || (!bExpected && Expected != Actual))
        {
            return "event " + std::to_string(Event) + " read from an archive: expected " +
                   ExpectedEvent + ", got " + ActualEvent;
        }
        if (!bExpected)
        {
            break;
        }
    }

    // The document builder over both.
    std::vector<std::unique_ptr<FTricklingArchive>> Streams;
    const TSharedPtr<FJsonValue> Expected = Parse(Text);
    const TSharedPtr<FJsonValue> Actual = ParseWith(
        [&]
        {
            // An archive hands out its units once, so each reader gets its own. The vector keeps
            // them alive while the readers use them, and unique_ptr keeps their addresses fixed
            // when the vector grows.
            Streams.push_back(std::make_unique<FTricklingArchive>(Text, Trickle));
            return TJsonReader<TCHAR>::Create(Streams.back().get(), WindowLength);
        });
    if (Expected.IsValid() != Actual.IsValid())
    {
        return "the document built from an archive is accepted differently";
    }
    // When neither side is valid, both refused the text, which counts as agreement.
    return Expected.IsValid() ? DescribeJsonDifference(Expected.Get(), Actual.Get())
                              : std::string();
}
} // namespace TesselChecks
