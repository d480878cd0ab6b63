// The extras' Blueprint surface: a struct fill that reports what it did, reading and writing one
// value by JSON Pointer, canonical text and deep equality, and merge patches. Everything works on
// the plug-in's own JSON value, so graphs mix these nodes freely with the plug-in's.
#pragma once

#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "TesselBPLibrary.h"
#include "UObject/ObjectMacros.h"

#include "TesselExtrasBPLibrary.generated.h"

UENUM(BlueprintType)
enum class EJsonFillPolicy : uint8
{
    E_Lenient UMETA(DisplayName = "Lenient"),
    E_Strict UMETA(DisplayName = "Strict")
};

UENUM(BlueprintType)
enum class EJsonFieldAction : uint8
{
    E_FilledExactly UMETA(DisplayName = "Filled exactly"),
    E_DefaultedMissing UMETA(DisplayName = "Defaulted missing"),
    E_IgnoredUnknownField UMETA(DisplayName = "Ignored unknown field"),
    E_SkippedWrongKind UMETA(DisplayName = "Skipped wrong kind"),
    E_Saturated UMETA(DisplayName = "Saturated"),
    E_Narrowed UMETA(DisplayName = "Narrowed"),
    E_Truncated UMETA(DisplayName = "Truncated")
};

/// The first four keep the values of EJsonDataType.
UENUM(BlueprintType)
enum class EJsonValueKind : uint8
{
    E_String UMETA(DisplayName = "String"),
    E_Number UMETA(DisplayName = "Number"),
    E_Bool UMETA(DisplayName = "Bool"),
    E_Object UMETA(DisplayName = "Object"),
    E_Null UMETA(DisplayName = "Null"),
    E_Array UMETA(DisplayName = "Array")
};

USTRUCT(BlueprintType)
struct TESSELEXTRAS_API FSJsonFieldReport
{
    GENERATED_BODY()

    /** Where in the document, as a JSON Pointer (empty for the root). */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Struct")
    FString Path;
    /** The member path in the struct, such as Items[2].Name; empty for an unknown field. */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Struct")
    FString Member;
    /** The member's kind; empty for an unknown field. */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Struct")
    FString Expected;
    /** The JSON kind found; empty for a missing field. */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Struct")
    FString Found;
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Struct")
    EJsonFieldAction Action = EJsonFieldAction::E_FilledExactly;
};

UENUM(BlueprintType)
enum class EJsonSchemaDraft : uint8
{
    E_Draft2020_12 UMETA(DisplayName = "2020-12"),
    E_Draft7 UMETA(DisplayName = "Draft 7")
};

/// One way a document departs from a schema. The locations are JSON Pointers (empty for the root).
USTRUCT(BlueprintType)
struct TESSELEXTRAS_API FSJsonSchemaError
{
    GENERATED_BODY()

    /** Where in the document, as a JSON Pointer (empty for the root). */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Schema")
    FString InstanceLocation;
    /** The keyword that failed, as the path taken through the schema, references included. */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Schema")
    FString KeywordLocation;
    /** The same keyword as its schema's URI and a JSON Pointer fragment. */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Schema")
    FString AbsoluteKeywordLocation;
    /** The location and what is wrong, such as "/items/3/price: -2 is less than the minimum of 0". */
    UPROPERTY(BlueprintReadOnly, Category = "JSON|Extras|Schema")
    FString Message;
};

class FJsonSchemaSet;

/// A compiled schema with the documents it may refer to. Copies share them.
USTRUCT(BlueprintType)
struct TESSELEXTRAS_API FSJsonSchema
{
    GENERATED_BODY()

    TSharedPtr<FJsonSchemaSet> Set;
};

