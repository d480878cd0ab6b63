// JSON Merge Patch (RFC 7396) over engine JSON values.
#pragma once

#include "Dom/JsonValue.h"

namespace TesselExtrasPatch
{
/// Target with Patch applied, sharing no object or array with either: a patch object merges into
/// the target member by member (a null member removes the target's), anything else replaces it.
/// Members are matched as the engine's objects match names, regardless of letter case. Only what
/// the result holds is walked: null (logged) when that would nest deeper than
/// TesselExtrasJson::MaxDepth.
TSharedPtr<FJsonValue> Merge(const TSharedPtr<FJsonValue>& Target,
                             const TSharedPtr<FJsonValue>& Patch);
} // namespace TesselExtrasPatch
