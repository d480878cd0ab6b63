// Speed of the plug-in's functions on large inputs, called as the script thunks call them:
// breaking a large object into typed maps and making it again, whole text files (UTF-8 decode and
// encode) and Base64 files of 50 MB, a struct holding 100 000 records to JSON and back, and the
// script function a large graph compiles into. Each benchmark checks its result (a count, a size
// or a checksum) so it cannot time broken work. Where their Debian packages are installed, the
// same record and object work is timed with nlohmann's type macros and with a RapidJSON DOM
// written by hand, in the same process.

#include "BenchmarkStructs.h"
#include "BenchmarkSupport.h"
#include "Misc/Base64.h"
#include "Misc/FileHelper.h"
#include "TesselBPLibrary.h"
#include "TesselParts.h"
#include "UObject/ScriptFunctionBuilder.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <benchmark/benchmark.h>

#if TESSEL_BENCH_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#if TESSEL_BENCH_RAPIDJSON
#include <rapidjson/document.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#if TESSEL_BENCH_NLOHMANN
// The record types as a user of nlohmann's macros would describe them: strings travel as UTF-8.
inline void to_json(nlohmann::json& Json, const FString& Text)
{
    // The converted text is copied into a std::string within this statement, because the
    // converter's buffer is a temporary that ends with it.
    Json = std::string(TCHAR_TO_UTF8(*Text));
}
// nlohmann finds this overload by argument-dependent lookup, so it has to stand outside the
// unnamed namespace below. The get_ref call borrows the stored UTF-8 without copying it and throws
// if the value is not a string.
inline void from_json(const nlohmann::json& Json, FString& Text)
{
    const std::string& Utf8 = Json.get_ref<const std::string&>();
    // The decoder appends, so text left in a reused target would end up in front of the new text.
    Text.Reset();
    StringConv::AppendUTF8(Text, reinterpret_cast<const UTF8CHAR*>(Utf8.data()),
                           static_cast<int32>(Utf8.size()));
}
// Each element is converted through its own to_json, looked up when the template is instantiated.
// That is why an array of FBenchRecord works although the macros describing the record come
// further down.
template <typename ElementType>
void to_json(nlohmann::json& Json, const TArray<ElementType>& Array)
{
    // Starting from an explicit array makes an empty TArray come out as [] and not null. The next
    // line needs it too: get_ref throws when the value does not hold an array.
    Json = nlohmann::json::array();
    // The json class has no reserve of its own, so the room is made in the vector underneath,
    // which spares regrowth while the elements are pushed.
    Json.get_ref<nlohmann::json::array_t&>().reserve(Array.Num());
    for (const ElementType& Element : Array)
    {
        Json.push_back(Element);
    }
}
// Replaces the target's contents, element by element, in the order of the JSON array. An element
// of the wrong type makes its own from_json throw, which leaves the target partly filled.
template <typename ElementType>
void from_json(const nlohmann::json& Json, TArray<ElementType>& Array)
{
    // Making room for the final count up front keeps the additions below from reallocating.
    Array.Reset(static_cast<int32>(Json.size()));
    for (const nlohmann::json& Element : Json)
    {
        // The new element is filled in place through its reference, which saves a temporary and a
        // move. The reference must not be kept beyond this statement, since a later addition may
        // move the elements.
        Element.get_to(Array.AddDefaulted_GetRef());
    }
}
// Each macro writes a to_json and a from_json whose JSON keys are the member names as spelled
// here, and reading throws if a key is absent. A save is converted by nesting: FBenchSave uses the
// TArray overload, which uses FBenchRecord, which uses FString and FVector.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FVector, X, Y, Z)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FBenchRecord, Id, Health, bAlive, Name, Position)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(FBenchSave, Title, Records)
#endif

