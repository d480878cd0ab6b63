// Compiled under the plug-in's rules once per PROBE (see CMakeLists.txt). Probe 0 writes the
// engine's forms and must compile; every other probe puts back one thing the engine does not
// have, and must be refused.

#if PROBE == 10
#include "UObject/UnrealType.h"
#else
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "TesselBPLibrary.h"
#include "UObject/EnumProperty.h"
#include "UObject/TextProperty.h"
#endif

#if PROBE == 0
bool Probe(FString& Out, const TArray<int32>& Values)
{
    // The print policy is part of the writer's type, so the variable and the factory have to name
    // the same one; a writer with another policy would not convert.
    const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
        TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Out, 0);
    // Object is a TSharedPtr, hence the ToSharedRef() when it is serialized; probe 9 passes the
    // pointer itself.
    const TSharedPtr<FJsonObject> Object = MakeShared<FJsonObject>();
    TSharedPtr<FJsonObject> Read;
    const uint64 Flags =
        FTextProperty::StaticClassCastFlagsPrivate() | FEnumProperty::StaticClassCastFlagsPrivate();
    // The name is built from the character pointer *Out, where probe 6 hands over the FString.
    const FName Name(*Out);
    // Num() == 0 is the accepted test for an empty array; probe 2 tries IsEmpty().
    return FJsonSerializer::Serialize(Object.ToSharedRef(), Writer) &&
           FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Out), Read) &&
           Flags != 0 && !Name.IsNone() && Values.Num() == 0;
}
#elif PROBE == 1
float Probe(double Value)
{
    return FMath::NarrowToFloat(Value);
}
#elif PROBE == 2
bool Probe(const TArray<int32>& Values)
{
    return Values.IsEmpty();
}
#elif PROBE == 3
int32 Probe()
{
    return JsonMaxNestingDepth;
}
#elif PROBE == 4
// Specializing a template needs its primary template to be declared, so this stops compiling where
// TCanBitwiseRelocate is unknown.
template <>
struct TCanBitwiseRelocate<FSJsonObject>
{
    static constexpr bool Value = true;
};
#elif PROBE == 5
int64 Probe(double Value)
{
    return PropertyPrivate::ConvertNumeric<int64>(Value);
}
#elif PROBE == 6
FName Probe(const FString& Text)
{
    return FName(Text);
}
#elif PROBE == 7
EClassCastFlags Probe()
{
    return FBoolProperty::StaticClassCastFlagsPrivate();
}
#elif PROBE == 8
bool Probe(FString& Out)
{
    return FJsonSerializer::Serialize(
        MakeShared<FJsonObject>(), TJsonStringWriter<TPrettyJsonPrintPolicy<TCHAR>>::Create(&Out));
}
#elif PROBE == 9
bool Probe(FString& Out, const TSharedPtr<FJsonObject>& Object)
{
    return FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Out));
}
#elif PROBE == 10
// This probe includes UnrealType.h alone, without the TextProperty.h that the other probes get, so
// the cast has to do without that header.
const FTextProperty* Probe(const FProperty* Property)
{
    return CastField<FTextProperty>(Property);
}
#elif PROBE == 11
void Probe()
{
    // A throw expression is refused when the build turns exceptions off.
    throw 1;
}
#elif PROBE == 12
UTesselBPLibrary* Probe(UObject* Object)
{
    // dynamic_cast on a polymorphic class needs run-time type information.
    return dynamic_cast<UTesselBPLibrary*>(Object);
}
#elif PROBE == 13
// Concepts are a C++20 feature, so an earlier language standard rejects this declaration.
template <typename T>
concept CAnything = true;
#elif PROBE == 14
int32 Probe(const TSharedRef<TJsonReader<TCHAR>>& Reader)
{
    return Reader->GetLineNumber();
}
#elif PROBE == 15
bool Probe(const TSharedRef<TJsonReader<TCHAR>>& Reader)
{
    // decltype avoids naming the error type, so GetErrorKind is the one name under test here.
    return Reader->GetErrorKind() == decltype(Reader->GetErrorKind())();
}
#elif PROBE == 16
void Probe(const TSharedRef<TJsonWriter<TCHAR>>& Writer)
{
    Writer->WriteStringValue(TEXT("a"), 1);
}
#elif PROBE == 17
TSharedRef<FJsonObject> Probe()
{
    return MakeSharedWithTail<FJsonObject>(8);
}
#endif
