// JSON Schema validation for game code: a set of schema documents (the one validated against and
// the ones it refers to), compiled once and then used for any number of documents. Unlike a
// general validator it never fetches anything: a document that a reference names must have been
// added, or be handed over by the loader, or be one of the built-in meta-schemas.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "Dom/JsonValue.h"
#include "Templates/SharedPointer.h"
#include "TesselExtrasBPLibrary.h"

/// Hands over the text of a document that a reference names and that was not added.
class TESSELEXTRAS_API IJsonSchemaLoader
{
public:
    virtual ~IJsonSchemaLoader() = default;
    /// False when Uri (absolute, without a fragment) is not known to the loader.
    virtual bool Load(const FString& Uri, FString& OutText) = 0;
};

class FJsonSchemaSetImplementation;

/// Schema documents by URI and the schema compiled from them. Not thread-safe; a copy of the
/// TSharedPtr that holds it shares it.
class TESSELEXTRAS_API FJsonSchemaSet
{
public:
    FJsonSchemaSet();
    ~FJsonSchemaSet();
    FJsonSchemaSet(const FJsonSchemaSet&) = delete;
    FJsonSchemaSet& operator=(const FJsonSchemaSet&) = delete;

    /// Asked for documents that were not added; the loader must outlive the compilation.
    void SetLoader(IJsonSchemaLoader* Loader);

    /// Adds a document that references may name by Uri (and by the ids inside it). False, with
    /// the reason, when Uri is not absolute.
    bool AddDocument(const FString& Uri, const TSharedPtr<FJsonValue>& Document, FString& OutError);

    /// Compiles Schema, resolving every reference it makes. The draft comes from its $schema, else
    /// DefaultDraft. False, with the reason, for an invalid schema.
    bool Compile(const TSharedPtr<FJsonValue>& Schema, EJsonSchemaDraft DefaultDraft,
                 FString& OutError);

    /// Whether the last Compile succeeded.
    bool IsCompiled() const;

    /// Validates Instance against the compiled schema. Each failure goes to OutErrors when it is
    /// given; without it the first failure ends the work. False also when nothing is compiled.
    bool Validate(const TSharedPtr<FJsonValue>& Instance, bool bAssertFormats,
                  TArray<FSJsonSchemaError>* OutErrors) const;

    /// One JSON value of any kind read from Text, as the engine's reader reads documents. Null,
    /// with the reader's message, when Text is not one JSON value.
    static TSharedPtr<FJsonValue> ParseValue(const FString& Text, FString& OutError);

private:
    FJsonSchemaSetImplementation* Implementation;
};
