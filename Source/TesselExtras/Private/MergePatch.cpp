// Merge patches build a new document from both inputs, copying only the parts of the target that
// the result keeps: a part the patch replaces is never walked.

#include "MergePatch.h"

#include "Dom/JsonObject.h"
#include "ExtrasJsonValues.h"

namespace
{
bool IsNull(const TSharedPtr<FJsonValue>& Json)
{
    return Json.IsValid() && Json->Type == EJson::Null;
}

/// Target overlaid with Patch, Patch being at Level: a new value sharing no object or array with
/// either, or null (logged) where it would nest deeper than the limit.
TSharedPtr<FJsonValue> Overlay(const TSharedPtr<FJsonValue>& Target,
                               const TSharedPtr<FJsonValue>& Patch, int32 Level)
{
    if (!TesselExtrasJson::IsObject(Patch))
    {
        return TesselExtrasJson::DeepCopy(Patch, Level);
    }
    if (Level > TesselExtrasJson::MaxDepth)
    {
        TesselExtrasJson::LogTooDeep();
        return nullptr;
    }
    const FJsonObject& Changes = *Patch->AsObject();
    const FJsonObject* Kept =
        TesselExtrasJson::IsObject(Target) ? Target->AsObject().Get() : nullptr;
    const TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
    if (Kept)
    {
        // The target's members in their order; a member the patch names holds its place until
        // the patch's own pass below.
        for (const auto& Field : Kept->Values)
        {
            TSharedPtr<FJsonValue> Copy;
            if (!Changes.Values.Find(Field.Key))
            {
                Copy = TesselExtrasJson::DeepCopy(Field.Value, Level + 1);
                if (!Copy.IsValid() && Field.Value.IsValid())
                {
                    return nullptr;
                }
            }
            Result->SetField(Field.Key, Copy);
        }
    }
    // Members match regardless of letter case, as the engine's objects match names; one set again
    // keeps its place and takes the patch's spelling.
    for (const auto& Field : Changes.Values)
    {
        if (IsNull(Field.Value))
        {
            Result->RemoveField(Field.Key);
            continue;
        }
        const TSharedPtr<FJsonValue>* Existing = Kept ? Kept->Values.Find(Field.Key) : nullptr;
        const TSharedPtr<FJsonValue> Merged =
            Overlay(Existing ? *Existing : nullptr, Field.Value, Level + 1);
        if (!Merged.IsValid() && Field.Value.IsValid())
        {
            return nullptr;
        }
        Result->SetField(Field.Key, Merged);
    }
    return MakeShared<FJsonValueObject>(Result);
}
} // namespace

namespace TesselExtrasPatch
{
TSharedPtr<FJsonValue> Merge(const TSharedPtr<FJsonValue>& Target,
                             const TSharedPtr<FJsonValue>& Patch)
{
    return Overlay(Target, Patch, 1);
}
} // namespace TesselExtrasPatch
