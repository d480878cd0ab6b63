// JSON Pointer parsing and traversal. Nothing here trusts the pointer: every token is checked
// against the value it applies to, and indexes are read without overflow.

#include "JsonPointer.h"

#include "Dom/JsonObject.h"
#include "ExtrasJsonValues.h"

namespace
{
/// The index a token names in an array of Count elements: 0 to Count - 1 for an element, Count
/// for "-" when bAllowEnd; INDEX_NONE otherwise.
int32 ParseIndex(const FString& Token, int32 Count, bool bAllowEnd)
{
    if (Token == TEXT("-"))
    {
        return bAllowEnd ? Count : INDEX_NONE;
    }
    const int32 Length = Token.Len();
    // An index has one spelling: "0" is accepted, while "01" and the empty token are not.
    if (Length == 0 || (Length > 1 && Token[0] == TEXT('0')))
    {
        return INDEX_NONE;
    }
    int64 Index = 0;
    for (int32 Position = 0; Position < Length; ++Position)
    {
        const TCHAR Digit = Token[Position];
        if (Digit < TEXT('0') || Digit > TEXT('9'))
        {
            return INDEX_NONE;
        }
        Index = Index * 10 + (Digit - TEXT('0'));
        // Checked after each digit, so Index is below Count before it is multiplied and the int64
        // cannot overflow however long the token is. Stopping early is right because more digits
        // cannot make it smaller: with Count 12, "12" reads 1, then 12, and is refused. With Count
        // 0 even "0" fails.
        if (Index >= Count)
        {
            return INDEX_NONE;
        }
    }
    return static_cast<int32>(Index);
}

using TesselExtrasJson::IsContainer;

/// What Token names in Container (an object member named exactly so, or an array element), or
/// null.
TSharedPtr<FJsonValue> FindPart(const TSharedPtr<FJsonValue>& Container, const FString& Token)
{
    if (TesselExtrasJson::IsObject(Container))
    {
        const TSharedPtr<FJsonValue>* Found =
            TesselExtrasJson::FindExactField(*Container->AsObject(), Token);
        return Found ? *Found : nullptr;
    }
    if (Container.IsValid() && Container->Type == EJson::Array)
    {
        const TArray<TSharedPtr<FJsonValue>>& Elements = Container->AsArray();
        const int32 Index = ParseIndex(Token, Elements.Num(), false);
        return Index == INDEX_NONE ? nullptr : Elements[Index];
    }
    return nullptr;
}

void LogNameClash(const FString& Name, const FString& HeldAs)
{
    UE_LOG(LogTemp, Warning,
           TEXT("TesselExtras: The object holds '%s', so '%s' cannot be added: the engine's "
                "objects do not tell names apart by letter case."),
           *HeldAs, *Name);
}

// The terms of one Edit call, passed unchanged down the recursion. It holds references and must
// not outlive that call. A null Value pointer means remove; a JSON null is a valid pointer and is
// stored like other values.
struct FEdit
{
    const TArray<FString>& Tokens;
    const TSharedPtr<FJsonValue>& Value;
    bool bCreatePath;
};

// Declared ahead because EditObject and EditArray call it and it calls them. The result is null
// when the edit fails, Current when the container could stay, or a new value the parent has to
// store in its place.
TSharedPtr<FJsonValue> EditBelow(const TSharedPtr<FJsonValue>& Current, int32 Depth,
                                 const FEdit& Edit);

TSharedPtr<FJsonValue> EditObject(const TSharedPtr<FJsonValue>& Current, int32 Depth,
                                  const FEdit& Edit)
{
    const TSharedPtr<FJsonObject>& Object = Current->AsObject();
    const FString& Token = Edit.Tokens[Depth];
    const bool bRemove = !Edit.Value.IsValid();
    const FString* HeldAs = nullptr;
    const TSharedPtr<FJsonValue>* Found = TesselExtrasJson::FindExactField(*Object, Token, &HeldAs);
    // A name the object holds in another letter case is another member, which the engine's
    // objects cannot hold beside it: adding one would replace it.
    const bool bClash = !Found && HeldAs;
    if (Depth + 1 == Edit.Tokens.Num())
    {
        if (bRemove)
        {
            if (!Found)
            {
                return nullptr;
            }
            Object->RemoveField(Token);
        }
        else
        {
            if (bClash)
            {
                LogNameClash(Token, *HeldAs);
                return nullptr;
            }
            Object->SetField(Token, Edit.Value);
        }
        return Current;
    }
    TSharedPtr<FJsonValue> Child = Found ? *Found : nullptr;
    const bool bCreate = !Child.IsValid();
    if (bCreate)
    {
        if (bRemove || !Edit.bCreatePath)
        {
            return nullptr;
        }
        if (bClash)
        {
            LogNameClash(Token, *HeldAs);
            return nullptr;
        }
        Child = MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
    }
    else if (!IsContainer(Child))
    {
        return nullptr;
    }
    const TSharedPtr<FJsonValue> Changed = EditBelow(Child, Depth + 1, Edit);
    if (!Changed.IsValid())
    {
        return nullptr;
    }
    if (bCreate || Changed.Get() != Child.Get())
    {
        Object->SetField(Token, Changed);
    }
    return Current;
}

TSharedPtr<FJsonValue> EditArray(const TSharedPtr<FJsonValue>& Current, int32 Depth,
                                 const FEdit& Edit)
{
    const bool bLast = Depth + 1 == Edit.Tokens.Num();
    const bool bRemove = !Edit.Value.IsValid();
    // Works on a copy of the array, because the array value itself is not changed in place; the
    // elements are still shared.
    TArray<TSharedPtr<FJsonValue>> Elements = Current->AsArray();
    // The end position "-" is allowed just for the last token of a set, where it appends; there is
    // nothing there to remove or to descend into.
    const int32 Index = ParseIndex(Edit.Tokens[Depth], Elements.Num(), bLast && !bRemove);
    if (Index == INDEX_NONE)
    {
        return nullptr;
    }
    if (bLast)
    {
        if (bRemove)
        {
            Elements.RemoveAt(Index);
        }
        else if (Index == Elements.Num())
        {
            Elements.Add(Edit.Value);
        }
        else
        {
            Elements[Index] = Edit.Value;
        }
        return MakeShared<FJsonValueArray>(Elements);
    }
    const TSharedPtr<FJsonValue> Child = Elements[Index];
    if (!IsContainer(Child))
    {
        return nullptr;
    }
    const TSharedPtr<FJsonValue> Changed = EditBelow(Child, Depth + 1, Edit);
    // An object child edited in place comes back as the same pointer, so this array can stay. A
    // nested array comes back as a new value: for "/grid/1/0" the inner array is rebuilt, then the
    // outer one, and the field grid is set again.
    if (!Changed.IsValid() || Changed.Get() == Child.Get())
    {
        return Changed.IsValid() ? Current : nullptr;
    }
    Elements[Index] = Changed;
    return MakeShared<FJsonValueArray>(Elements);
}

TSharedPtr<FJsonValue> EditBelow(const TSharedPtr<FJsonValue>& Current, int32 Depth,
                                 const FEdit& Edit)
{
    return Current->Type == EJson::Object ? EditObject(Current, Depth, Edit)
                                          : EditArray(Current, Depth, Edit);
}

void LogTooDeepChange()
{
    UE_LOG(LogTemp, Warning,
           TEXT("TesselExtras: The change would nest the value deeper than the 512 levels a JSON "
                "reader takes."));
}

/// The deepest object on the way Tokens take from Root that is there already (the one a set
/// changes, through any arrays below it, which are rebuilt). The value set must not hold it: the
/// object would then hold itself, a cycle of shared pointers that is never freed.
const FJsonObject* LastObjectOnPath(const TSharedPtr<FJsonValue>& Root,
                                    const TArray<FString>& Tokens)
{
    const FJsonObject* Last = nullptr;
    TSharedPtr<FJsonValue> Current = Root;
    for (int32 Index = 0; Index < Tokens.Num() && IsContainer(Current); ++Index)
    {
        if (Current->Type == EJson::Object)
        {
            Last = Current->AsObject().Get();
        }
        Current = FindPart(Current, Tokens[Index]);
    }
    return Last;
}
} // namespace

