/*
 * Turns a C++ type text such as "TMap<FName, int32>" into a property, with inner properties for
 * its elements. ParseType reads the leading identifier and picks a route in a fixed order:
 * container, wrapper template, object pointer, built-in, enum, struct. Containers come back to
 * ParseType through AddElement for what stands between their brackets. A failure records its
 * message and place, and null or false then travels up the calls while each level deletes what it
 * had built.
 */
#include "UObject/PropertyTypeText.h"

#include "Misc/Char.h"
#include "UObject/Class.h"
#include "UObject/EnumProperty.h"
#include "UObject/TextProperty.h"
#include "UObject/UnrealType.h"

namespace
{
const EObjectFlags PropertyObjectFlags = RF_Public | RF_Transient;

// No engine type nests containers at all (the header tool refuses a container directly inside
// another), so a bound far above any real text keeps the reader's recursion shallow.
constexpr int32 MaxContainerNesting = 64;

// Input quoted in a message is cut to this many characters: a name can be megabytes long.
constexpr int32 MaxQuotedLength = 64;

// A name outside the table gives null without an error, so that ParseType can go on to enums and
// structs. The caller owns the new property.
FProperty* NewBuiltInProperty(FFieldVariant Owner, FName Name, const FString& TypeName)
{
    struct FBuiltIn
    {
        const TCHAR* TypeName;
        FProperty* (*Create)(FFieldVariant Owner, FName Name);
    };
    static const FBuiltIn BuiltIns[] = {
        {TEXT("bool"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FBoolProperty(O, N, PropertyObjectFlags); }},
        {TEXT("uint8"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FByteProperty(O, N, PropertyObjectFlags); }},
        {TEXT("int8"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FInt8Property(O, N, PropertyObjectFlags); }},
        {TEXT("int16"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FInt16Property(O, N, PropertyObjectFlags); }},
        {TEXT("int32"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FIntProperty(O, N, PropertyObjectFlags); }},
        {TEXT("int64"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FInt64Property(O, N, PropertyObjectFlags); }},
        {TEXT("uint16"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FUInt16Property(O, N, PropertyObjectFlags); }},
        {TEXT("uint32"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FUInt32Property(O, N, PropertyObjectFlags); }},
        {TEXT("uint64"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FUInt64Property(O, N, PropertyObjectFlags); }},
        {TEXT("float"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FFloatProperty(O, N, PropertyObjectFlags); }},
        {TEXT("double"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FDoubleProperty(O, N, PropertyObjectFlags); }},
        {TEXT("FName"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FNameProperty(O, N, PropertyObjectFlags); }},
        {TEXT("FString"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FStrProperty(O, N, PropertyObjectFlags); }},
        {TEXT("FText"),
         [](FFieldVariant O, FName N) -> FProperty*
         { return new FTextProperty(O, N, PropertyObjectFlags); }},
    };
    for (const FBuiltIn& BuiltIn : BuiltIns)
    {
        // C++ type names are case-sensitive.
        if (TypeName.Equals(BuiltIn.TypeName, ESearchCase::CaseSensitive))
        {
            return BuiltIn.Create(Owner, Name);
        }
    }
    return nullptr;
}

template <class T>
T* FindTypeNamed(const FString& Name)
{
    // An empty name has to stop here: chopping the prefix from the text "F" leaves one, and an
    // empty FName is NAME_None.
    return Name.IsEmpty() ? nullptr : FindObject<T>(ANY_PACKAGE, *Name);
}

/// A registered struct by its C++ name ("FVector" for "Vector") or its registered name.
UScriptStruct* FindStruct(const FString& TypeName)
{
    // The prefixed reading goes first, then the whole text. "FVector" tries Vector before FVector;
    // a struct registered as Foo is missed as "oo" and then found as "Foo".
    UScriptStruct* Struct = TypeName.StartsWith(TEXT("F"), ESearchCase::CaseSensitive)
                                ? FindTypeNamed<UScriptStruct>(TypeName.RightChop(1))
                                : nullptr;
    return Struct ? Struct : FindTypeNamed<UScriptStruct>(TypeName);
}

/// A registered class by its C++ name ("UObject" for "Object").
UClass* FindClass(const FString& TypeName)
{
    // Unlike FindStruct there is no second try with the whole text, so "Object" without its U
    // finds nothing.
    return TypeName.StartsWith(TEXT("U"), ESearchCase::CaseSensitive)
               ? FindTypeNamed<UClass>(TypeName.RightChop(1))
               : nullptr;
}

/// Recursive-descent reader of one type text, containers nested at most MaxContainerNesting deep;
/// the first error ends it.
class FTypeTextParser
{
public:
    // Keeps references to both strings, which must outlive the parser. InError has to be empty at
    // the start, because Fail writes only into an empty string.
    FTypeTextParser(const FString& InText, FString& InError) : Text(InText), Error(InError) {}

