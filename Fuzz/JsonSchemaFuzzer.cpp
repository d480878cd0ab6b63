// Fuzz target: schema compiling and validation. The input's first line is a schema, the rest a
// document (the schema itself when there is no rest). Rules: nothing crashes or hangs; a schema
// compiles or gives a reason; validation with errors and without agrees, and reports an error
// exactly when it fails; with formats asserted, a valid document was valid without them too.
#include "FuzzSupport.h"
#include "TesselJsonSchema.h"

namespace
{
std::string Check(const FString& SchemaText, const FString& DocumentText)
{
    FString Error;
    const TSharedPtr<FJsonValue> Schema = FJsonSchemaSet::ParseValue(SchemaText, Error);
    const TSharedPtr<FJsonValue> Document = FJsonSchemaSet::ParseValue(DocumentText, Error);
    if (!Schema.IsValid() || !Document.IsValid())
    {
        return std::string();
    }
    FJsonSchemaSet Set;
    if (!Set.Compile(Schema, EJsonSchemaDraft::E_Draft2020_12, Error))
    {
        return Error.IsEmpty() ? "an invalid schema gave no reason" : std::string();
    }
    TArray<FSJsonSchemaError> Errors;
    const bool bValid = Set.Validate(Document, false, &Errors);
    if (bValid != Set.Validate(Document, false, nullptr))
    {
        return "validation with and without errors disagrees";
    }
    if (bValid != (Errors.Num() == 0))
    {
        return "errors were reported for a valid document, or none for an invalid one";
    }
    if (Set.Validate(Document, true, nullptr) && !bValid)
    {
        return "asserting formats made an invalid document valid";
    }
    return std::string();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size)
{
    TesselFuzz::KeepLogOffStderr();
    const FString Text = TesselFuzz::TextOf(Data, Size);
    int32 LineEnd = INDEX_NONE;
    if (Text.FindChar(TEXT('\n'), LineEnd))
    {
        TesselFuzz::Require(Check(Text.Left(LineEnd), Text.RightChop(LineEnd + 1)));
    }
    else
    {
        TesselFuzz::Require(Check(Text, Text));
    }
    return 0;
}
