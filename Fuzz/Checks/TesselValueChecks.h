// Rules of the plug-in's JSON value that hold for every input: text conversion with and without
// padding, and building and breaking objects. Like the JSON checks, each returns what the first
// broken rule was, or an empty text.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "TesselBPLibrary.h"
#include "TesselParts.h"

#include <string>

namespace TesselChecks
{
/// Where two values differ as values: the very same engine object and element values (shared,
/// not equal copies), typed arrays element by element, padding letter for letter.
std::string DescribeValueDifference(const FSJsonObject& Expected, const FSJsonObject& Actual);

/// JsonStringToObject on the text, with and without cutting padding: a failed parse gives the
/// empty value (but for the padding cut), a parsed array root keeps its typed arrays in step with
/// its elements. Each parsed value prints under every flag combination; the compact text is the
/// multi-line one without its line breaks and tabs, padding is put back only around an object,
/// and the printed text parses to a value that prints the same (an array whose numbers are all
/// finite; a number that is not finite prints as null and so is dropped the next time). An object
/// printed with its padding parses back with the same padding. The value breaks into parts that
/// agree with its fields, and those parts make and break as CheckMakeBreakAgreement says.
std::string CheckTextConversion(const FString& Text);

/// The text that TesselText::WriteJsonObject serializes for these arguments, put together from
/// its pieces; bWritten is what it returns. Every check of JsonObjectToString's text holds for it.
FString WriteThroughArchive(const FSJsonObject& Value, bool bRemoveLineBreaks, bool bAddPadding,
                            bool& bWritten);

/// The text without its carriage returns, line feeds and tabs, removed as three replace-all
/// passes, one per character: the reference for the compact form that JsonObjectToString prints.
FString WithoutLayout(FString Text);

/// BreakJson_Object of MakeJson_Object of the parts, against the documented agreement: scalar
/// map entries come back (one field per key ignoring case, from the map written last, with that
/// map's spelling, where the key first stood), object values come back as the object they share,
/// values with engine elements and array holders come back as holders (a holder keeping only the
/// kind written last, its nested holders kept as nested holders), and the arrays come back as
/// they were. Numbers in engine elements of object-map values must be float values.
std::string CheckMakeBreakAgreement(const FTypedParts& Parts);
} // namespace TesselChecks
