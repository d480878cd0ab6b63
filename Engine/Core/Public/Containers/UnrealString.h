// FString: the engine's growable UTF-16 string over TArray<TCHAR> (16 bytes, characters plus a
// terminating zero when not empty). Unlike std::u16string, == and hashing ignore the case of A-Z
// (and only of A-Z), searches default to ignoring case as in the engine, and Printf checks its
// format against the argument types at compile time.
#pragma once

#include "Containers/Array.h"
#include "CoreTypes.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <array>
#include <type_traits>

class FString;

namespace ESearchCase
{
enum Type
{
    CaseSensitive = 0,
    IgnoreCase = 1,
};
}

namespace ESearchDir
{
enum Type
{
    FromStart,
    FromEnd,
};
}

// =================================================================================================
// Type-checked formatting
//
// A format follows C printf: %[flags][width][.precision][length]conversion with the flags "-+ #0",
// "*" for width or precision taken from an int argument, the lengths hh h l ll j z t, and the
// conversions d i u o x X c s f F e E g G and %%. Each argument must suit its conversion: integers
// (of at most the conversion's width: 32 bits unless a length says otherwise) for d i u o x X,
// an integer of at most 32 bits for c and "*", float or double for f F e E g G, and a
// zero-terminated const TCHAR* for s (an FString must be passed as *Str). A literal format is
// checked at compile time (in a C++17 module, when it is used); a format known only at run time is
// wrapped in FRuntimeFormat and checked when used, failing with check.

/// A format string that is not a literal; it is checked against the arguments when used.
struct FRuntimeFormat
{
    explicit FRuntimeFormat(const TCHAR* InFormat) : Format(InFormat) {}
    const TCHAR* Format;
};