namespace TesselExtrasPointer
{
// "/a~1b/" gives the two tokens "a/b" and "", since a trailing slash names an empty key. On false,
// OutTokens keeps the tokens read before the bad part.
bool Parse(const FString& Pointer, TArray<FString>& OutTokens)
{
    OutTokens.Reset();
    if (Pointer.IsEmpty())
    {
        return true;
    }
    if (Pointer[0] != TEXT('/'))
    {
        return false;
    }
    FString Token;
    // Runs one step past the last character so that the end of the text closes the last token as a
    // slash would.
    for (int32 Position = 1; Position <= Pointer.Len(); ++Position)
    {
        if (Position == Pointer.Len() || Pointer[Position] == TEXT('/'))
        {
            OutTokens.Add(Token);
            Token.Empty();
            continue;
        }
        TCHAR Character = Pointer[Position];
        if (Character == TEXT('~'))
        {
            // A "~" at the very end gets a zero character as its successor and is refused.
            const TCHAR Next = Position + 1 < Pointer.Len() ? Pointer[Position + 1] : TEXT('\0');
            if (Next != TEXT('0') && Next != TEXT('1'))
            {
                return false;
            }
            // Both escapes are decoded in one pass, so "~01" becomes "~1" and is not decoded again
            // into "/".
            Character = Next == TEXT('0') ? TEXT('~') : TEXT('/');
            ++Position;
        }
        Token.AppendChar(Character);
    }
    return true;
}

// The inverse of the decoding in Parse. Working character by character keeps the "~" of an
// inserted "~1" from being escaped again.
FString EscapeToken(const FString& Token)
{
    FString Escaped;
    for (int32 Position = 0; Position < Token.Len(); ++Position)
    {
        const TCHAR Character = Token[Position];
        if (Character == TEXT('~') || Character == TEXT('/'))
        {
            Escaped += Character == TEXT('~') ? TEXT("~0") : TEXT("~1");
        }
        else
        {
            Escaped.AppendChar(Character);
        }
    }
    return Escaped;
}

TSharedPtr<FJsonValue> Find(const TSharedPtr<FJsonValue>& Root, const TArray<FString>& Tokens)
{
    TSharedPtr<FJsonValue> Current = Root;
    for (int32 Index = 0; Index < Tokens.Num() && Current.IsValid(); ++Index)
    {
        Current = FindPart(Current, Tokens[Index]);
    }
    return Current;
}

TSharedPtr<FJsonValue> Edit(const TSharedPtr<FJsonValue>& Root, const TArray<FString>& Tokens,
                            const TSharedPtr<FJsonValue>& Value, bool bCreatePath)
{
    if (Tokens.Num() == 0 || !IsContainer(Root))
    {
        return nullptr;
    }
    // The edit recurses once a token, and what it builds must stay within the limit: Value goes
    // into a container Tokens.Num() levels deep.
    if (Tokens.Num() > TesselExtrasJson::MaxDepth)
    {
        // Only a document already nested that deep holds what a removal would name.
        if (Value.IsValid())
        {
            LogTooDeepChange();
        }
        else
        {
            TesselExtrasJson::LogTooDeep();
        }
        return nullptr;
    }
    if (Value.IsValid())
    {
        const TesselExtrasJson::ENesting Nesting = TesselExtrasJson::MeasureNesting(
            Value, TesselExtrasJson::MaxDepth - Tokens.Num(), LastObjectOnPath(Root, Tokens));
        if (Nesting == TesselExtrasJson::ENesting::TooDeep)
        {
            LogTooDeepChange();
            return nullptr;
        }
        if (Nesting == TesselExtrasJson::ENesting::HoldsAvoided)
        {
            UE_LOG(LogTemp, Warning,
                   TEXT("TesselExtras: The value to set holds the object it would be set in, "
                        "which would then hold itself."));
            return nullptr;
        }
    }
    const FEdit Change{Tokens, Value, bCreatePath};
    return EditBelow(Root, 0, Change);
}
} // namespace TesselExtrasPointer