namespace
{
// A multiple of four, so that MakeLargeObject gives exactly 25 000 fields of each kind.
constexpr int32 NumFields = 100000;
constexpr int32 NumRecords = 100000;
constexpr int32 FileMegabytes = 50;

/// A folder of its own under the system's temporary folder, removed with this object.
class FScratchFolder
{
public:
    // mkdtemp replaces the six X characters in place and creates the folder under that name, so it
    // needs a writable string. If it fails, Folder stays empty and IsValid reports it; nothing is
    // thrown for that.
    FScratchFolder()
    {
        std::string Pattern =
            (std::filesystem::temp_directory_path() / "tessel-bench-XXXXXX").string();
        if (mkdtemp(Pattern.data()))
        {
            Folder = Pattern;
        }
    }
    // Removes the folder with whatever the benchmarks wrote into it. The overload taking an error
    // code is used so that a failed removal does not throw out of a destructor.
    ~FScratchFolder()
    {
        std::error_code Error;
        std::filesystem::remove_all(Folder, Error);
    }
    // Not copyable, because two objects with one folder would both remove it, the first while the
    // other still hands out paths into it.
    FScratchFolder(const FScratchFolder&) = delete;
    FScratchFolder& operator=(const FScratchFolder&) = delete;

    bool IsValid() const { return !Folder.empty(); }
    // Joins a file name to the folder without creating or checking the file; callers should have
    // tested IsValid first.
    FString Path(const char* Name) const { return FString((Folder / Name).string().c_str()); }

private:
    std::filesystem::path Folder;
};

/// The file's size, 0 when it is missing.
int64 FileBytes(const FString& Path)
{
    std::error_code Error;
    const std::uintmax_t Bytes = std::filesystem::file_size(TCHAR_TO_UTF8(*Path), Error);
    // On failure file_size returns the largest uintmax_t, which the cast would turn into -1, so
    // the error is tested before the value is used. The callbacks below also use 0 to mean a run
    // that went wrong.
    return Error ? 0 : static_cast<int64>(Bytes);
}

// The length, in characters, of the text the library prints for the object. Callers pass it to
// Measure as an argument, so the printing is finished before Measure starts.
int64 PrintedLength(const FSJsonObject& Value)
{
    bool bPrinted = false;
    return UTesselBPLibrary::JsonObjectToString(bPrinted, Value, true, false).Len();
}

// ---------------------------------------------------------------------------------------------
// Objects and typed maps

/// An object of NumFields fields, a quarter of each kind: strings, numbers, booleans and small
/// objects.
FSJsonObject MakeLargeObject()
{
    FSJsonObject Value;
    Value.JsonObject = MakeShared<FJsonObject>();
    FJsonObject& Object = *Value.JsonObject;
    // Room for every field at once, so the map does not grow and rehash while it is filled.
    Object.Values.Reserve(NumFields);
    for (int32 Index = 0; Index < NumFields; ++Index)
    {
        const FString Key = FString::Printf(TEXT("field%d"), Index);
        // The remainder picks the kind. Index 4 gives "value 4", index 5 gives 2.5, index 6 gives
        // true because 6 is divisible by 3, and index 7 gives {"x": 7}. The keys are distinct, so
        // the object ends with NumFields entries.
        switch (Index % 4)
        {
            case 0:
                Object.SetStringField(Key, FString::Printf(TEXT("value %d"), Index));
                break;
            case 1:
                Object.SetNumberField(Key, Index * 0.5);
                break;
            case 2:
                Object.SetBoolField(Key, Index % 3 == 0);
                break;
            default:
            {
                const TSharedPtr<FJsonObject> Inner = MakeShared<FJsonObject>();
                Inner->SetNumberField(TEXT("x"), Index);
                Object.SetObjectField(Key, Inner);
                break;
            }
        }
    }
    return Value;
}

// Registering stores the lambdas; they run later, from RunSpecifiedBenchmarks. The benchmark
// library may call one several times while it settles on an iteration count, so each lambda builds
// its own input and leaves nothing behind for the next call.
void RegisterObjects()
{
    benchmark::RegisterBenchmark("BreakJson_Object/Tessel/object-100k",
                                 [](benchmark::State& State)
                                 {
                                     const FSJsonObject Value = MakeLargeObject();
                                     TesselBench::Measure(
                                         State, PrintedLength(Value),
                                         [&Value]
                                         {
                                             // The maps are local to the callback, so destroying
                                             // them is part of each run, as building them is.
                                             const TesselChecks::FTypedParts Parts =
                                                 TesselChecks::BreakParts(Value);
                                             // Each field belongs in one of the four maps, so 25
                                             // 000 entries in each add up to NumFields. A dropped
                                             // field makes the sum fall short, and the callback
                                             // then gives 0.
                                             const int64 Fields =
                                                 Parts.ObjectMap.Num() + Parts.BoolMap.Num() +
                                                 Parts.NumberMap.Num() + Parts.StringMap.Num();
                                             return Fields == NumFields ? Fields : 0;
                                         });
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "MakeJson_Object/Tessel/object-100k",
        [](benchmark::State& State)
        {
            const FSJsonObject Value = MakeLargeObject();
            // Broken apart once, outside the callback, so that a run consists of making the object
            // and not of splitting it. The callback reads the same parts in each run and must
            // leave them unchanged.
            const TesselChecks::FTypedParts Parts = TesselChecks::BreakParts(Value);
            TesselBench::Measure(State, PrintedLength(Value),
                                 [&Parts]
                                 {
                                     const FSJsonObject Made = TesselChecks::MakeFromParts(Parts);
                                     // An invalid pointer counts as 0 fields, and otherwise the
                                     // field count is the result: 100 000 when every part found
                                     // its way back.
                                     return Made.JsonObject.IsValid()
                                                ? Made.JsonObject->Values.Num()
                                                : 0;
                                 });
        })
        ->Unit(benchmark::kMillisecond);
}

#if TESSEL_BENCH_NLOHMANN
/// MakeLargeObject's fields in nlohmann's own object.
nlohmann::json MakeLargeNlohmannObject()
{
    // An explicit object, so that the result is {} and not null even without fields. The cases
    // below have to match MakeLargeObject's, or the two libraries would be timed on different
    // data.
    nlohmann::json Object = nlohmann::json::object();
    char Key[32];
    char Text[32];
    for (int32 Index = 0; Index < NumFields; ++Index)
    {
        // The longest key is "field99999", ten characters and a terminator, which fits the buffer
        // with room to spare.
        std::snprintf(Key, sizeof(Key), "field%d", Index);
        switch (Index % 4)
        {
            case 0:
                std::snprintf(Text, sizeof(Text), "value %d", Index);
                // The assignment copies the characters into a string owned by the JSON value, so
                // the buffer can be written again in the next round.
                Object[Key] = Text;
                break;
            case 1:
                Object[Key] = Index * 0.5;
                break;
            case 2:
                Object[Key] = Index % 3 == 0;
                break;
            default:
                // The nested braces matter: a list whose elements are pairs beginning with a
                // string is read as an object. Index 7 gives {"x": 7}, not an array.
                Object[Key] = nlohmann::json{{"x", Index}};
                break;
        }
    }
    return Object;
}

/// What BreakJson_Object gives, the nlohmann way: a typed map per kind.
struct FNlohmannParts
{
    std::map<std::string, nlohmann::json> Objects;
    std::map<std::string, bool> Bools;
    // Stored as float. The largest number in the test object, 99997 * 0.5 = 49998.5, is still
    // exact in that type.
    std::map<std::string, float> Numbers;
    std::map<std::string, std::string> Strings;
};

// Expects an object and sorts its members by the type tag of each value. Keys and values are
// copied, nested objects included, so the result does not depend on the source staying alive.
FNlohmannParts BreakNlohmann(const nlohmann::json& Object)
{
    FNlohmannParts Parts;
    for (const auto& [Key, Value] : Object.items())
    {
        switch (Value.type())
        {
            case nlohmann::json::value_t::object:
                Parts.Objects.emplace(Key, Value);
                break;
            case nlohmann::json::value_t::string:
                Parts.Strings.emplace(Key, Value.get<std::string>());
                break;
            case nlohmann::json::value_t::boolean:
                Parts.Bools.emplace(Key, Value.get<bool>());
                break;
            // nlohmann tags floating-point, signed and unsigned numbers separately; the three
            // share one map here. The test object's own numbers are doubles and arrive with the
            // first tag.
            case nlohmann::json::value_t::number_float:
            case nlohmann::json::value_t::number_integer:
            case nlohmann::json::value_t::number_unsigned:
                Parts.Numbers.emplace(Key, Value.get<float>());
                break;
            // Nulls and arrays have no map and are left out, so an object containing them would
            // give fewer parts than it has members.
            default:
                break;
        }
    }
    return Parts;
}

// The reverse of BreakNlohmann. Assigning by key means that a key present in two maps would keep
// the value of the later loop, numbers last; parts that come from BreakNlohmann hold each key
// once.
nlohmann::json MakeNlohmann(const FNlohmannParts& Parts)
{
    nlohmann::json Object = nlohmann::json::object();
    for (const auto& [Key, Value] : Parts.Objects)
    {
        Object[Key] = Value;
    }
    for (const auto& [Key, Value] : Parts.Strings)
    {
        Object[Key] = Value;
    }
    for (const auto& [Key, Value] : Parts.Bools)
    {
        Object[Key] = Value;
    }
    for (const auto& [Key, Value] : Parts.Numbers)
    {
        Object[Key] = Value;
    }
    return Object;
}

// The nlohmann twins of the two benchmarks in RegisterObjects, with the same field count as the
// check. They pass 0 where those pass a printed length.
void RegisterNlohmannObjects()
{
    benchmark::RegisterBenchmark("BreakJson_Object/nlohmann/object-100k",
                                 [](benchmark::State& State)
                                 {
                                     const nlohmann::json Object = MakeLargeNlohmannObject();
                                     TesselBench::Measure(
                                         State, 0,
                                         [&Object]
                                         {
                                             const FNlohmannParts Parts = BreakNlohmann(Object);
                                             const int64 Fields =
                                                 Parts.Objects.size() + Parts.Bools.size() +
                                                 Parts.Numbers.size() + Parts.Strings.size();
                                             return Fields == NumFields ? Fields : 0;
                                         });
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "MakeJson_Object/nlohmann/object-100k",
        [](benchmark::State& State)
        {
            // The large object is a temporary that ends with this statement; the parts hold
            // copies, so they remain usable in the callback.
            const FNlohmannParts Parts = BreakNlohmann(MakeLargeNlohmannObject());
            TesselBench::Measure(State, 0,
                                 [&Parts]
                                 {
                                     const nlohmann::json Made = MakeNlohmann(Parts);
                                     return static_cast<int64>(Made.size());
                                 });
        })
        ->Unit(benchmark::kMillisecond);
}
#endif

// ---------------------------------------------------------------------------------------------
// Files

void RegisterFiles(const FScratchFolder& Scratch)
{
    // Scratch is captured by reference and used when the benchmarks run, so it must outlive
    // RunSpecifiedBenchmarks and not merely this function.
    benchmark::RegisterBenchmark(
        "readStringFromFile/Tessel/text-50MB",
        [&Scratch](benchmark::State& State)
        {
            // Made inside the lambda, so a run filtered to other benchmarks does not pay for
            // building 50 MB of text.
            const TesselBench::FCorpusFile Text = TesselBench::MakeSweepDocument(FileMegabytes);
            const FString Path = Scratch.Path("read.json");
            if (!FFileHelper::SaveStringToFile(Text.Text, *Path))
            {
                // Returning before Measure is needed here: without the input file, the timed reads
                // would have nothing valid to work on.
                State.SkipWithError("cannot write the input file");
                return;
            }
            TesselBench::Measure(State, Text.Utf8.size(),
                                 [&Path, &Text]
                                 {
                                     FString Read;
                                     UTesselBPLibrary::readStringFromFile(EJSONDirectoryType::E_ad,
                                                                          Path, Read);
                                     // The whole text is compared, not just its length, so a
                                     // decoding error that keeps the length is noticed. The
                                     // comparison sits inside the callback and is therefore part
                                     // of each run.
                                     return Read.Equals(Text.Text) ? Read.Len() : 0;
                                 });
        })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "writeStringToFile/Tessel/text-50MB",
        [&Scratch](benchmark::State& State)
        {
            const TesselBench::FCorpusFile Text = TesselBench::MakeSweepDocument(FileMegabytes);
            const FString Path = Scratch.Path("written.json");
            TesselBench::Measure(State, Text.Utf8.size(),
                                 [&Path, &Text]
                                 {
                                     const bool bWritten = UTesselBPLibrary::writeStringToFile(
                                         EJSONDirectoryType::E_ad, Text.Text, Path);
                                     // Each run writes to the same path. Testing bWritten first
                                     // keeps a file left by an earlier run from passing as the
                                     // result of a failed one.
                                     return bWritten ? FileBytes(Path) : 0;
                                 });
        })
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(
        "fileToBase64String/Tessel/bytes-50MB",
        [&Scratch](benchmark::State& State)
        {
            TArray<uint8> Bytes;
            // 50 << 20 is 52 428 800 bytes. They are left uninitialised because the loop below
            // writes every one of them.
            Bytes.SetNumUninitialized(FileMegabytes << 20);
            // The fixed seed makes the generator give the same bytes each time, so repeated calls
            // work on identical input.
            std::mt19937 Random(9);
            for (uint8& Byte : Bytes)
            {
                // Keeps the low eight bits of each 32-bit number drawn.
                Byte = static_cast<uint8>(Random());
            }
            const FString Path = Scratch.Path("bytes.bin");
            if (!FFileHelper::SaveArrayToFile(Bytes, *Path))
            {
                State.SkipWithError("cannot write the input file");
                return;
            }
            // The expected text is encoded in memory before timing. Base64 turns every three
            // bytes, or a remainder, into four characters, so 52 428 800 bytes become 17 476 267
            // groups, or 69 905 068 characters.
            const FString Expected = FBase64::Encode(Bytes);
            TesselBench::Measure(State, Bytes.Num(),
                                 [&Path, &Expected]
                                 {
                                     FString Base64;
                                     FString FileName;
                                     UTesselBPLibrary::fileToBase64String(EJSONDirectoryType::E_ad,
                                                                          Path, Base64, FileName);
                                     return Base64.Equals(Expected) ? Base64.Len() : 0;
                                 });
        })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "base64StringToFile/Tessel/bytes-50MB",
        [&Scratch](benchmark::State& State)
        {
            TArray<uint8> Bytes;
            Bytes.SetNumUninitialized(FileMegabytes << 20);
            std::mt19937 Random(11);
            for (uint8& Byte : Bytes)
            {
                Byte = static_cast<uint8>(Random());
            }
            // Encoded beforehand, so that a run covers decoding and writing alone. A correct run
            // leaves a file of 52 428 800 bytes, the size of the original array.
            const FString Base64 = FBase64::Encode(Bytes);
            const FString Path = Scratch.Path("decoded.bin");
            TesselBench::Measure(State, Bytes.Num(),
                                 [&Path, &Base64]
                                 {
                                     const bool bWritten = UTesselBPLibrary::base64StringToFile(
                                         EJSONDirectoryType::E_ad, Base64, Path);
                                     return bWritten ? FileBytes(Path) : 0;
                                 });
        })
        ->Unit(benchmark::kMillisecond);
}

// ---------------------------------------------------------------------------------------------
// Structs

FBenchSave MakeSave()
{
    FBenchSave Save;
    Save.Title = TEXT("benchmark save");
    Save.Records.Reserve(NumRecords);
    for (int32 Index = 0; Index < NumRecords; ++Index)
    {
        FBenchRecord& Record = Save.Records.AddDefaulted_GetRef();
        Record.Id = Index;
        // Health runs from 0.5 to 99.5 and repeats every hundred records, and each of these values
        // is exact in a float. Record 250, for example, has health 50.5, is alive and stands at
        // (250, -250, 0.25).
        Record.Health = static_cast<float>(Index % 100) + 0.5f;
        Record.bAlive = Index % 2 == 0;
        Record.Name = FString::Printf(TEXT("unit %d"), Index);
        Record.Position = FVector(Index, -Index, 0.25);
    }
    return Save;
}

// The sum needs 64 bits: ids 0 to 99 999 add up to 4 999 950 000, more than an int32 can hold.
int64 IdSum(const FBenchSave& Save)
{
    int64 Sum = 0;
    for (const FBenchRecord& Record : Save.Records)
    {
        Sum += Record.Id;
    }
    return Sum;
}

/// The filled save's id sum when it holds every record with the expected sum, else 0.
int64 FilledIdSum(const FBenchSave& Target, int64 Expected)
{
    // The count is checked as well as the sum because the record with id 0 adds nothing to it, so
    // its loss would go unnoticed otherwise.
    return Target.Records.Num() == NumRecords && IdSum(Target) == Expected ? Expected : 0;
}

void RegisterStructs()
{
    benchmark::RegisterBenchmark(
        "StructToJsonObject/Tessel/records-100k",
        [](benchmark::State& State)
        {
            FBenchSave Save = MakeSave();
            // The library receives the struct as a property and a bare address. The property
            // carries the layout, so it must describe the same type as the memory passed with it,
            // here FBenchSave for both.
            FStructProperty Property(FFieldVariant(), FName(TEXT("Save")), RF_NoFlags,
                                     FBenchSave::StaticStruct());
            // One conversion ahead of the timing, needed to know the printed length that Measure
            // is given.
            const FSJsonObject First =
                UTesselBPLibrary::parseStructToFSJsonObject(&Property, &Save);
            TesselBench::Measure(
                State, PrintedLength(First),
                [&Property, &Save]
                {
                    const FSJsonObject Json =
                        UTesselBPLibrary::parseStructToFSJsonObject(&Property, &Save);
                    return Json.JsonObject.IsValid()
                               ? Json.JsonObject->GetArrayField(TEXT("Records")).Num()
                               : 0;
                });
        })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "FillStructWithJson/Tessel/records-100k",
        [](benchmark::State& State)
        {
            FBenchSave Source = MakeSave();
            FStructProperty Property(FFieldVariant(), FName(TEXT("Save")), RF_NoFlags,
                                     FBenchSave::StaticStruct());
            const FSJsonObject Json =
                UTesselBPLibrary::parseStructToFSJsonObject(&Property, &Source);
            // Taken from the source struct and not from the JSON, so an error on the way into the
            // JSON shows up in the check too.
            const int64 Expected = IdSum(Source);
            TesselBench::Measure(
                State, PrintedLength(Json),
                [&Property, &Json, Expected]
                {
                    // A new target for each run, so records filled in by an earlier run cannot
                    // satisfy the check.
                    FBenchSave Target;
                    FSFillStructWithJsonContainer Container;
                    // The target reaches FillStructWithJson indirectly: the container holds the
                    // property and the address, storeStruct files it under the identifier, and the
                    // fill call names that identifier. Storing must come first, and in each run,
                    // because the address is that of a local which is gone once the callback
                    // returns.
                    Container.Property = &Property;
                    Container.StructMemory = &Target;
                    const FString Identifier = TEXT("0123456789ABCDEF0123456789ABCDEF");
                    UTesselBPLibrary::getTesselBPLibrary()->storeStruct(Identifier, Container);
                    UTesselBPLibrary::FillStructWithJson(Identifier, Json);
                    return FilledIdSum(Target, Expected);
                });
        })
        ->Unit(benchmark::kMillisecond);
}