namespace FormatPrivate
{
enum class EArgKind : uint8
{
    Unsupported,
    Integer,
    Float,
    String,
};

struct FArgType
{
    EArgKind Kind = EArgKind::Unsupported;
    uint8 Size = 0;
};

template <typename T, typename = void>
struct TArgTraits
{
    static constexpr bool bSupported = false;
    static constexpr FArgType Type{};
};

template <typename T>
struct TArgTraits<T, std::enable_if_t<std::is_integral<T>::value>>
{
    static constexpr bool bSupported = true;
    static constexpr FArgType Type{EArgKind::Integer, sizeof(T)};
};

template <typename T>
struct TArgTraits<T, std::enable_if_t<std::is_enum<T>::value>>
    : TArgTraits<std::underlying_type_t<T>>
{
};

template <typename T>
struct TArgTraits<T,
                  std::enable_if_t<std::is_same<T, float>::value || std::is_same<T, double>::value>>
{
    static constexpr bool bSupported = true;
    static constexpr FArgType Type{EArgKind::Float, sizeof(T)};
};

template <typename T>
struct TArgTraits<
    T, std::enable_if_t<std::is_same<T, const TCHAR*>::value || std::is_same<T, TCHAR*>::value>>
{
    static constexpr bool bSupported = true;
    static constexpr FArgType Type{EArgKind::String, sizeof(T)};
};

/// Whether every argument type can be formatted: the formatting functions take part in overload
/// resolution only then.
template <typename... ArgTypes>
constexpr bool bFormatArgs = (TArgTraits<ArgTypes>::bSupported && ...);

/// T in a place that does not deduce it, so that the arguments alone decide the argument types.
template <typename T>
struct TNonDeduced
{
    using Type = T;
};

/// One argument, type-erased. Integers are stored sign- or zero-extended to 64 bits.
struct FArg
{
    FArgType Type;
    union
    {
        uint64 Bits;
        double Float;
        const TCHAR* String;
    };
};

template <typename T>
constexpr FArg MakeArg(T Value)
{
    FArg Arg{TArgTraits<T>::Type, {0}};
    if constexpr (std::is_enum_v<T>)
    {
        return MakeArg(static_cast<std::underlying_type_t<T>>(Value));
    }
    else if constexpr (std::is_integral_v<T>)
    {
        Arg.Bits = std::is_signed_v<T> ? static_cast<uint64>(static_cast<int64>(Value))
                                       : static_cast<uint64>(Value);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        Arg.Float = Value;
    }
    else
    {
        Arg.String = Value;
    }
    return Arg;
}

enum class EError : uint8
{
    None,
    BadSpecifier,
    TypeMismatch,
    TooFewArguments,
    TooManyArguments,
};

enum class ELength : uint8
{
    None,
    Char,
    Short,
    Long,
    LongLong,
    IntMax,
    Size,
    PtrDiff,
};

struct FSpec
{
    bool bLeftAlign = false;
    bool bPlusSign = false;
    bool bSpaceSign = false;
    bool bAlternate = false;
    bool bZeroPad = false;
    bool bStarWidth = false;
    bool bStarPrecision = false;
    ELength Length = ELength::None;
    int32 Width = -1;
    int32 Precision = -1;
    TCHAR Conversion = 0;
};

constexpr bool IsDigitChar(TCHAR C)
{
    return C >= '0' && C <= '9';
}

constexpr bool IsFloatConversion(TCHAR C)
{
    return C == 'f' || C == 'F' || C == 'e' || C == 'E' || C == 'g' || C == 'G';
}

/// Reads a decimal field, saturating far above any sensible width or precision.
constexpr int32 ParseNumber(const TCHAR*& It)
{
    int32 Value = 0;
    while (IsDigitChar(*It))
    {
        Value = Value > 9999999 ? Value : Value * 10 + (*It - '0');
        ++It;
    }
    return Value;
}

/// Parses one conversion; It points just after the '%' and ends just after the conversion.
constexpr EError ParseSpec(const TCHAR*& It, FSpec& Spec)
{
    for (;; ++It)
    {
        switch (*It)
        {
            case '-':
                Spec.bLeftAlign = true;
                continue;
            case '+':
                Spec.bPlusSign = true;
                continue;
            case ' ':
                Spec.bSpaceSign = true;
                continue;
            case '#':
                Spec.bAlternate = true;
                continue;
            case '0':
                Spec.bZeroPad = true;
                continue;
            default:
                break;
        }
        break;
    }
    if (*It == '*')
    {
        Spec.bStarWidth = true;
        ++It;
    }
    else if (IsDigitChar(*It))
    {
        Spec.Width = ParseNumber(It);
    }
    if (*It == '.')
    {
        ++It;
        if (*It == '*')
        {
            Spec.bStarPrecision = true;
            ++It;
        }
        else
        {
            Spec.Precision = ParseNumber(It);
        }
    }
    switch (*It)
    {
        case 'h':
            ++It;
            Spec.Length = *It == 'h' ? (++It, ELength::Char) : ELength::Short;
            break;
        case 'l':
            ++It;
            Spec.Length = *It == 'l' ? (++It, ELength::LongLong) : ELength::Long;
            break;
        case 'j':
            ++It;
            Spec.Length = ELength::IntMax;
            break;
        case 'z':
            ++It;
            Spec.Length = ELength::Size;
            break;
        case 't':
            ++It;
            Spec.Length = ELength::PtrDiff;
            break;
        default:
            break;
    }
    Spec.Conversion = *It;
    const TCHAR C = Spec.Conversion;
    const bool bPlainOrLong = Spec.Length == ELength::None || Spec.Length == ELength::Long;
    const bool bIntegerConversion =
        C == 'd' || C == 'i' || C == 'u' || C == 'o' || C == 'x' || C == 'X';
    const bool bValid = bIntegerConversion || (C == 's' && Spec.Length == ELength::None) ||
                        ((C == 'c' || IsFloatConversion(C)) && bPlainOrLong);
    if (!bValid)
    {
        return EError::BadSpecifier;
    }
    ++It;
    return EError::None;
}

/// Bytes of the integer a d i u o x X conversion reads.
constexpr int32 IntegerSize(ELength Length)
{
    switch (Length)
    {
        case ELength::Char:
            return 1;
        case ELength::Short:
            return 2;
        case ELength::None:
            return 4;
        default:
            return 8;
    }
}

constexpr bool Accepts(const FSpec& Spec, FArgType Type)
{
    if (Spec.Conversion == 's')
    {
        return Type.Kind == EArgKind::String;
    }
    if (IsFloatConversion(Spec.Conversion))
    {
        return Type.Kind == EArgKind::Float;
    }
    const int32 MaxSize = Spec.Conversion == 'c' ? 4 : IntegerSize(Spec.Length);
    return Type.Kind == EArgKind::Integer && Type.Size <= MaxSize;
}

constexpr bool IsStarArg(FArgType Type)
{
    return Type.Kind == EArgKind::Integer && Type.Size <= 4;
}

/// Walks a format: OnText(Begin, End) for each run of literal text (a "%%" gives the run that
/// starts at its second '%') and OnSpec(Spec) for each conversion, stopping at the first error.
template <typename TextFn, typename SpecFn>
constexpr EError ForEachPiece(const TCHAR* Format, TextFn&& OnText, SpecFn&& OnSpec)
{
    const TCHAR* Run = Format;
    const TCHAR* It = Format;
    while (*It)
    {
        if (*It != '%')
        {
            ++It;
            continue;
        }
        OnText(Run, It);
        ++It;
        if (*It == '%')
        {
            Run = It++;
            continue;
        }
        FSpec Spec;
        if (const EError Error = ParseSpec(It, Spec); Error != EError::None)
        {
            return Error;
        }
        if (const EError Error = OnSpec(Spec); Error != EError::None)
        {
            return Error;
        }
        Run = It;
    }
    OnText(Run, It);
    return EError::None;
}

/// Checks a format against NumArgs argument types, GetType(Index) giving each.
template <typename GetTypeFn>
constexpr EError Validate(const TCHAR* Format, int32 NumArgs, GetTypeFn GetType)
{
    int32 Next = 0;
    auto Take = [&](auto&& IsAccepted) -> EError
    {
        if (Next >= NumArgs)
        {
            return EError::TooFewArguments;
        }
        return IsAccepted(GetType(Next++)) ? EError::None : EError::TypeMismatch;
    };
    const EError Error = ForEachPiece(
        Format, [](const TCHAR*, const TCHAR*) {},
        [&](const FSpec& Spec) -> EError
        {
            if (Spec.bStarWidth)
            {
                if (const EError StarError = Take(IsStarArg); StarError != EError::None)
                {
                    return StarError;
                }
            }
            if (Spec.bStarPrecision)
            {
                if (const EError StarError = Take(IsStarArg); StarError != EError::None)
                {
                    return StarError;
                }
            }
            return Take([&Spec](FArgType Type) { return Accepts(Spec, Type); });
        });
    if (Error != EError::None)
    {
        return Error;
    }
    return Next == NumArgs ? EError::None : EError::TooManyArguments;
}

template <typename... ArgTypes>
constexpr EError ValidateFor(const TCHAR* Format)
{
    constexpr std::array<FArgType, sizeof...(ArgTypes)> Types{TArgTraits<ArgTypes>::Type...};
    return Validate(Format, static_cast<int32>(Types.size()),
                    [&Types](int32 Index) { return Types[Index]; });
}

// Not constexpr on purpose: reaching one while checking a literal format stops the compilation,
// and the function's name says what is wrong.
void FormatStringHasABadSpecifier();
void FormatArgumentDoesNotMatchItsSpecifier();
void FormatStringHasTooFewArguments();
void FormatStringHasTooManyArguments();

/// Appends the formatted text; checks format and arguments first when bCheck is set.
CORE_API void AppendFormatted(FString& Out, const TCHAR* Format, const FArg* Args, int32 NumArgs,
                              bool bCheck);
} // namespace FormatPrivate

