// The plug-in's whole Blueprint surface: the JSON value that graphs pass around, the struct-cache
// pair, the two enums and the library of static functions. Doc comments on reflected declarations
// become their tooltips, so only the functions that have a tooltip carry one.
#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Templates/SharedPointer.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UnrealType.h"

#include "TesselBPLibrary.generated.h"

UENUM(BlueprintType)
enum class EJSONDirectoryType : uint8
{
    E_gd UMETA(DisplayName = "Game directory"),
    E_ad UMETA(DisplayName = "Absolute directory")
};

UENUM(BlueprintType)
enum class EJsonDataType : uint8
{
    E_String UMETA(DisplayName = "String"),
    E_Number UMETA(DisplayName = "Number"),
    E_Bool UMETA(DisplayName = "Bool"),
    E_Object UMETA(DisplayName = "Object")
};

USTRUCT(BlueprintType)
struct TESSEL_API FSJsonObject
{
    GENERATED_BODY()

    /// One JSON value as graphs hold it: an engine object, or an array as engine values and as
    /// typed arrays, plus the padding cut off parsed text. Copies share JsonObject and the
    /// JsonArray elements (a change through one copy is seen through all); everything else is
    /// owned by value. A moved-from value is the empty value.
    TSharedPtr<FJsonObject> JsonObject;
    TArray<TSharedPtr<FJsonValue>> JsonArray;
    TArray<FSJsonObject> ObjectArray;
    TArray<bool> BoolArray;
    TArray<float> NumberArray;
    TArray<FString> StringArray;
    FString PaddingPrefix;
    FString PaddingSuffix;
};

// Eight pointer-and-size handles of 16 bytes each on a 64-bit target.
static_assert(sizeof(void*) != 8 || (sizeof(FSJsonObject) == 128 && alignof(FSJsonObject) == 8),
              "FSJsonObject is registered as 128 bytes with alignment 8");

USTRUCT(BlueprintType)
struct TESSEL_API FSFillStructWithJsonContainer
{
    GENERATED_BODY()

    /// A struct variable captured from a wildcard pin. Neither pointer is owned: StructMemory is
    /// the caller's variable itself and is valid only while that variable lives where it was.
    FProperty* Property = nullptr;
    void* StructMemory = nullptr;
};

static_assert(sizeof(void*) != 8 || (sizeof(FSFillStructWithJsonContainer) == 16 &&
                                     alignof(FSFillStructWithJsonContainer) == 8),
              "FSFillStructWithJsonContainer is registered as 16 bytes with alignment 8");

