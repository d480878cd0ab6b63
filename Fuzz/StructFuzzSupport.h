// What the struct-fill targets share: the reflected types registered once, and the input parsed
// to the plug-in's value the way a graph would parse it.
#pragma once

#include "FuzzSupport.h"
#include "TesselBPLibrary.h"
#include "UObject/UObjectGlobals.h"

namespace TesselFuzz
{
/// The value the input parses to (without an object when it is not an object's text); the first
/// call registers the test structs and keeps the log off standard error.
inline FSJsonObject ParseStructInput(const uint8* Data, size_t Size)
{
    static const bool bRegistered = []
    {
        KeepLogOffStderr();
        ProcessNewlyLoadedUObjects();
        return true;
    }();
    (void)bRegistered;
    bool bParsed = false;
    return UTesselBPLibrary::JsonStringToObject(TextOf(Data, Size), false, bParsed);
}
} // namespace TesselFuzz