    FProperty* ParseComplete(FFieldVariant Owner, FName Name)
    {
        FProperty* Property = ParseType(Owner, Name);
        SkipSpaces();
        // A complete type must use up the text. "int32 >" yields a property first, then stops at
        // offset 6 and is refused with "unexpected text" at character 7.
        if (Property && Position < Text.Len())
        {
            Fail(TEXT("unexpected text"));
            delete Property;
            return nullptr;
        }
        return Property;
    }

private:
    FProperty* ParseType(FFieldVariant Owner, FName Name)
    {
        const FString TypeName = ReadIdentifier();
        const int32 NameStart = IdentifierStart;
        if (TypeName.IsEmpty())
        {
            Fail(TEXT("expected a type name"));
            return nullptr;
        }
        if (TypeName == TEXT("TArray") || TypeName == TEXT("TSet") || TypeName == TEXT("TMap"))
        {
            return ParseContainer(Owner, Name, TypeName);
        }
        if (TypeName == TEXT("TEnumAsByte") || TypeName == TEXT("TSubclassOf") ||
            TypeName == TEXT("TSoftObjectPtr"))
        {
            return ParseWrapper(Owner, Name, TypeName);
        }
        // Tested before the built-ins, so whatever precedes a star must be a class: "int32*" is
        // reported as an unknown class. One star is taken; a second one is left over and fails in
        // the caller.
        if (Consume(TEXT('*')))
        {
            return NewObjectReference(Owner, Name, TypeName, NameStart);
        }
        if (FProperty* BuiltIn = NewBuiltInProperty(Owner, Name, TypeName))
        {
            return BuiltIn;
        }
        if (UEnum* Enum = FindTypeNamed<UEnum>(TypeName))
        {
            return NewEnumProperty(Owner, Name, Enum);
        }
        if (UScriptStruct* Struct = FindStruct(TypeName))
        {
            return new FStructProperty(Owner, Name, PropertyObjectFlags, Struct);
        }
        Fail(FString::Printf(TEXT("unknown type %s"), *QuoteInputForMessage(TypeName)), NameStart);
        return nullptr;
    }