UCLASS()
class TESSELEXTRAS_API UTesselExtrasBPLibrary : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    /**
     * Fills the struct prepared with "Prepare Struct To Fill It With Json" and reports every field.
     * @param structID The StructID from "PrepareStructToFillItWithJson"; the cache entry is consumed.
     * @param Policy Lenient fills what "Fill Struct With Json" fills; Strict writes nothing unless the document matches the struct completely.
     * @param bReportFilled Also list the values that were filled exactly.
     * @return True when nothing was departed from.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Struct")
    static bool FillStructWithJsonChecked(FString structID, FSJsonObject json,
                                          EJsonFillPolicy Policy, bool bReportFilled,
                                          TArray<FSJsonFieldReport>& Report);

    /**
     * Finds one value by JSON Pointer, such as /items/2/name.
     * @param Pointer Empty for the whole document; ~0 stands for ~ and ~1 for /.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool FindJsonValue(FSJsonObject JSONObject, FString Pointer, EJsonValueKind& Kind,
                              FString& String, float& Number, bool& Bool, FSJsonObject& Object,
                              FSJsonObject& Array);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static FString GetJsonString(FSJsonObject JSONObject, FString Pointer, FString Default,
                                 bool& Found);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static float GetJsonNumber(FSJsonObject JSONObject, FString Pointer, float Default,
                               bool& Found);

    /** Found only for a whole number within the range of a 32-bit integer. */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static int32 GetJsonInteger(FSJsonObject JSONObject, FString Pointer, int32 Default,
                                bool& Found);

    /** Found only for a whole number within +-2^53, where every integer is exact. */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static int64 GetJsonInteger64(FSJsonObject JSONObject, FString Pointer, int64 Default,
                                  bool& Found);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool GetJsonBool(FSJsonObject JSONObject, FString Pointer, bool Default, bool& Found);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static FSJsonObject GetJsonObject(FSJsonObject JSONObject, FString Pointer,
                                      FSJsonObject Default, bool& Found);

    /**
     * Sets one value by JSON Pointer in place: every copy of the value sees the change.
     * @param Pointer A final - appends to an array.
     * @param Value An object, or an array held as "Json String To Object" holds one.
     * @param bCreatePath Create the missing objects on the way.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool SetJsonValue(FSJsonObject JSONObject, FString Pointer, FSJsonObject Value,
                             bool bCreatePath);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool SetJsonString(FSJsonObject JSONObject, FString Pointer, FString Value,
                              bool bCreatePath);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool SetJsonNumber(FSJsonObject JSONObject, FString Pointer, float Value,
                              bool bCreatePath);

    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool SetJsonBool(FSJsonObject JSONObject, FString Pointer, bool Value, bool bCreatePath);

    /** Removes one value by JSON Pointer in place: every copy of the value sees the change. */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Pointer")
    static bool RemoveJsonValue(FSJsonObject JSONObject, FString Pointer);

    /**
     * The JSON Canonicalization Scheme text (RFC 8785): sorted keys, no white space, shortest numbers.
     * @param successful False for a value holding a number that is not finite.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Text")
    static FString JsonObjectToCanonicalString(FSJsonObject JSONObject, bool& successful);

    /** Deep equality: key order ignored, numbers compared as doubles. */
    UFUNCTION(BlueprintPure, Category = "JSON|Extras|Text")
    static bool JsonEquals(FSJsonObject A, FSJsonObject B);

    /** A new value: Target overlaid with Patch (RFC 7396). A null in Patch removes the field. */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Patch")
    static FSJsonObject MergeJsonPatch(FSJsonObject Target, FSJsonObject Patch);

    /**
     * Validates a value against a JSON Schema (draft 2020-12, or draft 7 when its $schema says so).
     * @param JSON The document: its object, or its array for an array root.
     * @param Schema The schema document, an object.
     * @param bAssertFormats Treat "format" as an assertion rather than an annotation.
     * @param Errors Every departure, or the one reason the schema is invalid.
     * @return True when the document is valid against a valid schema.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Schema")
    static bool ValidateJsonWithSchema(FSJsonObject JSON, FSJsonObject Schema, bool bAssertFormats,
                                       TArray<FSJsonSchemaError>& Errors);

    /**
     * Validates JSON text against schema text; either may be any JSON value (a number, a string,
     * true), so a schema may be true or false.
     * @param bAssertFormats Treat "format" as an assertion rather than an annotation.
     * @param Errors Every departure, or the one reason the schema or a text is invalid.
     * @return True when the document is valid against a valid schema.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Schema")
    static bool ValidateJsonTextWithSchema(FString JSONText, FString SchemaText,
                                           bool bAssertFormats, TArray<FSJsonSchemaError>& Errors);

    /**
     * Adds a document that schemas compiled with the handle may refer to by URI. Nothing is ever
     * fetched from the network. Add documents before compiling the schema that needs them.
     * @param Schema The handle to add to; an empty one starts a new set of documents.
     * @param URI The document's absolute URI, such as https://example.com/item.json.
     * @param DocumentText The document's JSON text.
     * @param successful False when the URI is not absolute or the text is not JSON.
     * @return The handle, sharing its documents with Schema.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Schema")
    static FSJsonSchema AddJsonSchemaDocument(FSJsonSchema Schema, FString URI,
                                              FString DocumentText, bool& successful);

    /**
     * Compiles schema text once, to validate many documents with "Validate Json With Compiled
     * Schema". Copies of the handle share the compiled schema.
     * @param Schema The handle holding the documents the schema refers to; may be empty.
     * @param DefaultDraft The draft when the schema's $schema names none.
     * @param successful False for an invalid schema.
     * @param Errors Empty, or the one reason the schema is invalid.
     * @return The handle with the compiled schema.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Schema")
    static FSJsonSchema CompileJsonSchema(FSJsonSchema Schema, FString SchemaText,
                                          EJsonSchemaDraft DefaultDraft, bool& successful,
                                          TArray<FSJsonSchemaError>& Errors);

    /**
     * Validates a value against a compiled schema.
     * @param JSON The document: its object, or its array for an array root.
     * @param bAssertFormats Treat "format" as an assertion rather than an annotation.
     * @return True when the document is valid; false also for a schema that is not compiled.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Schema")
    static bool ValidateJsonWithCompiledSchema(FSJsonSchema Schema, FSJsonObject JSON,
                                               bool bAssertFormats,
                                               TArray<FSJsonSchemaError>& Errors);

    /**
     * Validates JSON text of any kind against a compiled schema.
     * @param bAssertFormats Treat "format" as an assertion rather than an annotation.
     * @return True when the document is valid; false also for a schema that is not compiled.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON|Extras|Schema")
    static bool ValidateJsonTextWithCompiledSchema(FSJsonSchema Schema, FString JSONText,
                                                   bool bAssertFormats,
                                                   TArray<FSJsonSchemaError>& Errors);
};
