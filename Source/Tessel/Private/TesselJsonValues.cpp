// Conversions between the value struct and engine JSON values that several subsystems share.

#include "TesselJsonValues.h"

#include <limits>

namespace TesselJsonValues
{
float NarrowToFloat(double Value)
{
    // Halfway between the largest float and the next power of two: from here on, rounding to
    // nearest gives infinity.
    constexpr double OverflowThreshold = 0x1.ffffffp+127;
    if (Value >= OverflowThreshold)
    {
        return std::numeric_limits<float>::infinity();
    }
    if (Value <= -OverflowThreshold)
    {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(Value);
}

FSJsonObject MakeObjectEntry(TSharedPtr<FJsonObject> Object)
{
    FSJsonObject Entry;
    Entry.JsonObject = MoveTemp(Object);
    return Entry;
}

bool AppendTypedElement(FSJsonObject& Holder, const TSharedPtr<FJsonValue>& Element)
{
    if (!Element.IsValid())
    {
        return false;
    }
    switch (Element->Type)
    {
        case EJson::Object:
            Holder.ObjectArray.Add(MakeObjectEntry(Element->AsObject()));
            return true;
        case EJson::String:
            Holder.StringArray.Add(Element->AsString());
            return true;
        case EJson::Boolean:
            Holder.BoolArray.Add(Element->AsBool());
            return true;
        case EJson::Number:
            Holder.NumberArray.Add(NarrowToFloat(Element->AsNumber()));
            return true;
        default:
            return false;
    }
}
} // namespace TesselJsonValues