    FProperty* ParseContainer(FFieldVariant Owner, FName Name, const FString& TypeName)
    {
        if (!Expect(TEXT('<')))
        {
            return nullptr;
        }
        // Checked before anything is allocated, so there is nothing to delete. With 64 containers
        // open, the next one fails here; wrappers do not count, since their argument is a bare
        // name and cannot recurse.
        if (ContainerDepth == MaxContainerNesting)
        {
            Fail(FString::Printf(TEXT("containers nested deeper than %d levels"),
                                 MaxContainerNesting));
            return nullptr;
        }
        FProperty* Container = nullptr;
        if (TypeName == TEXT("TArray"))
        {
            Container = new FArrayProperty(Owner, Name, PropertyObjectFlags);
        }
        else if (TypeName == TEXT("TSet"))
        {
            Container = new FSetProperty(Owner, Name, PropertyObjectFlags);
        }
        else
        {
            Container = new FMapProperty(Owner, Name, PropertyObjectFlags);
        }
        const bool bMap = TypeName == TEXT("TMap");
        ++ContainerDepth;
        // The operands run in the order of the text and stop at the first failure. For a map named
        // Scores, the key is added first as Scores_Key and the value second as Scores; the map
        // property tells them apart by that order. Set elements and map keys must hash, array
        // elements and map values need not.
        const bool bOk = AddElement(Container, bMap ? FName(Name.ToString() + TEXT("_Key")) : Name,
                                    TypeName != TEXT("TArray")) &&
                         (!bMap || (Expect(TEXT(',')) && AddElement(Container, Name, false))) &&
                         Expect(TEXT('>'));
        // Lowered on failure too, so the count stays equal to the containers still open.
        --ContainerDepth;
        if (!bOk)
        {
            // Nobody else holds the container yet, so a bad element or a missing bracket has to
            // release it here.
            delete Container;
            return nullptr;
        }
        return Container;
    }

    bool AddElement(FProperty* Container, FName Name, bool bMustHash)
    {
        FProperty* Element = ParseType(Container, Name);
        if (!Element)
        {
            return false;
        }
        if (bMustHash && !Element->HasAnyPropertyFlags(CPF_HasGetValueTypeHash))
        {
            Fail(FString::Printf(TEXT("%s cannot be hashed, so it cannot be a set element or a "
                                      "map key"),
                                 *QuoteInputForMessage(Element->GetCPPType())));
            // The container is the element's owner by name but takes hold of it only in
            // AddCppProperty, so a refused element is deleted by hand.
            delete Element;
            return false;
        }
        Container->AddCppProperty(Element);
        return true;
    }

    FProperty* ParseWrapper(FFieldVariant Owner, FName Name, const FString& TypeName)
    {
        if (!Expect(TEXT('<')))
        {
            return nullptr;
        }
        const FString Argument = ReadIdentifier();
        const int32 ArgumentStart = IdentifierStart;
        // The bracket is checked before the name is looked up, so an unclosed wrapper reports the
        // bracket even if its argument is unknown too.
        if (!Expect(TEXT('>')))
        {
            return nullptr;
        }
        if (TypeName == TEXT("TEnumAsByte"))
        {
            UEnum* Enum = FindTypeNamed<UEnum>(Argument);
            if (!Enum)
            {
                Fail(FString::Printf(TEXT("unknown enum %s"), *QuoteInputForMessage(Argument)),
                     ArgumentStart);
                return nullptr;
            }
            return new FByteProperty(Owner, Name, PropertyObjectFlags, Enum);
        }
        // Both remaining wrappers, TSoftObjectPtr and TSubclassOf, take a class with its U prefix.
        UClass* Class = FindClass(Argument);
        if (!Class)
        {
            Fail(FString::Printf(TEXT("unknown class %s"), *QuoteInputForMessage(Argument)),
                 ArgumentStart);
            return nullptr;
        }
        if (TypeName == TEXT("TSoftObjectPtr"))
        {
            return new FSoftObjectProperty(Owner, Name, PropertyObjectFlags, Class);
        }
        FClassProperty* Property = new FClassProperty(Owner, Name, PropertyObjectFlags, Class);
        // Tells a TSubclassOf from a plain UClass pointer, for which NewObjectReference builds the
        // same property type without this flag.
        Property->SetPropertyFlags(CPF_UObjectWrapper);
        return Property;
    }

    FProperty* NewObjectReference(FFieldVariant Owner, FName Name, const FString& TypeName,
                                  int32 NameStart)
    {
        UClass* Class = FindClass(TypeName);
        if (!Class)
        {
            Fail(FString::Printf(TEXT("unknown class %s"), *QuoteInputForMessage(TypeName)),
                 NameStart);
            return nullptr;
        }
        // A UClass pointer becomes a class property with UObject as its base, so it admits any
        // class. The comparison is exact: a class derived from UClass gets an ordinary object
        // property.
        if (Class == UClass::StaticClass())
        {
            return new FClassProperty(Owner, Name, PropertyObjectFlags, UObject::StaticClass());
        }
        return new FObjectProperty(Owner, Name, PropertyObjectFlags, Class);
    }

