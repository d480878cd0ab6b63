// Merge patches build a new document: the target is copied once, then the patch merges into the
// copy.

#include "MergePatch.h"

#include "Dom/JsonObject.h"
#include "ExtrasJsonValues.h"

namespace
{
/// Merges Patch into Owned, a value no one else holds, and returns the merged value.
TSharedPtr<FJsonValue> MergeInto(const TSharedPtr<FJsonValue>& Owned,
                                 const TSharedPtr<FJsonValue>& Patch)
{
    if (!TesselExtrasJson::IsObject(Patch))
    {
        return TesselExtrasJson::DeepCopy(Patch);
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
        Object->SetField(Field.Key, MergeInto(Existing ? *Existing : nullptr, Field.Value));
    }
    return Result;
}
} // namespace

namespace TesselExtrasPatch
{
TSharedPtr<FJsonValue> Merge(const TSharedPtr<FJsonValue>& Target,
                             const TSharedPtr<FJsonValue>& Patch)
{
    return MergeInto(TesselExtrasJson::DeepCopy(Target), Patch);
}
} // namespace TesselExtrasPatch