UCLASS()
class TESSEL_API UTesselBPLibrary : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static TMap<FString, FString> MakeMapString(FString Key, FString Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static TMap<FString, float> MakeMapNumber(FString Key, float Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static TMap<FString, bool> MakeMapBool(FString Key, bool Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static TMap<FString, FSJsonObject> MakeMapObject(FString Key, FSJsonObject Value);

    /** add elements to tmap */
    UFUNCTION(BlueprintPure, Category = "JSON|Add")
    static TMap<FString, FString> AddMapString(TMap<FString, FString> map, FString Key,
                                               FString Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Add")
    static TMap<FString, float> AddMapNumber(TMap<FString, float> map, FString Key, float Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Add")
    static TMap<FString, bool> AddMapBool(TMap<FString, bool> map, FString Key, bool Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Add")
    static TMap<FString, FSJsonObject> AddMapObject(TMap<FString, FSJsonObject> map, FString Key,
                                                    FSJsonObject Value);

    /** change values in tmap */
    UFUNCTION(BlueprintPure, Category = "JSON|Change")
    static TMap<FString, FString> ChangeMapString(TMap<FString, FString> map, FString Key,
                                                  FString Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Change")
    static TMap<FString, float> ChangeMapNumber(TMap<FString, float> map, FString Key, float Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Change")
    static TMap<FString, bool> ChangeMapBool(TMap<FString, bool> map, FString Key, bool Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Change")
    static TMap<FString, FSJsonObject> ChangeMapObject(TMap<FString, FSJsonObject> map, FString Key,
                                                       FSJsonObject Value);

    /** create variables */
    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static FString MakeString(FString Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static float MakeNumber(float Value);

    UFUNCTION(BlueprintPure, Category = "JSON|Make")
    static bool MakeBool(bool Value);

    // clang-format off
    /** json stuff */
    UFUNCTION(BlueprintCallable, Category = "JSON",
              meta = (AutoCreateRefTerm = "ObjectMap,BoolMap,NumberMap,StringMap,ObjectArray,BoolArray,NumberArray,StringArray"))
    static FSJsonObject MakeJson_Object(TMap<FString, FSJsonObject> ObjectMap,
                                        TMap<FString, bool> BoolMap, TMap<FString, float> NumberMap,
                                        TMap<FString, FString> StringMap,
                                        TArray<FSJsonObject> ObjectArray, TArray<bool> BoolArray,
                                        TArray<float> NumberArray, TArray<FString> StringArray);
    // clang-format on

    /**
     * Create a JSON String from a JSON Object.
     * @param mainObject JSON Object
     * @param removeLineBreaks removes \r, \n and \t
     * @param addPadding If there is truncated JSON padding in the JSON object, it is appended again.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FString JsonObjectToString(bool& successful, FSJsonObject mainObject,
                                      bool removeLineBreaks = true, bool addPadding = false);

    /**
     * Create a JSON Object from a JSON String.
     * @param JSON JSON String
     * @param removeAndSavePadding If it is JSON with padding, everything before { and after } is truncated and stored in the JSON object that is returned.
     */
    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FSJsonObject JsonStringToObject(FString JSON, bool removeAndSavePadding,
                                           bool& successful);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static void BreakJson_Object(const FSJsonObject JSONObject,
                                 TMap<FString, FSJsonObject>& ObjectMap,
                                 TMap<FString, bool>& BoolMap, TMap<FString, float>& NumberMap,
                                 TMap<FString, FString>& StringMap,
                                 TArray<FSJsonObject>& ObjectArray, TArray<bool>& BoolArray,
                                 TArray<float>& NumberArray, TArray<FString>& StringArray);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static void BreakMixedJSONArray(const int32 index, const FSJsonObject JSONObject,
                                    int32& lastIndex, EJsonDataType& type, FSJsonObject& Object,
                                    bool& Bool, float& Number, FString& String);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FSJsonObject MakeMixedJSONArray(const FSJsonObject oldJSONMixedArray,
                                           EJsonDataType ChooseOneType, FSJsonObject Object,
                                           bool Bool, float Number, FString String);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FSJsonObject VectorToJsonObject(FVector vector);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FVector JsonObjectToVector(FSJsonObject JSONObject);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FSJsonObject RotatorToJsonObject(FRotator rotator);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FRotator JsonObjectToRotator(FSJsonObject JSONObject);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FSJsonObject TransformToJsonObject(FTransform transform);

    UFUNCTION(BlueprintCallable, Category = "JSON")
    static FTransform JsonObjectToTransform(FSJsonObject JSONObject);

    /**
     * Caches the struct in order to fill it with JSON data in the next step. Must always be called before "Fill Struct With Json".
     * @param Struct The struct to be filled with the json data.
     */
    UFUNCTION(BlueprintCallable, CustomThunk, Category = "JSON",
              meta = (CustomStructureParam = "Struct"))
    static FString PrepareStructToFillItWithJson(UStruct* Struct);
    DECLARE_FUNCTION(execPrepareStructToFillItWithJson);

    /**
     * Reads a struct and returns a JsonObject that can be processed further
     * @param Struct
     */
    UFUNCTION(BlueprintCallable, CustomThunk, Category = "JSON",
              meta = (CustomStructureParam = "Struct"))
    static FSJsonObject StructToJsonObject(UStruct* Struct);
    DECLARE_FUNCTION(execStructToJsonObject);

    /**
     * Fills a struct with json data.
     * @param structID The StructID from "PrepareStructToFillItWithJson" is used to read the Struct from the cache. After the ID has been read from the cache, the struct is deleted from the cache.
     * @param json The Json Object with the appropriate data for the Struct
     */
    UFUNCTION(BlueprintCallable, Category = "JSON")
    static void FillStructWithJson(FString structID, FSJsonObject json);

    /** File helper */
    UFUNCTION(BlueprintCallable, Category = "JSON|File")
    static void fileToBase64String(EJSONDirectoryType directoryType, FString filePath,
                                   FString& base64String, FString& fileName);

    UFUNCTION(BlueprintCallable, Category = "JSON|File")
    static bool base64StringToFile(EJSONDirectoryType directoryType, FString base64String,
                                   FString filePath);

    UFUNCTION(BlueprintCallable, Category = "JSON|File")
    static void readStringFromFile(EJSONDirectoryType directoryType, FString filePath,
                                   FString& JSON_String);

    UFUNCTION(BlueprintCallable, Category = "JSON|File")
    static void readBytesFromFile(EJSONDirectoryType directoryType, FString filePath,
                                  TArray<uint8>& bytes);

    UFUNCTION(BlueprintCallable, Category = "JSON|File")
    static bool writeStringToFile(EJSONDirectoryType directoryType, FString JSON_String,
                                  FString filePath);

    UFUNCTION(BlueprintCallable, Category = "JSON|File")
    static bool writeBytesToFile(EJSONDirectoryType directoryType, TArray<uint8> bytes,
                                 FString filePath);

    UFUNCTION()
    static UTesselBPLibrary* getTesselBPLibrary();

    // Constructing through the initializer makes this object the library singleton; the
    // hot-reload helper constructor builds it the same way but leaves the singleton alone.
    UTesselBPLibrary(const FObjectInitializer& ObjectInitializer);
    UTesselBPLibrary(FVTableHelper& Helper);
    ~UTesselBPLibrary();

    /// Caches a captured struct variable under key, replacing an entry with an equal key.
    void storeStruct(FString key, FSFillStructWithJsonContainer value);
    /// The entry under key (case-insensitive) or null. The pointer is into the cache and valid
    /// only until the cache next changes.
    FSFillStructWithJsonContainer* getStruct(FString key);
    void removeStruct(FString key);

    /// What MakeJson_Object builds: an object from the four maps and an array from the four
    /// arrays, both in one value.
    static FSJsonObject
    generateFSJsonObjectWithParameter(TMap<FString, FSJsonObject> ObjectMap,
                                      TMap<FString, bool> BoolMap, TMap<FString, float> NumberMap,
                                      TMap<FString, FString> StringMap,
                                      TArray<FSJsonObject> ObjectArray, TArray<bool> BoolArray,
                                      TArray<float> NumberArray, TArray<FString> StringArray);
    /// The same build from the typed arrays of Value alone; its object, engine array and padding
    /// are not read.
    static FSJsonObject generateFSJsonObject(FSJsonObject Value);
    /// Holder with each element appended to the typed array of its kind; nested arrays become
    /// nested holders in ObjectArray, nulls are dropped.
    static FSJsonObject generateFSJsonObjectAndArray(FSJsonObject Holder,
                                                     TArray<TSharedPtr<FJsonValue>> Elements);

    /// The JSON form of the struct that property describes and memory holds; a property that is
    /// not a struct property gives an object without fields.
    static FSJsonObject parseStructToFSJsonObject(FProperty* property, void* memory);
    /// Converts the one value at value: as a field of json.JsonObject (which must be set), or
    /// appended to json.JsonArray when isArrayElement is true.
    static void parseStructPropertyFSJsonObject(FProperty* property, void* value,
                                                FSJsonObject& json, bool isArrayElement);
    /// Fills the one value at value from jsonValue when it is set, else from the field of
    /// jsonObject named after the property, else leaves it unchanged.
    static void fillStructToFSJsonObject(FProperty* property, void* value,
                                         TSharedPtr<FJsonObject> jsonObject,
                                         TSharedPtr<FJsonValue> jsonValue);

    /// Captured struct variables by identifier; the cache owns none of the memory they point to.
    TMap<FString, FSFillStructWithJsonContainer> StructCache;

    /// The most recently constructed library object; null before the first construction.
    static UTesselBPLibrary* TesselBPLibrary;
};