    // An enum property needs both an enum class form and a reflection class that is exactly UEnum.
    // An enum described by a subclass of UEnum therefore gets a byte property, whatever its form.
    static FProperty* NewEnumProperty(FFieldVariant Owner, FName Name, UEnum* Enum)
    {
        // Graphs hold every enum in a byte; an enum class is an enum property over it.
        if (Enum->GetCppForm() != UEnum::ECppForm::EnumClass ||
            Enum->GetClass() != UEnum::StaticClass())
        {
            return new FByteProperty(Owner, Name, PropertyObjectFlags, Enum);
        }
        FEnumProperty* Property = new FEnumProperty(Owner, Name, PropertyObjectFlags, Enum);
        Property->AddCppProperty(
            new FByteProperty(Property, TEXT("UnderlyingType"), PropertyObjectFlags));
        return Property;
    }

    void SkipSpaces()
    {
        while (Position < Text.Len() && FChar::IsWhitespace(Text[Position]))
        {
            ++Position;
        }
    }

    FString ReadIdentifier()
    {
        SkipSpaces();
        // Set after the spaces, so an error about the name points at its first character. When no
        // identifier character follows, the result is empty and Position stays here.
        IdentifierStart = Position;
        while (Position < Text.Len() &&
               (FChar::IsUpper(Text[Position]) || FChar::IsLower(Text[Position]) ||
                FChar::IsDigit(Text[Position]) || Text[Position] == TEXT('_')))
        {
            ++Position;
        }
        return Text.Mid(IdentifierStart, Position - IdentifierStart);
    }

    // Skips spaces even when the character does not match. The other readers skip them as well,
    // and an error reported next points at the offending character, not at the gap before it.
    bool Consume(TCHAR Char)
    {
        SkipSpaces();
        if (Position < Text.Len() && Text[Position] == Char)
        {
            ++Position;
            return true;
        }
        return false;
    }

    bool Expect(TCHAR Char)
    {
        if (Consume(Char))
        {
            return true;
        }
        const TCHAR Expected[] = {Char, 0};
        Fail(FString::Printf(TEXT("expected '%s'"), Expected));
        return false;
    }

    /// A name that is not known is placed at its first character, anything else where reading
    /// stopped.
    void Fail(const FString& Message) { Fail(Message, Position); }

    void Fail(const FString& Message, int32 At)
    {
        // The first message stays. Offsets count from 0 but are reported from 1: in "TArray<Foo>"
        // an unknown Foo starts at offset 7 and is reported at character 8.
        if (Error.IsEmpty())
        {
            Error = FString::Printf(TEXT("%s at character %d of %s"), *Message, At + 1,
                                    *QuoteInputForMessage(Text));
        }
    }

    const FString& Text;
    FString& Error;
    int32 Position = 0;
    int32 IdentifierStart = 0;
    int32 ContainerDepth = 0;
};
} // namespace

FString QuoteInputForMessage(const FString& Text, const TCHAR* Quote)
{
    // A text of exactly 64 characters is still quoted whole; one of 65 shows its first 64, an
    // ellipsis and the full length.
    if (Text.Len() <= MaxQuotedLength)
    {
        return Quote + Text + Quote;
    }
    return FString::Printf(TEXT("%s%s...%s (%d characters)"), Quote, *Text.Left(MaxQuotedLength),
                           Quote, Text.Len());
}

FProperty* CreatePropertyFromTypeText(FFieldVariant Owner, FName Name, const FString& TypeText,
                                      FString& OutError)
{
    // Clearing first lets Fail record a message and leaves the string empty on success. OutError
    // must not be the same string as TypeText, or the input would be lost here.
    OutError.Empty();
    return FTypeTextParser(TypeText, OutError).ParseComplete(Owner, Name);
}