#if TESSEL_BENCH_NLOHMANN
void RegisterNlohmannStructs()
{
    benchmark::RegisterBenchmark("StructToJsonObject/nlohmann/records-100k",
                                 [](benchmark::State& State)
                                 {
                                     const FBenchSave Save = MakeSave();
                                     TesselBench::Measure(State, 0,
                                                          [&Save]
                                                          {
                                                              // This one initialisation is the whole conversion;
                                                              // it goes through the to_json functions defined at
                                                              // the top, down to each name and position.
                                                              const nlohmann::json Json = Save;
                                                              return static_cast<int64>(
                                                                  Json.at("Records").size());
                                                          });
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillStructWithJson/nlohmann/records-100k",
                                 [](benchmark::State& State)
                                 {
                                     const FBenchSave Source = MakeSave();
                                     const nlohmann::json Json = Source;
                                     const int64 Expected = IdSum(Source);
                                     TesselBench::Measure(State, 0,
                                                          [&Json, Expected]
                                                          {
                                                              FBenchSave Target;
                                                              // Fills the target through the from_json functions.
                                                              // The JSON was built before timing, so building it
                                                              // is not part of the run.
                                                              Json.get_to(Target);
                                                              return FilledIdSum(Target, Expected);
                                                          });
                                 })
        ->Unit(benchmark::kMillisecond);
}
#endif

#if TESSEL_BENCH_RAPIDJSON
// The same records in a RapidJSON document of the engine's UTF-16 text, built and read by hand.
using FRapidDocument = rapidjson::GenericDocument<rapidjson::UTF16<TCHAR>>;
using FRapidValue = FRapidDocument::ValueType;

// Passing the allocator makes RapidJSON copy the characters, so the value does not point into the
// FString. The explicit length saves a scan for the terminator.
FRapidValue RapidString(const FString& Text, FRapidDocument::AllocatorType& Allocator)
{
    return FRapidValue(*Text, static_cast<rapidjson::SizeType>(Text.Len()), Allocator);
}

void SaveToRapid(const FBenchSave& Save, FRapidDocument& Document)
{
    FRapidDocument::AllocatorType& Allocator = Document.GetAllocator();
    // A new document is null, and AddMember requires an object.
    Document.SetObject();
    FRapidValue Records(rapidjson::kArrayType);
    Records.Reserve(static_cast<rapidjson::SizeType>(Save.Records.Num()), Allocator);
    for (const FBenchRecord& Record : Save.Records)
    {
        FRapidValue Position(rapidjson::kObjectType);
        // Keys given as literals are stored by reference without a copy, which works because
        // literals last as long as the program. A key built at run time would have to be copied
        // with the allocator.
        Position.AddMember(TEXT("X"), Record.Position.X, Allocator);
        Position.AddMember(TEXT("Y"), Record.Position.Y, Allocator);
        Position.AddMember(TEXT("Z"), Record.Position.Z, Allocator);
        FRapidValue Json(rapidjson::kObjectType);
        Json.AddMember(TEXT("Id"), Record.Id, Allocator);
        Json.AddMember(TEXT("Health"), Record.Health, Allocator);
        Json.AddMember(TEXT("bAlive"), Record.bAlive, Allocator);
        Json.AddMember(TEXT("Name"), RapidString(Record.Name, Allocator), Allocator);
        // Adding a value moves it: Position is null afterwards, as Json is after PushBack. Each
        // must therefore be complete before it is added, and both are created anew for every
        // record.
        Json.AddMember(TEXT("Position"), Position, Allocator);
        Records.PushBack(Json, Allocator);
    }
    Document.AddMember(TEXT("Title"), RapidString(Save.Title, Allocator), Allocator);
    // Added after the loop for the same reason, since Records is empty-handed once the document
    // has taken its contents.
    Document.AddMember(TEXT("Records"), Records, Allocator);
}

FString RapidToString(const FRapidValue& Value)
{
    return FString(static_cast<int32>(Value.GetStringLength()), Value.GetString());
}

// Expects a document shaped as SaveToRapid builds it. RapidJSON asserts that a looked-up member
// exists and that a value has the type asked for, so there is no error path here for other input.
void RapidToSave(const FRapidDocument& Document, FBenchSave& Save)
{
    Save.Title = RapidToString(Document[TEXT("Title")]);
    const FRapidValue& Records = Document[TEXT("Records")];
    Save.Records.Reset(static_cast<int32>(Records.Size()));
    for (const FRapidValue& Json : Records.GetArray())
    {
        FBenchRecord& Record = Save.Records.AddDefaulted_GetRef();
        Record.Id = Json[TEXT("Id")].GetInt();
        // The document keeps numbers with a fraction as doubles. A value that began as a float
        // comes back unchanged when narrowed.
        Record.Health = Json[TEXT("Health")].GetFloat();
        Record.bAlive = Json[TEXT("bAlive")].GetBool();
        Record.Name = RapidToString(Json[TEXT("Name")]);
        const FRapidValue& Position = Json[TEXT("Position")];
        Record.Position = FVector(Position[TEXT("X")].GetFloat(), Position[TEXT("Y")].GetFloat(),
                                  Position[TEXT("Z")].GetFloat());
    }
}

void RegisterRapidStructs()
{
    benchmark::RegisterBenchmark("StructToJsonObject/RapidJSON-UTF16/records-100k",
                                 [](benchmark::State& State)
                                 {
                                     const FBenchSave Save = MakeSave();
                                     TesselBench::Measure(State, 0,
                                                          [&Save]
                                                          {
                                                              // The document is local to the callback, so
                                                              // allocating its memory and releasing it both belong
                                                              // to the run.
                                                              FRapidDocument Document;
                                                              SaveToRapid(Save, Document);
                                                              return static_cast<int64>(
                                                                  Document[TEXT("Records")].Size());
                                                          });
                                 })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillStructWithJson/RapidJSON-UTF16/records-100k",
                                 [](benchmark::State& State)
                                 {
                                     const FBenchSave Source = MakeSave();
                                     FRapidDocument Document;
                                     // Built once, ahead of the timing; the callback just reads
                                     // it.
                                     SaveToRapid(Source, Document);
                                     const int64 Expected = IdSum(Source);
                                     TesselBench::Measure(State, 0,
                                                          [&Document, Expected]
                                                          {
                                                              FBenchSave Target;
                                                              RapidToSave(Document, Target);
                                                              return FilledIdSum(Target, Expected);
                                                          });
                                 })
        ->Unit(benchmark::kMillisecond);
}
#endif