/// A format checked against ArgTypes: at compile time for a literal, at run time for an
/// FRuntimeFormat.
template <typename... ArgTypes>
class TFormatString
{
public:
    TFormatString(FRuntimeFormat InFormat) : Format(InFormat.Format), bCheckAtRunTime(true) {}

    const TCHAR* Get() const { return Format; }
    bool NeedsRunTimeCheck() const { return bCheckAtRunTime; }

private:
    const TCHAR* Format;
    bool bCheckAtRunTime = false;

#if __cplusplus >= 202002L
public:
    consteval TFormatString(const TCHAR* InFormat) : Format(InFormat)
    {
        switch (FormatPrivate::ValidateFor<ArgTypes...>(InFormat))
        {
            case FormatPrivate::EError::None:
                break;
            case FormatPrivate::EError::BadSpecifier:
                FormatPrivate::FormatStringHasABadSpecifier();
                break;
            case FormatPrivate::EError::TypeMismatch:
                FormatPrivate::FormatArgumentDoesNotMatchItsSpecifier();
                break;
            case FormatPrivate::EError::TooFewArguments:
                FormatPrivate::FormatStringHasTooFewArguments();
                break;
            case FormatPrivate::EError::TooManyArguments:
                FormatPrivate::FormatStringHasTooManyArguments();
                break;
        }
    }
#else
public:
    // Without consteval (C++17 modules) a literal is checked when it is used.
    TFormatString(const TCHAR* InFormat) : Format(InFormat), bCheckAtRunTime(true) {}
#endif
};

