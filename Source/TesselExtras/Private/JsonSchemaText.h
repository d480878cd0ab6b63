// Text helpers of the schema validator: URI references, decimal forms of numbers, and the ECMA
// regular expressions and formats that schemas use.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "CoreTypes.h"

#include <vector>

namespace TesselJsonSchemaText
{
/// Ref resolved against the absolute Base (RFC 3986, section 5).
FString ResolveUri(const FString& Base, const FString& Ref);

/// Whether Uri has a scheme.
bool IsAbsoluteUri(const FString& Uri);

/// Uri without its fragment; OutFragment gets the text after '#' (percent-decoded), and
/// bOutHasFragment whether there was a '#'.
FString SplitFragment(const FString& Uri, FString& OutFragment);

/// Decodes %XX escapes (as UTF-8); false for a malformed escape.
bool PercentDecode(const FString& Text, FString& OutText);

/// The shortest text that reads back as Number ("0.1", "1e+21", "-2").
FString FormatNumber(double Number);

/// Whether Value is a whole multiple of Divisor (> 0), the two taken as the decimal numbers their
/// shortest texts spell, so 0.0075 is a multiple of 0.0001 and 1e308 one of 0.5.
bool IsMultipleOf(double Value, double Divisor);

/// Appends the code points of Text to Out (a UTF-16 pair as one).
void AppendCodePoints(const FString& Text, std::vector<uint32>& Out);

/// The number of characters (code points) of Text.
int32 CountCodePoints(const FString& Text);

/// Escapes Token for a JSON Pointer: ~ as ~0, / as ~1.
FString EscapePointerToken(const FString& Token);

/// Whether A and B hold the same characters (FString's == ignores case).
bool SameText(const FString& A, const FString& B);

/// The ICU pattern that matches what the ECMAScript pattern Ecma matches (with the "u" flag);
/// false when Ecma is not a valid ECMAScript pattern.
bool TranslateEcmaPattern(const FString& Ecma, FString& OutIcu);

/// The character an ECMAScript escape of one letter stands for: \t \n \v \f \r, or a syntax
/// character escaped (with '-' too inside a class); false for any other letter.
bool SingleCharacterEscape(uint32 Letter, bool bInClass, uint32& OutChar);

/// The identifier of a format name that can be asserted, or -1.
int32 FindFormat(const FString& Name);

/// Whether Value is valid for the format FindFormat gave.
bool CheckFormat(int32 Format, const FString& Value);

/// Whether the labels of a host name are valid: ASCII letters, digits and hyphens, A-labels
/// ("xn--" and Punycode) of valid IDNA labels, and, when bInternational, such labels written out.
bool CheckIdnLabels(const TArray<FString>& Labels, bool bInternational);

/// The text of a built-in meta-schema (drafts 2020-12 and 7) by URI without fragment, or null.
const TCHAR* FindBuiltInDocument(const FString& Uri);
} // namespace TesselJsonSchemaText
