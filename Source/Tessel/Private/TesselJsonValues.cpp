// Conversions between the value struct and engine JSON values that several subsystems share.

#include "TesselJsonValues.h"

#include "TesselNumbers.h"

namespace TesselJsonValues
{
// Wraps engine objects as value structs and sorts single JSON elements by kind into a struct's
// typed arrays, using that wrapper for object elements. Objects are shared by pointer, while
// strings, booleans and numbers are stored as plain values.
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
            // JSON's double becomes a float here: 1e300 is stored as infinity.
            Holder.NumberArray.Add(TesselNumbers::NarrowToFloat(Element->AsNumber()));
            return true;
        default:
            return false;
    }
}
} // namespace TesselJsonValues