// =================================================================================================
// FString

class FString
{
public:
    FString() = default;
    FString(const FString&) = default;
    FString(FString&&) = default;
    FString& operator=(const FString&) = default;
    FString& operator=(FString&&) = default;

    /// Copies a zero-terminated string; null gives the empty string.
    CORE_API FString(const TCHAR* Str);
    /// Decodes zero-terminated UTF-8 (ASCII included); invalid sequences become U+FFFD.
    CORE_API FString(const ANSICHAR* Str);
    /// Copies Count characters, which may include zeros.
    CORE_API FString(int32 Count, const TCHAR* Str);

    CORE_API FString& operator=(const TCHAR* Str);

    // ---------------------------------------------------------------------------------------------
    // Size and access

    FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
    FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
    FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

    /// The characters, zero-terminated; TEXT("") when empty. Valid until the string changes.
    FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }

    FORCEINLINE TCHAR& operator[](int32 Index)
    {
        check(IsValidIndex(Index));
        return Data.GetData()[Index];
    }
    FORCEINLINE const TCHAR& operator[](int32 Index) const
    {
        check(IsValidIndex(Index));
        return Data.GetData()[Index];
    }

    /// The storage: empty, or the characters followed by one zero. Whoever changes it keeps that.
    FORCEINLINE TArray<TCHAR>& GetCharArray() { return Data; }
    FORCEINLINE const TArray<TCHAR>& GetCharArray() const { return Data; }

    TCHAR* begin() { return Data.GetData(); }
    TCHAR* end() { return Data.GetData() + Len(); }
    const TCHAR* begin() const { return Data.GetData(); }
    const TCHAR* end() const { return Data.GetData() + Len(); }

    /// Makes room for CharacterCount characters without further allocation.
    void Reserve(int32 CharacterCount) { Data.Reserve(WithTerminator(CharacterCount)); }
    /// Empties the string, keeping room for Slack characters (freeing the memory for 0).
    void Empty(int32 Slack = 0) { Data.Empty(WithTerminator(Slack)); }
    /// Empties the string, keeping its memory.
    void Reset(int32 NewReservedSize = 0) { Data.Reset(WithTerminator(NewReservedSize)); }
    void Shrink() { Data.Shrink(); }

    // ---------------------------------------------------------------------------------------------
    // Appending

    /// Appends Count characters; Str may point into this string.
    CORE_API FString& Append(const TCHAR* Str, int32 Count);
    FString& Append(const TCHAR* Str) { return Append(Str, Str ? FCString::Strlen(Str) : 0); }
    FString& Append(const FString& Str) { return Append(Str.Data.GetData(), Str.Len()); }
    void AppendChars(const TCHAR* Str, int32 Count) { Append(Str, Count); }

    FORCEINLINE FString& AppendChar(TCHAR Char)
    {
        if (Data.Num() == 0)
        {
            Data.AddUninitialized(2);
            Data.GetData()[0] = Char;
        }
        else
        {
            Data.AddUninitialized(1);
            Data.GetData()[Data.Num() - 2] = Char;
        }
        Data.GetData()[Data.Num() - 1] = 0;
        return *this;
    }

    FString& operator+=(const FString& Str) { return Append(Str); }
    FString& operator+=(const TCHAR* Str) { return Append(Str); }
    FString& operator+=(TCHAR Char) { return AppendChar(Char); }

    CORE_API friend FString operator+(const FString& Lhs, const FString& Rhs);
    CORE_API friend FString operator+(FString&& Lhs, const FString& Rhs);
    CORE_API friend FString operator+(const FString& Lhs, const TCHAR* Rhs);
    CORE_API friend FString operator+(FString&& Lhs, const TCHAR* Rhs);
    CORE_API friend FString operator+(const TCHAR* Lhs, const FString& Rhs);

    // ---------------------------------------------------------------------------------------------
    // Formatting

    /// Formats like C printf, with the argument types checked (see TFormatString).
    template <typename... ArgTypes,
              std::enable_if_t<FormatPrivate::bFormatArgs<ArgTypes...>, int> = 0>
    static FString
    Printf(TFormatString<typename FormatPrivate::TNonDeduced<ArgTypes>::Type...> Format,
           ArgTypes... Args)
    {
        FString Result;
        Result.Appendf<ArgTypes...>(Format, Args...);
        return Result;
    }

    /// Printf appending to this string.
    template <typename... ArgTypes,
              std::enable_if_t<FormatPrivate::bFormatArgs<ArgTypes...>, int> = 0>
    FString& Appendf(TFormatString<typename FormatPrivate::TNonDeduced<ArgTypes>::Type...> Format,
                     ArgTypes... Args)
    {
        const std::array<FormatPrivate::FArg, sizeof...(ArgTypes)> Packed{
            FormatPrivate::MakeArg(Args)...};
        FormatPrivate::AppendFormatted(*this, Format.Get(), Packed.data(),
                                       static_cast<int32>(Packed.size()),
                                       Format.NeedsRunTimeCheck());
        return *this;
    }

    CORE_API static FString FromInt(int32 Num);

    // ---------------------------------------------------------------------------------------------
    // Searching and comparing

    /// Index of the first (or last) occurrence of SubStr, or INDEX_NONE. From the start, the
    /// search begins at StartPosition; from the end, a match must end at or before it. An empty
    /// SubStr is found at the start position.
    CORE_API int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                        ESearchDir::Type SearchDir = ESearchDir::FromStart,
                        int32 StartPosition = INDEX_NONE) const;
    int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
               ESearchDir::Type SearchDir = ESearchDir::FromStart,
               int32 StartPosition = INDEX_NONE) const
    {
        return FindRange(*SubStr, SubStr.Len(), SearchCase, SearchDir, StartPosition);
    }

    bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
    }
    bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                  ESearchDir::Type SearchDir = ESearchDir::FromStart) const
    {
        return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
    }

    CORE_API bool FindChar(TCHAR Char, int32& Index) const;
    CORE_API bool FindLastChar(TCHAR Char, int32& Index) const;

    CORE_API bool StartsWith(const TCHAR* Prefix,
                             ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    CORE_API bool StartsWith(const FString& Prefix,
                             ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    CORE_API bool EndsWith(const TCHAR* Suffix,
                           ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
    CORE_API bool EndsWith(const FString& Suffix,
                           ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

    CORE_API bool Equals(const FString& Other,
                         ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
    /// Negative, zero or positive as this string orders before, with or after Other.
    CORE_API int32 Compare(const FString& Other,
                           ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

    CORE_API bool IsNumeric() const;

    // ---------------------------------------------------------------------------------------------
    // Pieces

    /// Splits around the first (or last) occurrence of InS. Returns false, leaving the outputs
    /// untouched, when InS is not found. Either output may be null.
    CORE_API bool Split(const FString& InS, FString* LeftS, FString* RightS,
                        ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
                        ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

    // Counts and positions are clamped to the string.
    CORE_API FString Left(int32 Count) const;
    CORE_API FString LeftChop(int32 Count) const;
    CORE_API FString Right(int32 Count) const;
    CORE_API FString RightChop(int32 Count) const;
    CORE_API FString Mid(int32 Start, int32 Count = MAX_int32) const;

    /// Splits at each Delim into OutArray (emptied first), skipping empty pieces when
    /// bCullEmpty. Returns the number of pieces.
    CORE_API int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim,
                                  bool bCullEmpty = true) const;

    // ---------------------------------------------------------------------------------------------
    // Changing

    /// Replaces every occurrence of From, scanning left to right without overlaps; returns how
    /// many were replaced. An empty From replaces nothing.
    CORE_API int32 ReplaceInline(const TCHAR* From, const TCHAR* To,
                                 ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    CORE_API FString Replace(const TCHAR* From, const TCHAR* To,
                             ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

    /// Removes InPrefix (or InSuffix) when the string starts (or ends) with it; true if removed.
    CORE_API bool RemoveFromStart(const TCHAR* InPrefix,
                                  ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    CORE_API bool RemoveFromStart(const FString& InPrefix,
                                  ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    CORE_API bool RemoveFromEnd(const TCHAR* InSuffix,
                                ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
    CORE_API bool RemoveFromEnd(const FString& InSuffix,
                                ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

    // Case mapping covers A-Z only, like every case rule of the engine's strings.
    CORE_API void ToUpperInline();
    CORE_API void ToLowerInline();
    FString ToUpper() const& { return CopyWith<&FString::ToUpperInline>(); }
    FString ToUpper() && { return MoveWith<&FString::ToUpperInline>(); }
    FString ToLower() const& { return CopyWith<&FString::ToLowerInline>(); }
    FString ToLower() && { return MoveWith<&FString::ToLowerInline>(); }

    /// Removes white space (Unicode White_Space) from both ends.
    CORE_API void TrimStartAndEndInline();
    FString TrimStartAndEnd() const& { return CopyWith<&FString::TrimStartAndEndInline>(); }
    FString TrimStartAndEnd() && { return MoveWith<&FString::TrimStartAndEndInline>(); }

private:
    /// Room for Count characters and the terminating zero: the most a string can hold is one
    /// character less than an array.
    static int32 WithTerminator(int32 Count)
    {
        check(Count >= 0 && Count < MAX_int32);
        return Count ? Count + 1 : 0;
    }

    /// A changed copy, or this string changed and moved out, through one of the Inline edits.
    template <void (FString::*Edit)()>
    FString CopyWith() const
    {
        FString Result(*this);
        (Result.*Edit)();
        return Result;
    }
    template <void (FString::*Edit)()>
    FString MoveWith()
    {
        (this->*Edit)();
        return MoveTemp(*this);
    }

    CORE_API int32 FindRange(const TCHAR* SubStr, int32 SubLen, ESearchCase::Type SearchCase,
                             ESearchDir::Type SearchDir, int32 StartPosition) const;
    bool HasPrefix(const TCHAR* Prefix, int32 PrefixLen, ESearchCase::Type SearchCase) const;
    bool HasSuffix(const TCHAR* Suffix, int32 SuffixLen, ESearchCase::Type SearchCase) const;
    int32 ReplaceInto(FString& Out, const TCHAR* From, const TCHAR* To,
                      ESearchCase::Type SearchCase) const;

    TArray<TCHAR> Data;
};

namespace StringPrivate
{
/// True when the Count characters at A and B are equal, ignoring the case of A-Z only.
CORE_API bool EqualsIgnoreCase(const TCHAR* A, const TCHAR* B, int32 Count);

/// Hash of Count characters that ignores the case of A-Z only (see GetTypeHash).
CORE_API uint32 HashIgnoreCase(const TCHAR* Chars, int32 Count);
} // namespace StringPrivate

// Equality ignores the case of A-Z, as the engine's does; use Equals for an exact comparison.
FORCEINLINE bool operator==(const FString& Lhs, const FString& Rhs)
{
    return Lhs.Len() == Rhs.Len() && StringPrivate::EqualsIgnoreCase(*Lhs, *Rhs, Lhs.Len());
}
FORCEINLINE bool operator==(const FString& Lhs, const TCHAR* Rhs)
{
    const int32 RhsLen = Rhs ? FCString::Strlen(Rhs) : 0;
    return Lhs.Len() == RhsLen && StringPrivate::EqualsIgnoreCase(*Lhs, Rhs, RhsLen);
}
/// Orders ignoring the case of A-Z, consistent with ==.
FORCEINLINE bool operator<(const FString& Lhs, const FString& Rhs)
{
    return Lhs.Compare(Rhs, ESearchCase::IgnoreCase) < 0;
}

/// Hash consistent with ==: the characters with A-Z folded, mixed 8 bytes at a time.
FORCEINLINE uint32 GetTypeHash(const FString& Str)
{
    return StringPrivate::HashIgnoreCase(*Str, Str.Len());
}

template <>
struct StandInPrivate::TCanBitwiseRelocate<FString>
{
    static constexpr bool Value = true;
};

static_assert(sizeof(FString) == 16, "FString must be exactly its TArray<TCHAR>");
