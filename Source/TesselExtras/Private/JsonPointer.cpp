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

bool IsContainer(const TSharedPtr<FJsonValue>& Value)
{
    return TesselExtrasJson::IsObject(Value) || (Value.IsValid() && Value->Type == EJson::Array);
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

// Changes the object in place, so whoever shares it sees the edit; a caller who must keep the old
// document needs a DeepCopy first.
TSharedPtr<FJsonValue> EditObject(const TSharedPtr<FJsonValue>& Current, int32 Depth,
                                  const FEdit& Edit)
{
    const TSharedPtr<FJsonObject>& Object = Current->AsObject();
    const FString& Token = Edit.Tokens[Depth];
    const bool bRemove = !Edit.Value.IsValid();
    if (Depth + 1 == Edit.Tokens.Num())
    {
        if (bRemove)
        {
            // Removing a field that is not there fails instead of passing as done.
            if (!Object->HasField(Token))
            {
                return nullptr;
            }
            Object->RemoveField(Token);
        }
        else
        {
            Object->SetField(Token, Edit.Value);
        }
        return Current;
    }
    const TSharedPtr<FJsonValue>* Found = Object->Values.Find(Token);
    TSharedPtr<FJsonValue> Child = Found ? *Found : nullptr;
    // A field that holds a null pointer is treated like a missing one.
    const bool bCreate = !Child.IsValid();
    if (bCreate)
    {
        if (bRemove || !Edit.bCreatePath)
        {
            return nullptr;
        }
        // Created levels are objects whatever the next token looks like: setting "/a/0" in an
        // empty document gives {"a": {"0": ...}}.
        Child = MakeShared<FJsonValueObject>(MakeShared<FJsonObject>());
    }
    else if (!IsContainer(Child))
    {
        return nullptr;
    }
    // The level below runs before anything is stored here, so a failure further down leaves this
    // object without half-built levels.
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
    // Current must have passed IsContainer, which both callers of this level and Edit check first;
    // anything that is not an object is taken for an array.
    return Current->Type == EJson::Object ? EditObject(Current, Depth, Edit)
                                          : EditArray(Current, Depth, Edit);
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
    for (const FString& Token : Tokens)
    {
        // Covers a null Root and a field or element missing at the previous token. When the last
        // token finds nothing, the loop ends and the null is returned below.
        if (!Current.IsValid())
        {
            return nullptr;
        }
        if (TesselExtrasJson::IsObject(Current))
        {
            const TSharedPtr<FJsonValue>* Found = Current->AsObject()->Values.Find(Token);
            Current = Found ? *Found : nullptr;
        }
        else if (Current->Type == EJson::Array)
        {
            const TArray<TSharedPtr<FJsonValue>>& Elements = Current->AsArray();
            // "-" names no existing element, so a lookup with it finds nothing.
            const int32 Index = ParseIndex(Token, Elements.Num(), false);
            Current = Index == INDEX_NONE ? nullptr : Elements[Index];
        }
        else
        {
            return nullptr;
        }
    }
    return Current;
}

// The caller must keep the returned value as the new root: an object root comes back as itself,
// but an array root may come back as a new value.
TSharedPtr<FJsonValue> Edit(const TSharedPtr<FJsonValue>& Root, const TArray<FString>& Tokens,
                            const TSharedPtr<FJsonValue>& Value, bool bCreatePath)
{
    // No tokens means the root itself, which has no parent to store a replacement in, so the
    // caller has to handle that case.
    if (Tokens.Num() == 0 || !IsContainer(Root))
    {
        return nullptr;
    }
    const FEdit Change{Tokens, Value, bCreatePath};
    return EditBelow(Root, 0, Change);
}
} // namespace TesselExtrasPointer
