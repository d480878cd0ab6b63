// Schema validation speed once a schema is compiled: each case of Schemas/cases.json validates
// the records of one corpus file (an array found under a field of its root, or the root itself)
// against a schema written for them, a record at a time. Every record is valid, and each pass
// checks that the validator says so, so the benchmark cannot time broken work. The peers run the
// same cases from Benchmarks/schema.sh.

#include "Containers/StringConv.h"
#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "TesselJsonSchema.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
TSharedPtr<FJsonValue> Load(const std::string& Path)
{
    FString Text;
    FString Error;
    if (!FFileHelper::LoadFileToString(Text, UTF8_TO_TCHAR(Path.c_str())))
    {
        std::fprintf(stderr, "cannot read %s\n", Path.c_str());
        return nullptr;
    }
    TSharedPtr<FJsonValue> Value = FJsonSchemaSet::ParseValue(Text, Error);
    if (!Value.IsValid())
    {
        std::fprintf(stderr, "%s: %s\n", Path.c_str(), TCHAR_TO_UTF8(*Error));
    }
    return Value;
}

void RegisterCase(const FJsonObject& Case, const std::string& SchemaDir, const std::string& DataDir)
{
    const std::string Name = TCHAR_TO_UTF8(*Case.GetStringField(TEXT("name")));
    const TSharedPtr<FJsonValue> Schema =
        Load(SchemaDir + "/" + TCHAR_TO_UTF8(*Case.GetStringField(TEXT("schema"))));
    const TSharedPtr<FJsonValue> Corpus =
        Load(DataDir + "/" + TCHAR_TO_UTF8(*Case.GetStringField(TEXT("corpus"))));
    if (!Schema.IsValid() || !Corpus.IsValid())
    {
        return;
    }
    const FString Field = Case.GetStringField(TEXT("records"));
    const TSharedPtr<FJsonValue> Records =
        Field.IsEmpty() ? Corpus : Corpus->AsObject()->Values.FindRef(Field);
    auto Set = std::make_shared<FJsonSchemaSet>();
    FString Error;
    if (!Records.IsValid() || !Set->Compile(Schema, EJsonSchemaDraft::E_Draft2020_12, Error))
    {
        std::fprintf(stderr, "%s: %s\n", Name.c_str(), TCHAR_TO_UTF8(*Error));
        return;
    }
    benchmark::RegisterBenchmark(
        ("Validate/Tessel/" + Name).c_str(),
        [Set, Records, Corpus](benchmark::State& State)
        {
            const TArray<TSharedPtr<FJsonValue>>& Items = Records->AsArray();
            for (auto _ : State)
            {
                int32 Valid = 0;
                for (const TSharedPtr<FJsonValue>& Item : Items)
                {
                    Valid += Set->Validate(Item, false, nullptr) ? 1 : 0;
                }
                if (Valid != Items.Num())
                {
                    State.SkipWithError("a record the schema was written for is invalid");
                    return;
                }
                benchmark::DoNotOptimize(Valid);
            }
            State.SetItemsProcessed(State.iterations() * Items.Num());
        });
}
} // namespace

int main(int ArgC, char** ArgV)
{
    const char* Shared = std::getenv("TESSEL_SHARED_DIR");
    const std::string DataDir = std::string(Shared ? Shared : TESSEL_SHARED_DIR) + "/bench/data";
    const std::string SchemaDir = TESSEL_SCHEMA_DIR;
    const TSharedPtr<FJsonValue> Cases = Load(SchemaDir + "/cases.json");
    if (!Cases.IsValid())
    {
        return 1;
    }
    for (const TSharedPtr<FJsonValue>& Case : Cases->AsArray())
    {
        RegisterCase(*Case->AsObject(), SchemaDir, DataDir);
    }
    benchmark::Initialize(&ArgC, ArgV);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