/// A graph compiles into one script function with a variable per node output: the cost per
/// variable must not grow with their number (items per second stay flat from 1 000 to 32 000).
void RegisterScriptFunctions()
{
    for (const int32 NumVariables : {1000, 8000, 32000})
    {
        // The name is put together in a temporary string, which is enough because the library
        // copies it during the call. The count is captured by value, since the lambda runs long
        // after the loop has ended.
        benchmark::RegisterBenchmark(
            ("ScriptFunctionBuilder/Tessel/variables-" + std::to_string(NumVariables)).c_str(),
            [NumVariables](benchmark::State& State)
            {
                TArray<FName> Names;
                for (int32 Index = 0; Index < NumVariables; ++Index)
                {
                    // Formatting the names and entering them in the name table happens here,
                    // outside the callback, which leaves the builder's own work to be timed.
                    Names.Add(FName(*FString::Printf(TEXT("Variable%d"), Index)));
                }
                TesselBench::Measure(State, 0,
                                     [&Names]
                                     {
                                         // Each run starts with an empty builder, so it covers the
                                         // growth from no variables to the full number.
                                         FScriptFunctionBuilder Builder(nullptr, NAME_None);
                                         int64 Added = 0;
                                         for (const FName& Name : Names)
                                         {
                                             // Counts the variables the builder accepted; a
                                             // complete run gives NumVariables.
                                             Added +=
                                                 Builder.AddVariable(Name, TEXT("FString")) ? 1 : 0;
                                         }
                                         return Added;
                                     });
                // Set after Measure, once the iteration count is final. The rate makes the sizes
                // comparable: 1 000 variables in 1 ms and 8 000 in 8 ms are both a million items
                // per second, whereas a cost that grew with the number would show as a falling
                // rate.
                State.SetItemsProcessed(State.iterations() * NumVariables);
            })
            ->Unit(benchmark::kMillisecond);
    }
}
} // namespace

int main(int argc, char** argv)
{
    ProcessNewlyLoadedUObjects(); // the registered types and the library singleton
    // Declared before the registrations that refer to it and destroyed when main returns, after
    // the benchmarks have run. The early return for bad arguments removes the folder as well.
    const FScratchFolder Scratch;
    if (!Scratch.IsValid())
    {
        std::fprintf(stderr, "Cannot make a temporary folder.\n");
        return 1;
    }
    RegisterObjects();
    RegisterFiles(Scratch);
    RegisterStructs();
#if TESSEL_BENCH_NLOHMANN
    RegisterNlohmannObjects();
    RegisterNlohmannStructs();
#endif
#if TESSEL_BENCH_RAPIDJSON
    RegisterRapidStructs();
#endif
    RegisterScriptFunctions();
    // Initialize takes the flags it knows out of argv, so whatever remains is unknown to it. The
    // check below therefore has to follow it, and a mistyped flag ends the program before a long
    // run starts.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
