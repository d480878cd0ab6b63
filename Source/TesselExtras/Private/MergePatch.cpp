// Merge patches build a new document: the target is copied once, then the patch merges into the
// copy.

#include "MergePatch.h"

#include "Dom/JsonObject.h"
#include "ExtrasJsonValues.h"

namespace
{
/// Merges Patch, at Level, into Owned, a value no one else holds, and returns the merged value;
/// null (logged) when the walk would go deeper than the limit.
TSharedPtr<FJsonValue> MergeInto(const TSharedPtr<FJsonValue>& Owned,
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
    const TSharedPtr<FJsonValue> Result =
        TesselExtrasJson::IsObject(Owned) ? Owned
                                          : MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
    const TSharedPtr<FJsonObject>& Object = Result->AsObject();
    for (const auto& Field : Patch->AsObject()->Values)
    {
        if (Field.Value.IsValid() && Field.Value->Type == EJson::Null)
        {
            Object->RemoveField(Field.Key);
            continue;
        }
        const TSharedPtr<FJsonValue>* Existing = Object->Values.Find(Field.Key);
        const TSharedPtr<FJsonValue> Merged =
            MergeInto(Existing ? *Existing : nullptr, Field.Value, Level + 1);
        if (!Merged.IsValid() && Field.Value.IsValid())
        {
            return nullptr;
        }
        Object->SetField(Field.Key, Merged);
    }
    return Result;
}
} // namespace

namespace TesselExtrasPatch
{
TSharedPtr<FJsonValue> Merge(const TSharedPtr<FJsonValue>& Target,
                             const TSharedPtr<FJsonValue>& Patch)
{
    const TSharedPtr<FJsonValue> Copy = TesselExtrasJson::DeepCopy(Target);
    if (!Copy.IsValid() && Target.IsValid())
    {
        return nullptr;
    }
    return MergeInto(Copy, Patch, 1);
}
} // namespace TesselExtrasPatch
