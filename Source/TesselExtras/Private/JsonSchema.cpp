// The schema compiler and validator. Schema documents are scanned for their ids and anchors, then
// compiled into nodes (one per schema object, every reference resolved to its node) by a work
// list, so neither step recurses on the machine stack. Validation walks the nodes over the
// document and recurses once per schema level, under a depth limit.

#include "CanonicalJson.h"
#include "Dom/JsonObject.h"
#include "Internationalization/Regex.h"
#include "JsonSchemaSimplePattern.h"
#include "JsonSchemaText.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "TesselJsonSchema.h"
#include "TesselText.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace TesselJsonSchemaText;

namespace
{
// Schema objects nested deeper than this are refused, and validation stops at this many levels of
// schemas (references included), so the machine stack stays within a few hundred kilobytes.
constexpr int32 MaxSchemaDepth = 512;
// Counts the Eval calls in progress on non-boolean nodes, so levels spent on references count too.
// A list schema whose "next" property is {"$ref": "#"} spends two levels for each document level,
// one on the property's node and one on the root, and so stops after about 512 nested documents.
constexpr int32 MaxEvaluationDepth = 1024;

using FTextView = std::basic_string_view<TCHAR>;
using FTextKey = std::basic_string<TCHAR>;

// Passes the length explicitly instead of relying on the terminator. The key compares by exact
// characters, letter case included, which an FString used as a TMap key would not do; URIs and
// anchor names need that.
FTextKey Key(const FString& Text)
{
    return FTextKey(*Text, static_cast<size_t>(Text.Len()));
}

// Borrows the characters without copying them, so the FString must outlive the view and stay
// unchanged while the view is in use.
FTextView View(const FString& Text)
{
    return FTextView(*Text, static_cast<size_t>(Text.Len()));
}

// Draft7 also stands for drafts 4 and 6 (see DraftOfMetaSchema). Code that tests bModern means the
// other two values, so a new draft has to be checked against each such test.
enum class EDraft : uint8
{
    Draft7,
    Draft2019,
    Draft2020,
};

// The kinds of a "type" keyword and of an instance, as bits.
enum : uint8
{
    // The bit positions double as indexes into TypeNamesByBit, so the two must change together:
    // TypeString is 1 << 5, and TypeNamesByBit[5] is "string".
    TypeNull = 1 << 0,
    TypeBoolean = 1 << 1,
    TypeObject = 1 << 2,
    TypeArray = 1 << 3,
    TypeNumber = 1 << 4,
    TypeString = 1 << 5,
    TypeInteger = 1 << 6,
};

struct FResource;
struct FNode;

/// The names a node's object keywords know (those of properties and required), looked up exactly
/// (FString's map ignores case) in an open table of cheap hashes built once, so that one walk over
/// an object's fields serves both keywords.
class FNameTable
{
public:
    /// What a name stands for: the index of its properties entry (or -1), and whether it is
    /// required.
    struct FEntry
    {
        // Stays -1 for a name that is required but not listed in properties. Such a field still
        // counts as met, yet goes on to patternProperties and additionalProperties like an unnamed
        // one.
        int32 Property = -1;
        bool bRequired = false;
    };

    /// Empties the table for up to Count names. It is kept at most a quarter full, so that the
    /// probe for a field the node does not name (most fields, in many schemas) ends soon.
    void Reset(int32 Count)
    {
        // The size stays a power of two because Add and Find turn a hash into a slot with a mask
        // of Size - 1. For 2 names the test 8 < 8 fails and 8 slots do; for 3 names 8 < 12 doubles
        // it to 16.
        uint32 Size = 8;
        while (Size < static_cast<uint32>(Count) * 4)
        {
            Size *= 2;
        }
        // A count of 0 leaves no slots, which Find answers at once. Add must not follow such a
        // Reset, since its mask would be taken from a size of 0, nor may more names be added than
        // Count promised, because the probing relies on free slots.
        Slots.assign(Count > 0 ? Size : 0, FSlot());
        Entries.clear();
    }

    /// The entry of Name, added when new; Name's characters must outlive the table.
    FEntry& Add(FTextView Name)
    {
        // Linear probing from the hashed slot: an equal name gives back its entry, and the first
        // free slot means the name is new. The returned reference points into the Entries vector,
        // so it holds only until the next Add, which may move the entries.
        const uint32 Hash = HashOf(Name);
        const uint32 Mask = static_cast<uint32>(Slots.size()) - 1;
        uint32 Slot = Hash & Mask;
        for (; Slots[Slot].Index >= 0; Slot = (Slot + 1) & Mask)
        {
            if (Slots[Slot].Matches(Hash, Name))
            {
                return Entries[Slots[Slot].Index];
            }
        }
        Slots[Slot] = FSlot{Hash, static_cast<int32>(Entries.size()), Name.data(),
                            static_cast<int32>(Name.size())};
        Entries.emplace_back();
        return Entries.back();
    }

    bool IsEmpty() const { return Entries.empty(); }

    /// The entry of Name, or null.
    const FEntry* Find(const FString& Name) const
    {
        if (Slots.empty())
        {
            return nullptr;
        }
        const FTextView Key = View(Name);
        const uint32 Hash = HashOf(Key);
        const uint32 Mask = static_cast<uint32>(Slots.size()) - 1;
        // Stops at the first free slot. That is enough because names are never removed one by one,
        // so no gap can open between a name's hashed slot and the slot it was put in.
        for (uint32 Slot = Hash & Mask; Slots[Slot].Index >= 0; Slot = (Slot + 1) & Mask)
        {
            if (Slots[Slot].Matches(Hash, Key))
            {
                return &Entries[Slots[Slot].Index];
            }
        }
        return nullptr;
    }

private:
    /// The name is kept in the slot, so a probe reads one cache line before the compare.
    struct FSlot
    {
        uint32 Hash = 0;
        // A negative index marks a free slot. The hash cannot serve for that, since 0 is the
        // genuine hash of the empty name, which is a legal property name.
        int32 Index = -1;
        // Points into an FString of the node's Properties or Required and is not owned; see Add.
        const TCHAR* Chars = nullptr;
        int32 Length = 0;

        bool Matches(uint32 OtherHash, FTextView Other) const
        {
            // Comparing the lengths first is also what keeps the word reads below within Other's
            // characters. With a 2-byte TCHAR, PerWord is 4, so a name of 6 characters takes one
            // word compare and then two single ones.
            if (Hash != OtherHash || static_cast<size_t>(Length) != Other.size())
            {
                return false;
            }
            // Property names are short: a word of characters at a time, then the rest, beats a
            // call to memcmp.
            constexpr int32 PerWord = static_cast<int32>(sizeof(uint64) / sizeof(TCHAR));
            int32 At = 0;
            for (; At + PerWord <= Length; At += PerWord)
            {
                uint64 Mine = 0, Theirs = 0;
                // memcpy reads the eight bytes without requiring the characters to be aligned for
                // a uint64.
                std::memcpy(&Mine, Chars + At, sizeof(Mine));
                std::memcpy(&Theirs, Other.data() + At, sizeof(Theirs));
                if (Mine != Theirs)
                {
                    return false;
                }
            }
            for (; At < Length; ++At)
            {
                if (Chars[At] != Other[At])
                {
                    return false;
                }
            }
            return true;
        }
    };
    std::vector<FSlot> Slots;
    std::vector<FEntry> Entries;

    /// The length and five characters of the name: cheap, and it tells property names apart
    /// well; equal hashes are then compared in full.
    static uint32 HashOf(FTextView Key)
    {
        // For 8 characters it reads positions 0, 7, 4, 1 and 6, so names that differ only at 2, 3
        // or 5 collide and are told apart by Matches. The conditional indexes keep a one-character
        // name in range by reading position 0 again.
        const size_t Length = Key.size();
        if (Length == 0)
        {
            return 0;
        }
        uint32 Hash = static_cast<uint32>(Length) * 2654435761u;
        Hash = (Hash ^ Key[0]) * 16777619u;
        Hash = (Hash ^ Key[Length - 1]) * 16777619u;
        Hash = (Hash ^ Key[Length / 2]) * 16777619u;
        Hash = (Hash ^ Key[Length > 1 ? 1 : 0]) * 16777619u;
        Hash = (Hash ^ Key[Length > 1 ? Length - 2 : 0]) * 16777619u;
        // Folds the high bits into the low ones, because the table's mask looks at the low bits
        // only.
        return Hash ^ (Hash >> 15);
    }
};

// A place in a schema. Pointer counts from the root of Resource, not from the root of the
// document: below a subschema with its own $id it starts again from empty. References found at
// this place resolve against Resource's URI.
struct FLocation
{
    FResource* Resource = nullptr;
    FString Pointer;
};

/// A node reached from another through a keyword, with the keyword path for error locations.
struct FEdge
{
    // Null means the keyword is absent, which is how the evaluator tells whether there is anything
    // to apply. While compiling, a null node for a present keyword means that making the node
    // failed.
    FNode* Node = nullptr;
    // Starts with a slash and is already escaped, such as "/properties/a~1b" for the property
    // "a/b". The evaluator stores the address of this string in its keyword path, so it must not
    // change or move during validation.
    FString Path;
};

struct FNamedEdge
{
    FString Name;
    FEdge Edge;
};

/// A compiled pattern: the simple matcher when it takes the pattern, else the engine's.
struct FPattern
{
    // Shared pointers, because patterns are copied along with their edges into arrays; the copies
    // then share one compiled matcher. MakePattern sets at most one of the two.
    std::shared_ptr<FSimplePattern> Simple;
    std::shared_ptr<FRegexPattern> Engine;

    // False both for a node without a pattern and for a pattern that could not be compiled;
    // CompileNode refuses the second, so afterwards false means absent. Search needs a valid
    // pattern, as it dereferences Engine when Simple is null.
    bool IsValid() const { return Simple || Engine; }
    bool Search(const FString& Text, FSimplePattern::FScratch& Scratch) const
    {
        // FindNext is called once and looks for a match anywhere in the text, so a pattern is not
        // anchored unless it says so itself: "b" is found in "abc".
        return Simple ? Simple->Search(Text, Scratch) : FRegexMatcher(*Engine, Text).FindNext();
    }
};

struct FPatternEdge
{
    FString Source;
    FPattern Pattern;
    FEdge Edge;
};

// When a property called Name is present, each name in Required must be present too. Filled from
// dependentRequired and from the array form of dependencies, so the evaluator has one list to
// check.
struct FDependentRequired
{
    FString Name;
    TArray<FString> Required;
};

/// The values of const or enum. Strings stand apart, so that a string instance is read once and
/// compared by its text; the others are compared with an instance of their own kind only.
struct FAllowedValues
{
    TArray<FString> Texts;
    TArray<TSharedPtr<FJsonValue>> Others;

    void Add(const TSharedPtr<FJsonValue>& Value);
    bool Contains(const FJsonValue& Value) const;
};

/// One compiled schema.
struct FNode
{
    // Points into a document that the set's Documents array keeps alive. It stays null for a
    // boolean schema, which is complete when made and never enters the work list.
    const FJsonValue* Source = nullptr;
    FLocation Where;
    const FResource* Resource = nullptr;
    /// The schema's URI and JSON Pointer fragment, for AbsoluteKeywordLocation.
    FString Location;
    // Levels from the root along the path that first made the node, with a reference counting as
    // one level. Children and reference targets are asked for at Depth + 1, and NodeOf refuses
    // more than MaxSchemaDepth.
    int32 Depth = 0;
    /// A boolean schema: BoolValue is all it says.
    bool bIsBool = false;
    bool BoolValue = true;
    bool bCompiled = false;
    /// It has unevaluatedProperties or unevaluatedItems, so it gathers what the others evaluated.
    bool bGathers = false;
    /// Which groups of keywords the node has, so that validation skips the others.
    bool bHasReferences = false, bHasValueChecks = false, bHasNumberChecks = false,
         bHasStringChecks = false, bHasArrayChecks = false, bHasObjectChecks = false,
         bHasCombinations = false;

    // A set of the type bits; 0 means there is no "type" keyword, so nothing is checked. "number"
    // is stored with the integer bit added.
    uint8 Types = 0;
    FEdge Ref;
    FEdge DynamicRef;
    /// The anchor name of a $dynamicRef that lands on a $dynamicAnchor of that name.
    FTextKey DynamicName;

    // Separate flags, because 0 or a negative number is a legal limit here and no value is left to
    // mean "absent", unlike the counts, where -1 does.
    bool bHasMinimum = false, bHasMaximum = false, bHasExclusiveMinimum = false,
         bHasExclusiveMaximum = false, bHasMultipleOf = false;
    double Minimum = 0, Maximum = 0, ExclusiveMinimum = 0, ExclusiveMaximum = 0, MultipleOf = 0;

    // -1 means the keyword is absent, here and for the item and property counts. 0 is a real
    // limit: a maxLength of 0 allows just the empty string.
    int32 MinLength = -1, MaxLength = -1;
    FString PatternSource;
    FPattern Pattern;
    FString FormatName;
    // The number FindFormat gave for FormatName; a negative one means there is nothing to check.
    // Even a known format is checked only when the caller or the meta-schema asks for assertion.
    int32 Format = -1;
    bool bAssertFormat = false;

    // One schema per leading position. Items then covers the positions from PrefixItems.Num() on,
    // in each draft, whichever keywords the two came from.
    TArray<FEdge> PrefixItems;
    FEdge Items;
    FEdge Contains;
    // The default of 1 is what makes a bare "contains" demand a match. With minContains 0 the
    // keyword cannot fail for too few matches, but it still marks the items that match.
    int32 MinContains = 1, MaxContains = -1;
    int32 MinItems = -1, MaxItems = -1;
    bool bUniqueItems = false;
    FEdge UnevaluatedItems;

    // Names holds indexes into this array and pointers to the characters of its names and of those
    // in Required. After Summarize neither array may be changed without running it again.
    TArray<FNamedEdge> Properties;
    /// The names of Properties and Required, and how many distinct names Required has.
    FNameTable Names;
    // Compared with the number of required names met on the walk over an object, so a name listed
    // twice in "required" must count once.
    int32 RequiredNames = 0;
    TArray<FPatternEdge> PatternProperties;
    FEdge AdditionalProperties;
    FEdge PropertyNames;
    TArray<FString> Required;
    int32 MinProperties = -1, MaxProperties = -1;
    TArray<FDependentRequired> DependentRequired;
    TArray<FNamedEdge> DependentSchemas;
    FEdge UnevaluatedProperties;

    TArray<FEdge> AllOf, AnyOf, OneOf;
    // Then and Else are emptied when there is no If, so a set Then or Else implies that If is set.
    FEdge Not, If, Then, Else;
    bool bHasConst = false;
    // Kept beside ConstValue so that the error message can show the wanted value; the comparison
    // itself uses ConstValue.
    TSharedPtr<FJsonValue> Const;
    FAllowedValues ConstValue;
    bool bHasEnum = false;
    FAllowedValues EnumValues;
};

/// Builds the node's name table and sets its groups of keywords from what it holds.
void Summarize(FNode& Node)
{
    // The sum is an upper bound, since a name in both lists gets one entry. With properties a, b
    // and required b, c, c the table is sized for 5 names (32 slots), holds 3 entries, and
    // RequiredNames becomes 2. It must run after CompileNode has filled both arrays.
    Node.Names.Reset(Node.Properties.Num() + Node.Required.Num());
    for (int32 Index = 0; Index < Node.Properties.Num(); ++Index)
    {
        Node.Names.Add(View(Node.Properties[Index].Name)).Property = Index;
    }
    Node.RequiredNames = 0;
    for (const FString& Name : Node.Required)
    {
        FNameTable::FEntry& Entry = Node.Names.Add(View(Name));
        // Counts the name only the first time it is seen as required; the flag set on the next
        // line makes a repeat add 0.
        Node.RequiredNames += Entry.bRequired ? 0 : 1;
        Entry.bRequired = true;
    }
    // A group flag has to cover each keyword its Check method handles. A keyword added to a method
    // but left out here would be skipped without a word on nodes that have nothing else of that
    // group.
    Node.bHasReferences = Node.Ref.Node || Node.DynamicRef.Node;
    Node.bHasValueChecks = Node.Types || Node.bHasConst || Node.bHasEnum;
    Node.bHasNumberChecks = Node.bHasMinimum || Node.bHasMaximum || Node.bHasExclusiveMinimum ||
                            Node.bHasExclusiveMaximum || Node.bHasMultipleOf;
    Node.bHasStringChecks =
        Node.MinLength >= 0 || Node.MaxLength >= 0 || Node.Pattern.IsValid() || Node.Format >= 0;
    // The unevaluated keywords are left out on purpose of these groups: they run after the rest,
    // under bGathers. MinContains and MaxContains are left out as well, since they mean nothing
    // without Contains.
    Node.bHasArrayChecks = Node.MinItems >= 0 || Node.MaxItems >= 0 || Node.bUniqueItems ||
                           Node.PrefixItems.Num() > 0 || Node.Items.Node || Node.Contains.Node;
    Node.bHasObjectChecks = Node.MinProperties >= 0 || Node.MaxProperties >= 0 ||
                            Node.Required.Num() > 0 || Node.DependentRequired.Num() > 0 ||
                            !Node.Names.IsEmpty() || Node.PatternProperties.Num() > 0 ||
                            Node.AdditionalProperties.Node || Node.PropertyNames.Node ||
                            Node.DependentSchemas.Num() > 0;
    // Then and Else need no test of their own, because CompileNode clears them when If is absent.
    Node.bHasCombinations = Node.AllOf.Num() > 0 || Node.AnyOf.Num() > 0 || Node.OneOf.Num() > 0 ||
                            Node.Not.Node || Node.If.Node;
}

/// A schema resource: a document root or a subschema with an $id of its own.
struct FResource
{
    // The base that the $id and $ref values inside this resource are resolved against.
    FString Uri;
    const FJsonValue* Value = nullptr;
    EDraft Draft = EDraft::Draft2020;
    // Turned off when the meta-schema has a $vocabulary that does not list the validation
    // vocabulary. CompileNode then ignores keywords such as "type" and "minimum", while references
    // and applicators go on working.
    bool bValidation = true;
    bool bFormatAssertion = false;
    // Keyed by the bare name without "#". A $dynamicAnchor is entered here as well as in
    // DynamicAnchors, so that a plain $ref can reach it too.
    std::unordered_map<FTextKey, const FJsonValue*> Anchors;
    std::unordered_map<FTextKey, const FJsonValue*> DynamicAnchors;
    /// The nodes of DynamicAnchors, once compiled.
    std::unordered_map<FTextKey, FNode*> DynamicNodes;
};

// Gives null both for a value that is no object and for an object value without an object behind
// it, so callers need one test. The pointer returned is to the shared pointer inside Value and
// lasts no longer than Value does.
const TSharedPtr<FJsonObject>* ObjectOf(const FJsonValue& Value)
{
    const TSharedPtr<FJsonObject>* Object = nullptr;
    return Value.TryGetObject(Object) && Object->IsValid() ? Object : nullptr;
}

// Null means missing. A field written as JSON null is a value of its own and is returned, so
// "const": null is seen as present.
const FJsonValue* FieldOf(const FJsonObject& Object, const TCHAR* Name)
{
    const TSharedPtr<FJsonValue>* Field = Object.Values.Find(Name);
    return Field && Field->IsValid() ? Field->Get() : nullptr;
}

// The type is tested first because the engine's TryGetString also converts numbers and booleans to
// text, which would let "$ref": 5 pass as a string.
bool StringOf(const FJsonValue* Value, FString& Out)
{
    return Value && Value->Type == EJson::String && Value->TryGetString(Out);
}

/// Whether Value is a whole number (as JSON sees 1.0, a whole number too).
bool IsWhole(double Value)
{
    // The finite test comes first, since infinity equals its own floor. 2.0 passes and 2.5 does
    // not.
    return std::isfinite(Value) && std::floor(Value) == Value;
}

uint8 KindOf(const FJsonValue& Value)
{
    switch (Value.Type)
    {
        case EJson::Null:
            return TypeNull;
        case EJson::Boolean:
            return TypeBoolean;
        case EJson::String:
            return TypeString;
        case EJson::Number:
            // A whole number carries both bits: 3 and 3.0 give number and integer, 3.5 gives
            // number alone.
            return IsWhole(Value.AsNumber()) ? TypeNumber | TypeInteger : TypeNumber;
        case EJson::Array:
            return TypeArray;
        case EJson::Object:
            return ObjectOf(Value) ? TypeObject : 0;
        default:
            return 0;
    }
}

/// Whether Value is of one of Types; a number is read only when integers alone are allowed.
bool OfTypes(uint8 Types, const FJsonValue& Value)
{
    // For a set with "number" in it the first test settles the matter without reading the value.
    // For "integer" alone, 2.5 falls through to KindOf, whose number bit is not in the set, and is
    // refused.
    return (Value.Type == EJson::Number && (Types & TypeNumber)) || (Types & KindOf(Value));
}

void FAllowedValues::Add(const TSharedPtr<FJsonValue>& Value)
{
    // Invalid pointers are dropped, which lets Contains dereference its entries freely. A JSON
    // null is a valid value of type Null and goes to Others.
    if (Value.IsValid() && Value->Type == EJson::String)
    {
        Texts.Add(Value->AsString());
    }
    else if (Value.IsValid())
    {
        Others.Add(Value);
    }
}

/// Equality of two values of the same kind that is neither an array nor an object.
bool ScalarEqual(const FJsonValue& X, const FJsonValue& Y)
{
    // Both values must already be of the same type. The default case is reached by null, and two
    // nulls are equal. Numbers compare as doubles, so 1 equals 1.0.
    switch (X.Type)
    {
        case EJson::Number:
            return X.AsNumber() == Y.AsNumber();
        case EJson::Boolean:
            return X.AsBool() == Y.AsBool();
        case EJson::String:
            return SameText(X.AsString(), Y.AsString());
        default:
            return true;
    }
}

bool IsContainer(EJson Kind)
{
    return Kind == EJson::Array || Kind == EJson::Object;
}

/// Deep equality of JSON values (numbers by value), without recursion.
bool JsonEqual(const FJsonValue& A, const FJsonValue& B)
{
    // Answers for a scalar at once, without allocating the list below. If A is a container and B
    // is not, the type test in the loop finds that out.
    if (!IsContainer(A.Type))
    {
        return A.Type == B.Type && ScalarEqual(A, B);
    }
    TArray<TPair<const FJsonValue*, const FJsonValue*>> Pending;
    Pending.Add(TPair<const FJsonValue*, const FJsonValue*>(&A, &B));
    while (Pending.Num() > 0)
    {
        // Pairs still to compare. They may be taken in whatever order, as the first difference
        // ends the work and the values are equal only when the list runs dry.
        const TPair<const FJsonValue*, const FJsonValue*> Pair = Pending.Pop(false);
        const FJsonValue& X = *Pair.Key;
        const FJsonValue& Y = *Pair.Value;
        if (X.Type != Y.Type)
        {
            return false;
        }
        if (!IsContainer(X.Type) && !ScalarEqual(X, Y))
        {
            return false;
        }
        switch (X.Type)
        {
            case EJson::Array:
            {
                const TArray<TSharedPtr<FJsonValue>>& XItems = X.AsArray();
                const TArray<TSharedPtr<FJsonValue>>& YItems = Y.AsArray();
                if (XItems.Num() != YItems.Num())
                {
                    return false;
                }
                // Queues the items instead of comparing them here. For [1,[2]] and [1,[3]] the
                // pairs (1,1) and ([2],[3]) go in; the second comes out first, queues (2,3), and
                // that pair ends the comparison with false.
                for (int32 Index = 0; Index < XItems.Num(); ++Index)
                {
                    if (!XItems[Index].IsValid() || !YItems[Index].IsValid())
                    {
                        return false;
                    }
                    Pending.Add(TPair<const FJsonValue*, const FJsonValue*>(XItems[Index].Get(),
                                                                            YItems[Index].Get()));
                }
                break;
            }
            case EJson::Object:
            {
                const TSharedPtr<FJsonObject>* XObject = ObjectOf(X);
                const TSharedPtr<FJsonObject>* YObject = ObjectOf(Y);
                // The names are compared before the fields, because Find below ignores letter case
                // and would pair "Id" with "id".
                if (!XObject || !YObject || !TesselExtrasCanonical::SameNames(**XObject, **YObject))
                {
                    return false;
                }
                for (const auto& Field : (*XObject)->Values)
                {
                    const TSharedPtr<FJsonValue>* Other = (*YObject)->Values.Find(Field.Key);
                    if (!Other || !Other->IsValid() || !Field.Value.IsValid())
                    {
                        return false;
                    }
                    Pending.Add(TPair<const FJsonValue*, const FJsonValue*>(Field.Value.Get(),
                                                                            Other->Get()));
                }
                break;
            }
            default:
                break;
        }
    }
    return true;
}

bool FAllowedValues::Contains(const FJsonValue& Value) const
{
    if (Value.Type == EJson::String)
    {
        // With no string among the allowed values the answer is known without copying the
        // instance's text.
        if (Texts.Num() == 0)
        {
            return false;
        }
        const FString Text = Value.AsString();
        for (const FString& Allowed : Texts)
        {
            if (SameText(Text, Allowed))
            {
                return true;
            }
        }
        return false;
    }
    // Compares by kind first, so an object instance is walked only against allowed objects. An
    // empty enum has no entries in either list and therefore allows nothing.
    for (const TSharedPtr<FJsonValue>& Allowed : Others)
    {
        if (Allowed->Type == Value.Type && JsonEqual(Value, *Allowed))
        {
            return true;
        }
    }
    return false;
}

/// A short text of a value for messages.
FString Describe(const FJsonValue& Value)
{
    switch (Value.Type)
    {
        case EJson::Null:
            return TEXT("null");
        case EJson::Boolean:
            return Value.AsBool() ? TEXT("true") : TEXT("false");
        case EJson::Number:
            return FormatNumber(Value.AsNumber());
        case EJson::String:
        {
            const FString Text = Value.AsString();
            constexpr int32 Shown = 40;
            // Keeps messages short: a text of 41 characters is shown as its first 40 followed by
            // "...". Arrays and objects are named by their kind and not printed.
            return Text.Len() > Shown ? TEXT("\"") + Text.Left(Shown) + TEXT("...\"")
                                      : TEXT("\"") + Text + TEXT("\"");
        }
        case EJson::Array:
            return TEXT("the array");
        default:
            return TEXT("the object");
    }
}

/// The schema's type names, each at the bit of a type set that stands for it.
constexpr int32 NumTypeBits = 7;
const TCHAR* const TypeNamesByBit[NumTypeBits] = {TEXT("null"),   TEXT("boolean"), TEXT("object"),
                                                  TEXT("array"),  TEXT("number"),  TEXT("string"),
                                                  TEXT("integer")};

// Lists the names in bit order and not in the schema's order: for ["string", "null"] the text is
// "null or string".
FString TypeNames(uint8 Types)
{
    FString Text;
    for (int32 Bit = 0; Bit < NumTypeBits; ++Bit)
    {
        if (Types & (1 << Bit))
        {
            Text += Text.IsEmpty() ? TEXT("") : TEXT(" or ");
            Text += TypeNamesByBit[Bit];
        }
    }
    return Text;
}

const TCHAR* const Draft2020Uri = TEXT("https://json-schema.org/draft/2020-12/schema");
const TCHAR* const Draft2019Uri = TEXT("https://json-schema.org/draft/2019-09/schema");
const TCHAR* const Draft7Uri = TEXT("http://json-schema.org/draft-07/schema");
// A schema without an $id gets this base; it is left out of the locations reported.
const TCHAR* const DefaultBase = TEXT("tessel:///schema.json");

/// A schema location as messages show it: without the base of a schema that has no $id.
FString Shown(const FString& Location)
{
    return Location.StartsWith(DefaultBase, ESearchCase::CaseSensitive)
               ? Location.RightChop(FString(DefaultBase).Len())
               : Location;
}

/// The draft a $schema URI names, when it names a standard one.
bool DraftOfMetaSchema(const FString& Uri, EDraft& OutDraft)
{
    FString Fragment;
    FString Base = SplitFragment(Uri, Fragment);
    // An empty fragment is accepted, so a $schema that ends in a bare "#" still names its draft.
    // OutDraft is left alone whenever the result is false, and Scan counts on that to keep the
    // draft it inherited.
    if (!Fragment.IsEmpty())
    {
        return false;
    }
    if (SameText(Base, Draft2020Uri))
    {
        OutDraft = EDraft::Draft2020;
        return true;
    }
    if (SameText(Base, Draft2019Uri))
    {
        OutDraft = EDraft::Draft2019;
        return true;
    }
    // Drafts 4 and 6 are compiled by the rules of draft 7; there is no separate handling for them.
    if (SameText(Base, Draft7Uri) ||
        SameText(Base, TEXT("https://json-schema.org/draft-07/schema")) ||
        SameText(Base, TEXT("http://json-schema.org/draft-06/schema")) ||
        SameText(Base, TEXT("http://json-schema.org/draft-04/schema")))
    {
        OutDraft = EDraft::Draft7;
        return true;
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The set: documents, resources, nodes
// ---------------------------------------------------------------------------------------------

class FJsonSchemaSetImplementation
{
public:
    // Not owned: the set neither deletes it nor extends its life, so it must still exist whenever
    // Compile runs. Null means that just the added and built-in documents can be found.
    IJsonSchemaLoader* Loader = nullptr;
    /// Every document added or loaded, kept alive for the nodes that point into it.
    TArray<TSharedPtr<FJsonValue>> Documents;
    // A deque, because locations, nodes and ResourcesByUri hold pointers to its elements, and
    // appending to a deque does not move the elements already there. Nodes is a deque for the same
    // reason.
    std::deque<FResource> Resources;
    std::unordered_map<FTextKey, FResource*> ResourcesByUri;
    /// Documents added but not scanned yet, by URI; scanned when first named (so a draft 7
    /// document is scanned as draft 7 once the schema that names it is known).
    std::unordered_map<FTextKey, TSharedPtr<FJsonValue>> Pending;
    // Where Scan found each schema object, by the identity of the object. Resolve and Child look
    // here first, so that a schema below its own $id gets that resource as its base, however it
    // was reached.
    std::unordered_map<const void*, FLocation> Locations;
    std::deque<FNode> Nodes;
    // One node per schema object. This is what ends the compiling of a recursive schema: a "$ref":
    // "#" finds the root's node here instead of making a new one.
    std::unordered_map<const void*, FNode*> NodesByValue;
    // Nodes that were made but not compiled yet. Compiling one may add more, and the loops in
    // Compile and CompileDynamicAnchors run until the list is empty or an error is set.
    TArray<FNode*> Work;
    // Null until a Compile has fully succeeded; Validate and IsCompiled both go by it.
    FNode* Root = nullptr;
    /// Whether a $dynamicRef looks its anchor up in the dynamic scope, which is kept only then.
    bool bDynamicScope = false;
    EDraft DefaultDraft = EDraft::Draft2020;
    FString Error;

    bool Compile(const TSharedPtr<FJsonValue>& Schema, EDraft Draft);

    // Keeps the first message, since the innermost cause is reported first. When a loaded document
    // is not JSON, FindResource reports that, and Resolve's later "is not known" does not replace
    // it. Returns false so that callers can return the call itself.
    bool Fail(const FString& Message)
    {
        if (Error.IsEmpty())
        {
            Error = Message;
        }
        return false;
    }

    /// The resource of a document or subschema URI, scanning an added or loaded document first.
    FResource* FindResource(const FString& Uri, EDraft Draft);

    /// Registers the resources and anchors of Document, found at Uri.
    bool Scan(const FString& Uri, const TSharedPtr<FJsonValue>& Document, EDraft Draft);

    /// The node of a schema value at Location, made (and queued for compiling) when new.
    FNode* NodeOf(const FJsonValue& Value, const FLocation& Location, int32 Depth);

    /// The value and location a reference names, from a schema at From.
    bool Resolve(const FString& Reference, const FLocation& From, const FJsonValue*& OutValue,
                 FLocation& OutLocation, EDraft Draft);

    bool CompileNode(FNode& Node, const FJsonValue& Value, const FLocation& Location);
    bool CompileDynamicAnchors();
    FEdge Child(const FNode& Parent, const FJsonValue* Value, const FLocation& ParentLocation,
                const FString& Path);
};

namespace
{
struct FScanItem
{
    // Points into the document being scanned, which Documents already holds at that time.
    const FJsonValue* Value;
    FResource* Resource;
    FString Pointer;
    int32 Depth;
};

/// Calls Visit(Value, PathSegment) for each subschema that Object's keywords hold in Draft
/// (PathSegment such as "/properties/name" or "/allOf/2").
template <typename FVisit>
void ForEachSubschema(const FJsonObject& Object, EDraft Draft, FVisit&& Visit)
{
    // "items" stands here and in Lists as well, because it may hold one schema or an array of
    // them; the type of the value decides which loop visits it. A value of the wrong type is
    // passed over in silence, and CompileNode is the one to report it.
    static const TCHAR* const Single[] = {TEXT("additionalProperties"),
                                          TEXT("propertyNames"),
                                          TEXT("contains"),
                                          TEXT("not"),
                                          TEXT("if"),
                                          TEXT("then"),
                                          TEXT("else"),
                                          TEXT("additionalItems"),
                                          TEXT("items"),
                                          TEXT("unevaluatedProperties"),
                                          TEXT("unevaluatedItems"),
                                          TEXT("contentSchema")};
    static const TCHAR* const Maps[] = {
        TEXT("properties"),  TEXT("patternProperties"), TEXT("$defs"),
        TEXT("definitions"), TEXT("dependentSchemas"),  TEXT("dependencies")};
    static const TCHAR* const Lists[] = {TEXT("allOf"), TEXT("anyOf"), TEXT("oneOf"),
                                         TEXT("prefixItems"), TEXT("items")};
    const bool bModern = Draft != EDraft::Draft7;
    for (const TCHAR* Name : Single)
    {
        const FString Keyword(Name);
        const bool bModernOnly = Keyword == TEXT("unevaluatedProperties") ||
                                 Keyword == TEXT("unevaluatedItems") ||
                                 Keyword == TEXT("contentSchema");
        // A keyword the draft does not have is not searched for schemas, so an $id or anchor
        // inside it is not registered.
        if ((bModernOnly && !bModern) ||
            (Keyword == TEXT("additionalItems") && Draft == EDraft::Draft2020))
        {
            continue;
        }
        const FJsonValue* Field = FieldOf(Object, Name);
        if (Field && (Field->Type == EJson::Object || Field->Type == EJson::Boolean))
        {
            Visit(*Field, TEXT("/") + Keyword);
        }
    }
    for (const TCHAR* Name : Maps)
    {
        const FString Keyword(Name);
        if ((Keyword == TEXT("$defs") || Keyword == TEXT("dependentSchemas")) && !bModern)
        {
            continue;
        }
        // Schemas under a skipped map can still be referenced by pointer: Resolve walks the raw
        // JSON for "#/definitions/x" and falls back to the pointer itself as the location.
        if ((Keyword == TEXT("definitions") || Keyword == TEXT("dependencies")) &&
            Draft == EDraft::Draft2020)
        {
            continue;
        }
        const FJsonValue* Field = FieldOf(Object, Name);
        const TSharedPtr<FJsonObject>* Map = Field ? ObjectOf(*Field) : nullptr;
        if (!Map)
        {
            continue;
        }
        for (const auto& Entry : (*Map)->Values)
        {
            if (Entry.Value.IsValid() &&
                (Entry.Value->Type == EJson::Object || Entry.Value->Type == EJson::Boolean))
            {
                // Both parts of the segment matter: a property named "a/b" gives
                // "/properties/a~1b", the form in which a pointer has to spell it.
                Visit(*Entry.Value,
                      TEXT("/") + Keyword + TEXT("/") + EscapePointerToken(Entry.Key));
            }
        }
    }
    for (const TCHAR* Name : Lists)
    {
        const FString Keyword(Name);
        if ((Keyword == TEXT("prefixItems") && Draft != EDraft::Draft2020) ||
            (Keyword == TEXT("items") && Draft == EDraft::Draft2020))
        {
            continue;
        }
        const FJsonValue* Field = FieldOf(Object, Name);
        if (!Field || Field->Type != EJson::Array)
        {
            continue;
        }
        const TArray<TSharedPtr<FJsonValue>>& Items = Field->AsArray();
        for (int32 Index = 0; Index < Items.Num(); ++Index)
        {
            if (Items[Index].IsValid() &&
                (Items[Index]->Type == EJson::Object || Items[Index]->Type == EJson::Boolean))
            {
                Visit(*Items[Index], FString::Printf(TEXT("/%s/%d"), Name, Index));
            }
        }
    }
}

/// The key that identifies a schema value: its object, so every wrapper of one object is one
/// schema. Booleans have none (the reader shares them), so they are never looked up.
const void* IdentityOf(const FJsonValue& Value)
{
    const TSharedPtr<FJsonObject>* Object = ObjectOf(Value);
    return Object ? static_cast<const void*>(Object->Get()) : nullptr;
}
} // namespace

// Looks in a fixed order: resources already scanned, documents added but still waiting, built-in
// documents, and then the loader. Scanning may lead to further calls of this method through a
// $schema; those end because Scan registers a document's URI before it looks inside.
FResource* FJsonSchemaSetImplementation::FindResource(const FString& Uri, EDraft Draft)
{
    const FTextKey UriKey = Key(Uri);
    auto Found = ResourcesByUri.find(UriKey);
    if (Found != ResourcesByUri.end())
    {
        return Found->second;
    }
    TSharedPtr<FJsonValue> Document;
    auto Waiting = Pending.find(UriKey);
    if (Waiting != Pending.end())
    {
        Document = Waiting->second;
        // Taken out before the scan, so a waiting document is scanned once; a mention of the same
        // URI from inside it is answered by ResourcesByUri.
        Pending.erase(Waiting);
    }
    else
    {
        FString Text;
        const TCHAR* BuiltIn = FindBuiltInDocument(Uri);
        if (BuiltIn)
        {
            Text = BuiltIn;
        }
        else if (!Loader || !Loader->Load(Uri, Text))
        {
            // No message is set here. The callers know which reference or $schema asked for the
            // document and name it in theirs.
            return nullptr;
        }
        FString ParseError;
        Document = FJsonSchemaSet::ParseValue(Text, ParseError);
        if (!Document.IsValid())
        {
            Fail(FString::Printf(TEXT("the document '%s' is not JSON: %s"), *Uri, *ParseError));
            return nullptr;
        }
    }
    if (!Scan(Uri, Document, Draft))
    {
        return nullptr;
    }
    // Looks the URI up anew, because the scan has added entries since the first search and the old
    // iterator says nothing about them.
    Found = ResourcesByUri.find(UriKey);
    return Found != ResourcesByUri.end() ? Found->second : nullptr;
}

bool FJsonSchemaSetImplementation::Scan(const FString& Uri, const TSharedPtr<FJsonValue>& Document,
                                        EDraft Draft)
{
    // Stored before anything else, as resources, anchors and nodes will hold raw pointers into the
    // document.
    Documents.Add(Document);
    auto NewResource = [this](const FString& ResourceUri, const FJsonValue& Value,
                              EDraft ResourceDraft) -> FResource*
    {
        Resources.emplace_back();
        FResource& Resource = Resources.back();
        Resource.Uri = ResourceUri;
        Resource.Value = &Value;
        Resource.Draft = ResourceDraft;
        // emplace leaves an existing entry alone, so a URI that is already registered keeps its
        // resource. Compile erases the default base beforehand for that reason.
        ResourcesByUri.emplace(Key(ResourceUri), &Resource);
        return &Resource;
    };
    TArray<FScanItem> Items;
    // The root is registered under the URI the document was asked for, before its own $id is read.
    // A $id that differs adds a second resource for the same root.
    Items.Add({Document.Get(), NewResource(Uri, *Document, Draft), FString(), 0});
    while (Items.Num() > 0)
    {
        FScanItem Item = Items.Pop();
        if (Item.Depth > MaxSchemaDepth)
        {
            return Fail(
                FString::Printf(TEXT("the schema nests deeper than %d levels"), MaxSchemaDepth));
        }
        const TSharedPtr<FJsonObject>* Object = ObjectOf(*Item.Value);
        // A boolean schema has no keywords, so there is nothing to register or to visit below it.
        if (!Object)
        {
            continue;
        }
        const FJsonObject& Schema = **Object;
        FResource* Resource = Item.Resource;
        FString Pointer = Item.Pointer;
        // $schema switches the draft of the resource it starts.
        EDraft ItemDraft = Resource->Draft;
        FString MetaSchema;
        const bool bHasMetaSchema = StringOf(FieldOf(Schema, TEXT("$schema")), MetaSchema);
        if (bHasMetaSchema)
        {
            DraftOfMetaSchema(MetaSchema, ItemDraft);
        }
        FString Id;
        const bool bHasRef = FieldOf(Schema, TEXT("$ref")) != nullptr;
        // In draft 7 the neighbours of a $ref are ignored, and that includes $id: it must not
        // change the base the reference is resolved against.
        if (StringOf(FieldOf(Schema, TEXT("$id")), Id) && !(ItemDraft == EDraft::Draft7 && bHasRef))
        {
            // Draft 7 has no $anchor and writes a plain-name anchor as an $id: "#item" registers
            // "item" in the current resource and leaves the base as it is.
            if (ItemDraft == EDraft::Draft7 && Id.Len() > 0 && Id[0] == TEXT('#'))
            {
                FString Anchor;
                SplitFragment(Id, Anchor);
                Resource->Anchors.emplace(Key(Anchor), Item.Value);
            }
            else
            {
                FString Fragment;
                // The $id is resolved against the enclosing resource: below a base that ends in
                // "/schemas/root.json", "item.json" becomes the one ending in
                // "/schemas/item.json".
                const FString Absolute = SplitFragment(ResolveUri(Resource->Uri, Id), Fragment);
                // A root whose $id equals the URI it was found under already has its resource, so
                // no second one is made.
                if (Item.Value != Document.Get() || !SameText(Absolute, Uri))
                {
                    if (ResourcesByUri.count(Key(Absolute)) == 0)
                    {
                        Resource = NewResource(Absolute, *Item.Value, ItemDraft);
                    }
                    else
                    {
                        Resource = ResourcesByUri[Key(Absolute)];
                    }
                }
                // Pointers start over at a new base. A subschema at "/properties/a" with an $id
                // records its own "/items" as just "/items", which is how a reference relative to
                // the new URI spells it.
                Pointer.Empty();
                if (!Fragment.IsEmpty() && ItemDraft == EDraft::Draft7)
                {
                    Resource->Anchors.emplace(Key(Fragment), Item.Value);
                }
            }
        }
        // Draft and vocabularies belong to a whole resource, so they are set at its root and
        // nowhere below.
        if (Item.Value == Document.Get() || Resource->Value == Item.Value)
        {
            Resource->Draft = ItemDraft;
            if (bHasMetaSchema)
            {
                EDraft Known;
                if (!DraftOfMetaSchema(MetaSchema, Known))
                {
                    // A meta-schema of its own: its vocabularies say what applies.
                    FString MetaFragment;
                    const FString MetaUri = SplitFragment(MetaSchema, MetaFragment);
                    // May scan the meta-schema as a document of its own, nested inside this scan.
                    // One whose $schema names itself does not loop, since its URI is registered by
                    // the time the name is read.
                    FResource* Meta = FindResource(MetaUri, EDraft::Draft2020);
                    if (!Meta)
                    {
                        return Fail(FString::Printf(
                            TEXT("the meta-schema '%s' is not known (nothing is fetched)"),
                            *MetaSchema));
                    }
                    const TSharedPtr<FJsonObject>* MetaObject = ObjectOf(*Meta->Value);
                    const FJsonValue* Vocabularies =
                        MetaObject ? FieldOf(**MetaObject, TEXT("$vocabulary")) : nullptr;
                    const TSharedPtr<FJsonObject>* VocabularyMap =
                        Vocabularies ? ObjectOf(*Vocabularies) : nullptr;
                    Resource->Draft = Meta->Draft;
                    if (VocabularyMap)
                    {
                        // A $vocabulary lists what applies, so validation starts as off and is
                        // turned on again by its entry. One that lists just the core and
                        // applicator vocabularies leaves "type" and "minimum" without effect.
                        // Without a $vocabulary the default of true stands.
                        Resource->bValidation = false;
                        for (const auto& Vocabulary : (*VocabularyMap)->Values)
                        {
                            const FString& Name = Vocabulary.Key;
                            const bool bKnown = Name.StartsWith(
                                TEXT("https://json-schema.org/draft/2020-12/vocab/"));
                            if (Name ==
                                TEXT("https://json-schema.org/draft/2020-12/vocab/validation"))
                            {
                                Resource->bValidation = true;
                            }
                            if (Name ==
                                TEXT(
                                    "https://json-schema.org/draft/2020-12/vocab/format-assertion"))
                            {
                                Resource->bFormatAssertion = true;
                            }
                            // An unknown vocabulary marked true is required and stops the
                            // compilation; marked false it is optional, and its keywords are
                            // ignored.
                            if (!bKnown && Vocabulary.Value.IsValid() && Vocabulary.Value->AsBool())
                            {
                                return Fail(FString::Printf(
                                    TEXT("the schema requires the vocabulary '%s', which is not "
                                         "supported"),
                                    *Name));
                            }
                        }
                    }
                }
            }
        }
        // Registered with the resource in force after $id was handled, so an anchor next to an $id
        // belongs to the new resource and not to the enclosing one.
        if (ItemDraft != EDraft::Draft7)
        {
            FString Anchor;
            if (StringOf(FieldOf(Schema, TEXT("$anchor")), Anchor))
            {
                Resource->Anchors.emplace(Key(Anchor), Item.Value);
            }
            if (StringOf(FieldOf(Schema, TEXT("$dynamicAnchor")), Anchor))
            {
                Resource->Anchors.emplace(Key(Anchor), Item.Value);
                Resource->DynamicAnchors.emplace(Key(Anchor), Item.Value);
            }
        }
        // Entered for objects only, as booleans have been passed over above. Resource and Pointer
        // are the values after a possible $id.
        Locations.emplace(IdentityOf(*Item.Value), FLocation{Resource, Pointer});
        ForEachSubschema(Schema, ItemDraft,
                         [&](const FJsonValue& Sub, const FString& Segment) {
                             // Children inherit the resource and extend its pointer, so from
                             // "/properties/a" the segment "/items" gives "/properties/a/items".
                             // Going through the Items list keeps a deep schema from using the
                             // machine stack.
                             Items.Add({&Sub, Resource, Pointer + Segment, Item.Depth + 1});
                         });
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Compiling
// ---------------------------------------------------------------------------------------------

namespace
{
/// A count keyword: a whole number of at least 0 (saturated into int32).
bool ReadCount(const FJsonValue* Value, int32& Out)
{
    // Takes 3 and 3.0, and refuses 2.5, -1 and "3". Out keeps its old value on refusal.
    if (!Value || Value->Type != EJson::Number || !IsWhole(Value->AsNumber()) ||
        Value->AsNumber() < 0)
    {
        return false;
    }
    const double Number = Value->AsNumber();
    // The limit is applied before the cast, because casting a double that does not fit into int32
    // is undefined. 1e10 becomes 2147483647, which no length or count can exceed.
    Out = Number > 2147483647.0 ? 2147483647 : static_cast<int32>(Number);
    return true;
}

bool ReadNumber(const FJsonValue* Value, double& Out)
{
    if (!Value || Value->Type != EJson::Number)
    {
        return false;
    }
    Out = Value->AsNumber();
    return true;
}

// Out may hold the names read so far when the result is false, so callers must give up on it then.
// An empty array succeeds; "type", which may not be empty, tests that itself.
bool ReadStrings(const FJsonValue* Value, TArray<FString>& Out)
{
    if (!Value || Value->Type != EJson::Array)
    {
        return false;
    }
    for (const TSharedPtr<FJsonValue>& Item : Value->AsArray())
    {
        FString Text;
        if (!StringOf(Item.Get(), Text))
        {
            return false;
        }
        Out.Add(Text);
    }
    return true;
}

// Compares the name exactly; "integer" is at position 6 and gives the bit 64. OutBit is not
// touched for an unknown name.
bool TypeBit(const FString& Name, uint8& OutBit)
{
    for (int32 Bit = 0; Bit < NumTypeBits; ++Bit)
    {
        if (SameText(Name, TypeNamesByBit[Bit]))
        {
            OutBit = static_cast<uint8>(1 << Bit);
            return true;
        }
    }
    return false;
}

FPattern MakePattern(const FString& Ecma)
{
    FPattern Pattern;
    FString Icu;
    // The translation runs first for each pattern, even one that the simple matcher will take, so
    // both matchers refuse the same patterns. A refused one comes back with neither matcher set.
    if (!TranslateEcmaPattern(Ecma, Icu))
    {
        return Pattern;
    }
    auto Simple = std::make_shared<FSimplePattern>();
    // The simple matcher compiles the pattern as written, while the engine gets the translated
    // text; mixing them up would give the engine syntax it may read differently.
    if (Simple->Compile(Ecma))
    {
        Pattern.Simple = Simple;
    }
    else
    {
        Pattern.Engine = std::make_shared<FRegexPattern>(Icu);
    }
    return Pattern;
}
} // namespace

// Finds or makes the node, but does not compile it: a new object node goes onto Work. Callers can
// therefore link to nodes that are still empty, which makes cycles possible and keeps the compiler
// from recursing.
FNode* FJsonSchemaSetImplementation::NodeOf(const FJsonValue& Value, const FLocation& Location,
                                            int32 Depth)
{
    if (Depth > MaxSchemaDepth)
    {
        Fail(FString::Printf(TEXT("the schema nests deeper than %d levels"), MaxSchemaDepth));
        return nullptr;
    }
    const FString Where = Location.Resource->Uri + TEXT("#") + Location.Pointer;
    // A boolean has no identity to be found by, so each use gets a node of its own, with the
    // location of that use. It is complete here and is not queued.
    if (Value.Type == EJson::Boolean)
    {
        Nodes.emplace_back();
        FNode& Node = Nodes.back();
        Node.bIsBool = true;
        Node.BoolValue = Value.AsBool();
        Node.bCompiled = true;
        Node.Location = Where;
        Node.Resource = Location.Resource;
        return &Node;
    }
    const void* Identity = IdentityOf(Value);
    if (!Identity)
    {
        Fail(FString::Printf(TEXT("the schema at '%s' is neither an object nor a boolean"),
                             *Shown(Where)));
        return nullptr;
    }
    auto Found = NodesByValue.find(Identity);
    // The first location stays with the node; a later caller's Location and Depth are not
    // recorded.
    if (Found != NodesByValue.end())
    {
        return Found->second;
    }
    Nodes.emplace_back();
    FNode& Node = Nodes.back();
    Node.Source = &Value;
    Node.Where = Location;
    Node.Resource = Location.Resource;
    Node.Location = Where;
    Node.Depth = Depth;
    // Entered before the node is compiled, so a reference back to it from its own keywords finds
    // it.
    NodesByValue.emplace(Identity, &Node);
    Work.Add(&Node);
    return &Node;
}

bool FJsonSchemaSetImplementation::Resolve(const FString& Reference, const FLocation& From,
                                           const FJsonValue*& OutValue, FLocation& OutLocation,
                                           EDraft Draft)
{
    FString Fragment;
    // Against the base of the enclosing resource, "#/definitions/a" gives that resource's own URI
    // with the fragment "/definitions/a", and "other.json" gives a neighbouring document with no
    // fragment.
    const FString Target = ResolveUri(From.Resource->Uri, Reference);
    const FString DocumentUri = SplitFragment(Target, Fragment);
    FResource* Resource = FindResource(DocumentUri, Draft);
    if (!Resource)
    {
        return Fail(FString::Printf(TEXT("the reference '%s' names the document '%s', which is not "
                                         "known (nothing is fetched)"),
                                    *Reference, *DocumentUri));
    }
    // With an empty fragment the resource's root is the target. A fragment starting with "/" is
    // walked as a pointer, and another one is looked up as an anchor name.
    const FJsonValue* Value = Resource->Value;
    if (!Fragment.IsEmpty() && Fragment[0] == TEXT('/'))
    {
        int32 Start = 1;
        // The test is <= so that a trailing slash yields a last, empty token: "/a/" is the member
        // "a" and then the member with the empty name.
        while (Value && Start <= Fragment.Len())
        {
            int32 End = Start;
            while (End < Fragment.Len() && Fragment[End] != TEXT('/'))
            {
                ++End;
            }
            FString Token = Fragment.Mid(Start, End - Start);
            // "~1" must be replaced before "~0". The token "~01" stands for "~1": in this order
            // the first replacement finds nothing and the second gives "~1", while the other order
            // would end up with "/".
            Token.ReplaceInline(TEXT("~1"), TEXT("/"), ESearchCase::CaseSensitive);
            Token.ReplaceInline(TEXT("~0"), TEXT("~"), ESearchCase::CaseSensitive);
            if (const TSharedPtr<FJsonObject>* Object = ObjectOf(*Value))
            {
                Value = FieldOf(**Object, *Token);
            }
            else if (Value->Type == EJson::Array)
            {
                const TArray<TSharedPtr<FJsonValue>>& Items = Value->AsArray();
                int32 Index = 0;
                // At most nine digits, so that Index, 999999999 at the highest, fits into int32.
                // An empty token names no element.
                bool bDigits = Token.Len() > 0 && Token.Len() < 10;
                for (int32 Char = 0; bDigits && Char < Token.Len(); ++Char)
                {
                    bDigits = Token[Char] >= TEXT('0') && Token[Char] <= TEXT('9');
                    Index = Index * 10 + (Token[Char] - TEXT('0'));
                }
                Value = bDigits && Index < Items.Num() ? Items[Index].Get() : nullptr;
            }
            else
            {
                Value = nullptr;
            }
            Start = End + 1;
        }
    }
    else if (!Fragment.IsEmpty())
    {
        auto Anchor = Resource->Anchors.find(Key(Fragment));
        Value = Anchor != Resource->Anchors.end() ? Anchor->second : nullptr;
    }
    if (!Value)
    {
        return Fail(FString::Printf(TEXT("the reference '%s' names nothing in '%s'"), *Reference,
                                    *DocumentUri));
    }
    OutValue = Value;
    // The location recorded by Scan is preferred, because the pointer may have led into a
    // subschema with its own $id, and references inside it must be resolved against that base. The
    // second test keeps booleans out, whose identity is null.
    auto Known = Locations.find(IdentityOf(*Value));
    if (Known != Locations.end() && IdentityOf(*Value))
    {
        OutLocation = Known->second;
    }
    else
    {
        // Reached for a boolean, or for an object in a place that Scan does not visit, such as a
        // keyword the draft lacks. The pointer as written in the reference then serves as its
        // location.
        OutLocation = FLocation{
            Resource, Fragment.IsEmpty() || Fragment[0] != TEXT('/') ? FString() : Fragment};
    }
    return true;
}

FEdge FJsonSchemaSetImplementation::Child(const FNode& Parent, const FJsonValue* Value,
                                          const FLocation& ParentLocation, const FString& Path)
{
    FEdge Edge;
    Edge.Path = Path;
    if (!Value)
    {
        return Edge;
    }
    auto Known = Locations.find(IdentityOf(*Value));
    // A child with its own $id was recorded under that resource, so its recorded location wins;
    // otherwise the parent's pointer is extended by Path.
    const FLocation Location =
        Known != Locations.end() && IdentityOf(*Value)
            ? Known->second
            : FLocation{ParentLocation.Resource, ParentLocation.Pointer + Path};
    Edge.Node = NodeOf(*Value, Location, Parent.Depth + 1);
    return Edge;
}

bool FJsonSchemaSetImplementation::CompileNode(FNode& Node, const FJsonValue& Value,
                                               const FLocation& Location)
{
    Node.bCompiled = true;
    // Relies on Value being an object: NodeOf puts nothing else on the work list.
    const FJsonObject& Schema = **ObjectOf(Value);
    const EDraft Draft = Node.Resource->Draft;
    const bool bModern = Draft != EDraft::Draft7;
    auto Field = [&Schema](const TCHAR* Name) { return FieldOf(Schema, Name); };
    auto Bad = [this, &Node](const TCHAR* Keyword, const TCHAR* Why)
    { return Fail(FString::Printf(TEXT("'%s' at '%s' %s"), Keyword, *Shown(Node.Location), Why)); };
    // True for an absent keyword, with Out left empty, so the calls can be chained with ||. False
    // means that the keyword is there but its value made no node.
    auto Sub = [&](const TCHAR* Name, FEdge& Out) -> bool
    {
        const FJsonValue* Value = Field(Name);
        if (!Value)
        {
            return true;
        }
        Out = Child(Node, Value, Location, FString(TEXT("/")) + Name);
        return Out.Node != nullptr;
    };
    // Refuses an empty list, so for the evaluator an array of no edges means that the keyword is
    // absent and not that it allows nothing.
    auto SubList = [&](const TCHAR* Name, TArray<FEdge>& Out) -> bool
    {
        const FJsonValue* Value = Field(Name);
        if (!Value)
        {
            return true;
        }
        if (Value->Type != EJson::Array || Value->AsArray().Num() == 0)
        {
            return Bad(Name, TEXT("must be a non-empty array of schemas"));
        }
        const TArray<TSharedPtr<FJsonValue>>& Items = Value->AsArray();
        for (int32 Index = 0; Index < Items.Num(); ++Index)
        {
            Out.Add(Child(Node, Items[Index].Get(), Location,
                          FString::Printf(TEXT("/%s/%d"), Name, Index)));
            if (!Out.Last().Node)
            {
                return false;
            }
        }
        return true;
    };
    // The order of Out is the order of the map; for properties the positions in it become the
    // indexes kept in the name table.
    auto SubMap = [&](const TCHAR* Name, TArray<FNamedEdge>& Out) -> bool
    {
        const FJsonValue* Value = Field(Name);
        if (!Value)
        {
            return true;
        }
        const TSharedPtr<FJsonObject>* Map = ObjectOf(*Value);
        if (!Map)
        {
            return Bad(Name, TEXT("must be an object of schemas"));
        }
        for (const auto& Entry : (*Map)->Values)
        {
            FNamedEdge Named;
            Named.Name = Entry.Key;
            Named.Edge =
                Child(Node, Entry.Value.Get(), Location,
                      FString(TEXT("/")) + Name + TEXT("/") + EscapePointerToken(Entry.Key));
            if (!Named.Edge.Node)
            {
                return false;
            }
            Out.Add(Named);
        }
        return true;
    };

    // References. In draft 7 a $ref stands alone: the keywords beside it are ignored.
    FString Reference;
    if (const FJsonValue* RefValue = Field(TEXT("$ref")))
    {
        if (!StringOf(RefValue, Reference))
        {
            return Bad(TEXT("$ref"), TEXT("must be a string"));
        }
        const FJsonValue* Target = nullptr;
        FLocation TargetLocation;
        if (!Resolve(Reference, Location, Target, TargetLocation, Draft))
        {
            return false;
        }
        Node.Ref.Path = TEXT("/$ref");
        // The target is linked and not compiled here, so a schema may refer to itself or to one of
        // its ancestors.
        Node.Ref.Node = NodeOf(*Target, TargetLocation, Node.Depth + 1);
        if (!Node.Ref.Node)
        {
            return false;
        }
        // Leaves the remaining fields at their defaults, so Summarize finds a reference and
        // nothing else on the node.
        if (!bModern)
        {
            return true;
        }
    }
    if (const FJsonValue* RefValue = Field(TEXT("$dynamicRef"));
        RefValue && Draft == EDraft::Draft2020)
    {
        if (!StringOf(RefValue, Reference))
        {
            return Bad(TEXT("$dynamicRef"), TEXT("must be a string"));
        }
        // The reference is first resolved like a plain $ref. The result is the target used when no
        // resource in the dynamic scope offers the anchor.
        const FJsonValue* Target = nullptr;
        FLocation TargetLocation;
        if (!Resolve(Reference, Location, Target, TargetLocation, Draft))
        {
            return false;
        }
        Node.DynamicRef.Path = TEXT("/$dynamicRef");
        Node.DynamicRef.Node = NodeOf(*Target, TargetLocation, Node.Depth + 1);
        if (!Node.DynamicRef.Node)
        {
            return false;
        }
        FString Fragment;
        SplitFragment(Reference, Fragment);
        const FResource* TargetResource = TargetLocation.Resource;
        auto Anchor = TargetResource->DynamicAnchors.find(Key(Fragment));
        // The dynamic lookup applies only if the fragment is a name and the target itself carries
        // that name as its $dynamicAnchor. If "#node" leads to a plain $anchor, DynamicName stays
        // empty and the keyword acts as a $ref.
        if (!Fragment.IsEmpty() && Fragment[0] != TEXT('/') &&
            Anchor != TargetResource->DynamicAnchors.end() && Anchor->second == Target)
        {
            Node.DynamicName = Key(Fragment);
        }
    }

    // Applicators.
    if (!SubList(TEXT("allOf"), Node.AllOf) || !SubList(TEXT("anyOf"), Node.AnyOf) ||
        !SubList(TEXT("oneOf"), Node.OneOf) || !Sub(TEXT("not"), Node.Not) ||
        !Sub(TEXT("if"), Node.If) || !Sub(TEXT("then"), Node.Then) ||
        !Sub(TEXT("else"), Node.Else) || !SubMap(TEXT("properties"), Node.Properties) ||
        !Sub(TEXT("additionalProperties"), Node.AdditionalProperties) ||
        !Sub(TEXT("propertyNames"), Node.PropertyNames) || !Sub(TEXT("contains"), Node.Contains))
    {
        return false;
    }
    // Without "if" the two have no effect. They are dropped after compiling, so a mistake inside
    // them is still reported.
    if (!Node.If.Node)
    {
        Node.Then = FEdge();
        Node.Else = FEdge();
    }
    if (const FJsonValue* Patterns = Field(TEXT("patternProperties")))
    {
        TArray<FNamedEdge> Named;
        if (!SubMap(TEXT("patternProperties"), Named))
        {
            return false;
        }
        // SubMap has made the edges under the pattern text as their name; here each gets its
        // compiled pattern. One bad pattern fails the whole compilation, so the evaluator can
        // search without testing.
        for (FNamedEdge& Entry : Named)
        {
            FPatternEdge Pattern;
            Pattern.Source = Entry.Name;
            Pattern.Pattern = MakePattern(Entry.Name);
            Pattern.Edge = Entry.Edge;
            if (!Pattern.Pattern.IsValid())
            {
                return Fail(FString::Printf(TEXT("the pattern '%s' at '%s' is not a valid regular "
                                                 "expression"),
                                            *Entry.Name, *Shown(Node.Location)));
            }
            Node.PatternProperties.Add(Pattern);
        }
        (void)Patterns;
    }
    if (bModern && !SubMap(TEXT("dependentSchemas"), Node.DependentSchemas))
    {
        return false;
    }
    // dependencies: draft 7's form of dependentSchemas and dependentRequired together.
    if (const FJsonValue* Dependencies = Field(TEXT("dependencies")))
    {
        const TSharedPtr<FJsonObject>* Map = ObjectOf(*Dependencies);
        if (!Map)
        {
            return Bad(TEXT("dependencies"), TEXT("must be an object"));
        }
        for (const auto& Entry : (*Map)->Values)
        {
            // The value's type tells the two forms apart: {"a": ["b"]} demands b beside a, while
            // {"a": {...}} applies the schema to the whole object when a is present.
            if (Entry.Value.IsValid() && Entry.Value->Type == EJson::Array)
            {
                FDependentRequired Dependent;
                Dependent.Name = Entry.Key;
                if (!ReadStrings(Entry.Value.Get(), Dependent.Required))
                {
                    return Bad(TEXT("dependencies"), TEXT("must list property names"));
                }
                Node.DependentRequired.Add(Dependent);
                continue;
            }
            FNamedEdge Named;
            Named.Name = Entry.Key;
            Named.Edge = Child(Node, Entry.Value.Get(), Location,
                               TEXT("/dependencies/") + EscapePointerToken(Entry.Key));
            if (!Named.Edge.Node)
            {
                return false;
            }
            Node.DependentSchemas.Add(Named);
        }
    }
    // Items: prefixItems and items in 2020-12; an items array and additionalItems before it.
    const FJsonValue* ItemsValue = Field(TEXT("items"));
    if (Draft == EDraft::Draft2020)
    {
        if (!SubList(TEXT("prefixItems"), Node.PrefixItems) || !Sub(TEXT("items"), Node.Items))
        {
            return false;
        }
    }
    else if (ItemsValue && ItemsValue->Type == EJson::Array)
    {
        const TArray<TSharedPtr<FJsonValue>>& Items = ItemsValue->AsArray();
        for (int32 Index = 0; Index < Items.Num(); ++Index)
        {
            Node.PrefixItems.Add(Child(Node, Items[Index].Get(), Location,
                                       FString::Printf(TEXT("/items/%d"), Index)));
            if (!Node.PrefixItems.Last().Node)
            {
                return false;
            }
        }
        // With items [A, B] and additionalItems C, PrefixItems holds A and B, and Items holds C
        // under the path "/additionalItems". CheckArray takes the keyword for its message from
        // that path.
        if (!Sub(TEXT("additionalItems"), Node.Items))
        {
            return false;
        }
    }
    else if (!Sub(TEXT("items"), Node.Items))
    {
        return false;
    }
    if (bModern)
    {
        if (!Sub(TEXT("unevaluatedItems"), Node.UnevaluatedItems) ||
            !Sub(TEXT("unevaluatedProperties"), Node.UnevaluatedProperties))
        {
            return false;
        }
        // Makes Eval set up marks of its own for this node and run CheckUnevaluated after the
        // other keywords.
        Node.bGathers = Node.UnevaluatedItems.Node || Node.UnevaluatedProperties.Node;
        if (Field(TEXT("minContains")) && !ReadCount(Field(TEXT("minContains")), Node.MinContains))
        {
            return Bad(TEXT("minContains"), TEXT("must be a whole number of at least 0"));
        }
        if (Field(TEXT("maxContains")) && !ReadCount(Field(TEXT("maxContains")), Node.MaxContains))
        {
            return Bad(TEXT("maxContains"), TEXT("must be a whole number of at least 0"));
        }
    }

    // Format: an annotation unless asked for, or unless the meta-schema asserts it.
    if (StringOf(Field(TEXT("format")), Node.FormatName))
    {
        Node.Format = FindFormat(Node.FormatName);
        Node.bAssertFormat = Node.Resource->bFormatAssertion;
    }

    // Placed after the references, applicators and format, so those still hold when the
    // meta-schema leaves the validation vocabulary out.
    if (!Node.Resource->bValidation)
    {
        return true;
    }
    // Validation keywords.
    if (const FJsonValue* Type = Field(TEXT("type")))
    {
        TArray<FString> Names;
        FString Single;
        if (StringOf(Type, Single))
        {
            Names.Add(Single);
        }
        else if (!ReadStrings(Type, Names) || Names.Num() == 0)
        {
            return Bad(TEXT("type"), TEXT("must be a type name or an array of them"));
        }
        for (const FString& Name : Names)
        {
            uint8 Bit = 0;
            if (!TypeBit(Name, Bit))
            {
                return Fail(FString::Printf(TEXT("'type' at '%s' names the unknown type '%s'"),
                                            *Shown(Node.Location), *Name));
            }
            Node.Types |= Bit;
        }
        // An integer is a number, so "number" takes integers too.
        if (Node.Types & TypeNumber)
        {
            Node.Types |= TypeInteger;
        }
    }
    if (const FJsonValue* Const = Field(TEXT("const")))
    {
        Node.bHasConst = true;
        // Fetches the shared pointer itself, as Field gives a raw one. The lookup cannot fail,
        // since Field has just found the same name.
        Node.Const = *Schema.Values.Find(TEXT("const"));
        Node.ConstValue.Add(Node.Const);
        (void)Const;
    }
    if (const FJsonValue* Enum = Field(TEXT("enum")))
    {
        if (Enum->Type != EJson::Array)
        {
            return Bad(TEXT("enum"), TEXT("must be an array"));
        }
        Node.bHasEnum = true;
        // An empty list is accepted here and then allows no value at all, because bHasEnum is set
        // while EnumValues stays empty.
        for (const TSharedPtr<FJsonValue>& Allowed : Enum->AsArray())
        {
            Node.EnumValues.Add(Allowed);
        }
    }
    struct FNumberKeyword
    {
        const TCHAR* Name;
        bool* bHas;
        double* Value;
    };
    // Each row ties a keyword to the two fields of this node that it fills, so one loop reads them
    // all and a new limit needs one more row, besides its check and its place in Summarize.
    const FNumberKeyword Numbers[] = {
        {TEXT("minimum"), &Node.bHasMinimum, &Node.Minimum},
        {TEXT("maximum"), &Node.bHasMaximum, &Node.Maximum},
        {TEXT("exclusiveMinimum"), &Node.bHasExclusiveMinimum, &Node.ExclusiveMinimum},
        {TEXT("exclusiveMaximum"), &Node.bHasExclusiveMaximum, &Node.ExclusiveMaximum},
        {TEXT("multipleOf"), &Node.bHasMultipleOf, &Node.MultipleOf}};
    for (const FNumberKeyword& Keyword : Numbers)
    {
        if (const FJsonValue* Number = Field(Keyword.Name))
        {
            if (!ReadNumber(Number, *Keyword.Value))
            {
                return Bad(Keyword.Name, TEXT("must be a number"));
            }
            *Keyword.bHas = true;
        }
    }
    // Written as a negation so that a NaN is refused along with 0 and negative numbers.
    if (Node.bHasMultipleOf && !(Node.MultipleOf > 0))
    {
        return Bad(TEXT("multipleOf"), TEXT("must be greater than 0"));
    }
    struct FCountKeyword
    {
        const TCHAR* Name;
        int32* Value;
    };
    const FCountKeyword Counts[] = {
        {TEXT("minLength"), &Node.MinLength},         {TEXT("maxLength"), &Node.MaxLength},
        {TEXT("minItems"), &Node.MinItems},           {TEXT("maxItems"), &Node.MaxItems},
        {TEXT("minProperties"), &Node.MinProperties}, {TEXT("maxProperties"), &Node.MaxProperties}};
    for (const FCountKeyword& Keyword : Counts)
    {
        // An absent keyword leaves -1 in the field, which the evaluator reads as "no limit".
        if (Field(Keyword.Name) && !ReadCount(Field(Keyword.Name), *Keyword.Value))
        {
            return Bad(Keyword.Name, TEXT("must be a whole number of at least 0"));
        }
    }
    if (const FJsonValue* Unique = Field(TEXT("uniqueItems")))
    {
        if (Unique->Type != EJson::Boolean)
        {
            return Bad(TEXT("uniqueItems"), TEXT("must be a boolean"));
        }
        Node.bUniqueItems = Unique->AsBool();
    }
    if (const FJsonValue* Pattern = Field(TEXT("pattern")))
    {
        if (!StringOf(Pattern, Node.PatternSource))
        {
            return Bad(TEXT("pattern"), TEXT("must be a string"));
        }
        Node.Pattern = MakePattern(Node.PatternSource);
        if (!Node.Pattern.IsValid())
        {
            return Fail(FString::Printf(TEXT("the pattern '%s' at '%s' is not a valid regular "
                                             "expression"),
                                        *Node.PatternSource, *Shown(Node.Location)));
        }
    }
    // A name may be listed twice; Summarize counts it once.
    if (Field(TEXT("required")) && !ReadStrings(Field(TEXT("required")), Node.Required))
    {
        return Bad(TEXT("required"), TEXT("must be an array of property names"));
    }
    if (const FJsonValue* Dependent = Field(TEXT("dependentRequired")); Dependent && bModern)
    {
        const TSharedPtr<FJsonObject>* Map = ObjectOf(*Dependent);
        if (!Map)
        {
            return Bad(TEXT("dependentRequired"), TEXT("must be an object"));
        }
        for (const auto& Entry : (*Map)->Values)
        {
            FDependentRequired Required;
            Required.Name = Entry.Key;
            if (!ReadStrings(Entry.Value.Get(), Required.Required))
            {
                return Bad(TEXT("dependentRequired"), TEXT("must list property names"));
            }
            // Goes into the same list as the array form of dependencies, so CheckObject handles
            // both with one loop.
            Node.DependentRequired.Add(Required);
        }
    }
    return true;
}

bool FJsonSchemaSetImplementation::CompileDynamicAnchors()
{
    // Compiling an anchor's schema can bring in a document with dynamic anchors of its own, so the
    // passes repeat until one finds nothing new. Anchors that already have a node are skipped,
    // which is why the passes end.
    bool bAdded = true;
    while (bAdded && Error.IsEmpty())
    {
        bAdded = false;
        for (size_t Index = 0; Index < Resources.size(); ++Index)
        {
            FResource& Resource = Resources[Index];
            for (const auto& Anchor : Resource.DynamicAnchors)
            {
                if (Resource.DynamicNodes.count(Anchor.first) != 0)
                {
                    continue;
                }
                auto Known = Locations.find(IdentityOf(*Anchor.second));
                const FLocation Location =
                    Known != Locations.end() ? Known->second : FLocation{&Resource, FString()};
                // Asks for depth 0, because an anchor can be entered from places other than its
                // parent. If the anchor's schema was compiled earlier, its existing node is
                // returned and nothing is queued.
                FNode* Node = NodeOf(*Anchor.second, Location, 0);
                if (!Node)
                {
                    return false;
                }
                Resource.DynamicNodes.emplace(Anchor.first, Node);
                bAdded = true;
            }
        }
        // Runs after the walk over the resources has finished and not inside it, since compiling
        // may scan a document and add to Resources and to the anchor maps being walked.
        while (Work.Num() > 0 && Error.IsEmpty())
        {
            FNode* Node = Work.Pop();
            CompileNode(*Node, *Node->Source, Node->Where);
            Summarize(*Node);
        }
    }
    return Error.IsEmpty();
}

bool FJsonSchemaSetImplementation::Compile(const TSharedPtr<FJsonValue>& Schema, EDraft Draft)
{
    Error.Empty();
    Root = nullptr;
    Work.Empty();
    // Edges, NodesByValue, Work and the DynamicNodes of the resources all point into Nodes, so
    // they have to be emptied together with it. Documents and resources stay and can be referred
    // to again.
    NodesByValue.clear();
    Nodes.clear();
    for (FResource& Resource : Resources)
    {
        Resource.DynamicNodes.clear();
    }
    // Frees the default base for the new schema; otherwise the emplace in Scan would leave the
    // previous schema registered under it.
    ResourcesByUri.erase(Key(DefaultBase));
    if (!Schema.IsValid())
    {
        return Fail(TEXT("there is no schema"));
    }
    if (!Scan(DefaultBase, Schema, Draft))
    {
        return false;
    }
    FResource* RootResource = ResourcesByUri[Key(DefaultBase)];
    // A root with an $id is recorded under the resource of that $id, so its references resolve
    // against it; a boolean root falls back to the default base.
    auto Known = Locations.find(IdentityOf(*Schema));
    const FLocation Location = Known != Locations.end() && IdentityOf(*Schema)
                                   ? Known->second
                                   : FLocation{RootResource, FString()};
    FNode* Node = NodeOf(*Schema, Location, 0);
    if (!Node)
    {
        return false;
    }
    // CompileNode reports through Error, so the loop tests that and not the result. Summarize
    // follows directly, while nothing else has looked at the new node's flags.
    while (Work.Num() > 0 && Error.IsEmpty())
    {
        FNode* Next = Work.Pop();
        CompileNode(*Next, *Next->Source, Next->Where);
        Summarize(*Next);
    }
    if (!CompileDynamicAnchors())
    {
        return false;
    }
    // One node with a DynamicName is enough. Without it, the evaluator saves itself the upkeep of
    // the scope stack.
    bDynamicScope = false;
    for (const FNode& Each : Nodes)
    {
        bDynamicScope = bDynamicScope || !Each.DynamicName.empty();
    }
    // Set last, so that each way of failing above leaves Root null.
    Root = Node;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Validating
// ---------------------------------------------------------------------------------------------

namespace
{
/// Which properties or items of one value the keywords evaluated, by position, for
/// unevaluatedProperties and unevaluatedItems.
struct FEvaluated
{
    // One byte per item, or per field in the order of the object's map. Sized by SizeOf, so a
    // position here and a position counted while walking the same value mean the same thing.
    std::vector<uint8> Marks;

    void Mark(int32 Index)
    {
        if (Index >= 0 && static_cast<size_t>(Index) < Marks.size())
        {
            Marks[Index] = 1;
        }
    }
    void Merge(const FEvaluated& Other)
    {
        // Meant for two sets of marks over the same instance; a position is marked afterwards if
        // either had it. Branches gather apart and are merged only when they pass.
        for (size_t Index = 0; Index < Marks.size() && Index < Other.Marks.size(); ++Index)
        {
            Marks[Index] |= Other.Marks[Index];
        }
    }
};

// Gives 0 for scalars, which leaves their marks empty, so gathering costs nothing there.
int32 SizeOf(const FJsonValue& Value)
{
    if (Value.Type == EJson::Array)
    {
        return Value.AsArray().Num();
    }
    const TSharedPtr<FJsonObject>* Object = ObjectOf(Value);
    return Object ? (*Object)->Values.Num() : 0;
}

/// Whether the object has a field of exactly this name (its map ignores case).
bool HasField(const TMap<FString, TSharedPtr<FJsonValue>>& Fields, const FString& Name)
{
    // Compares the names one by one, because the map's own lookup would accept "Name" for "name".
    // The cost grows with the number of fields, so the walk in CheckObject uses the node's name
    // table instead.
    const FTextView Wanted = View(Name);
    for (const auto& Field : Fields)
    {
        if (View(Field.Key) == Wanted)
        {
            return true;
        }
    }
    return false;
}

void Mark(FEvaluated* Evaluated, int32 Index)
{
    // A null Evaluated means that no enclosing schema asked for the marks.
    if (Evaluated)
    {
        Evaluated->Mark(Index);
    }
}

// The state of one validation run. The path, scope and reference stacks and Depth mirror the Eval
// calls in progress, so each method has to leave them as it found them, whether the value passed
// or not.
class FEvaluator
{
public:
    // Null means quiet: nothing is recorded, no paths are kept, and checking may stop at the first
    // failure. Quietly sets it to null for a while inside a reporting run.
    TArray<FSJsonSchemaError>* Errors = nullptr;
    bool bAssertFormats = false;
    bool bDynamicScope = true;
    FSimplePattern::FScratch& Scratch = FSimplePattern::ThreadScratch();

    bool Eval(const FNode& Node, const FJsonValue& Value, FEvaluated* Out);

private:
    // Escaped tokens from the document's root to the current value, kept while errors are
    // reported.
    TArray<FString> InstancePath;
    // Holds addresses of the Path strings in the compiled nodes and copies nothing; those strings
    // outlive the run.
    TArray<const FString*> KeywordPath;
    // The resources entered on the way to the current schema, outermost first. CheckReferences
    // searches from the front because the outermost anchor wins.
    TArray<const FResource*> Scope;
    // The references being followed right now, each with the instance it is applied to; Follow
    // uses them to notice a loop.
    TArray<TPair<const FNode*, const FJsonValue*>> References;
    int32 Depth = 0;

    /// Reports a failure when errors are reported; the message is made only then, since quiet
    /// branches (anyOf, not, if) fail on valid documents too.
    template <typename FMakeMessage>
    void Report(const FNode& Node, const TCHAR* Keyword, FMakeMessage&& MakeMessage)
    {
        if (Errors)
        {
            Add(Node, Keyword, MakeMessage());
        }
    }
    void Add(const FNode& Node, const TCHAR* Keyword, const FString& Message);

    // Apply and Descend run once per subschema: inlined, they cost no calls of their own.
    /// Evaluates an in-place subschema (same instance).
    FORCEINLINE bool Apply(const FEdge& Edge, const FJsonValue& Value, FEvaluated* Out)
    {
        // The path is kept only while errors are reported; Quietly changes that only around a
        // whole Apply, so the pushes and pops pair up.
        if (!Errors)
        {
            return Eval(*Edge.Node, Value, Out);
        }
        KeywordPath.Add(&Edge.Path);
        const bool bValid = Eval(*Edge.Node, Value, Out);
        KeywordPath.Pop(false);
        return bValid;
    }
    /// Evaluates a subschema on a property or item of the instance.
    FORCEINLINE bool Descend(const FEdge& Edge, const FJsonValue& Value, const FString& Token)
    {
        if (Errors)
        {
            InstancePath.Add(EscapePointerToken(Token));
        }
        // Passes null for the marks: what the subschema evaluates inside the property or item says
        // nothing about the positions of the enclosing value. The caller marks the position
        // itself.
        const bool bValid = Apply(Edge, Value, nullptr);
        if (Errors)
        {
            InstancePath.Pop(false);
        }
        return bValid;
    }
    /// Descend for an item, whose token is made only when errors are reported.
    FORCEINLINE bool DescendItem(const FEdge& Edge, const FJsonValue& Value, int32 Index)
    {
        if (!Errors)
        {
            return Apply(Edge, Value, nullptr);
        }
        return Descend(Edge, Value, FString::FromInt(Index));
    }
    /// Evaluates without reporting, for anyOf, oneOf, not, if and contains.
    bool Quietly(const FEdge& Edge, const FJsonValue& Value, FEvaluated* Out)
    {
        // Saved and restored, not just cleared, because quiet evaluations nest: a "not" inside an
        // "anyOf" must hand null back to the outer one, and the outermost hands back the caller's
        // array.
        TArray<FSJsonSchemaError>* Saved = Errors;
        Errors = nullptr;
        const bool bValid = Apply(Edge, Value, Out);
        Errors = Saved;
        return bValid;
    }
    bool Follow(const FEdge& Edge, const FNode& Target, const FJsonValue& Value, FEvaluated* Out,
                const FNode& From);

    // The keyword groups stay out of Eval, so that the many leaf schemas a document meets pay
    // for a small frame rather than for every group's locals.
    /// The node's keywords but the unevaluated ones, on the instance; Evaluated gathers.
    bool CheckKeywords(const FNode& Node, const FJsonValue& Value, FEvaluated* Evaluated,
                       bool bStop);
    FORCENOINLINE bool CheckReferences(const FNode& Node, const FJsonValue& Value, FEvaluated* Out);
    bool CheckValue(const FNode& Node, const FJsonValue& Value, bool bStop);
    bool CheckNumber(const FNode& Node, const FJsonValue& Value, bool bStop);
    FORCENOINLINE bool CheckString(const FNode& Node, const FJsonValue& Value, bool bStop);
    FORCENOINLINE bool CheckArray(const FNode& Node, const FJsonValue& Value, FEvaluated* Out,
                                  bool bStop);
    FORCENOINLINE bool CheckObject(const FNode& Node, const FJsonValue& Value,
                                   const TMap<FString, TSharedPtr<FJsonValue>>& Fields,
                                   FEvaluated* Out, bool bStop);
    FORCENOINLINE bool CheckCombinations(const FNode& Node, const FJsonValue& Value,
                                         FEvaluated* Out, bool bStop);
    FORCENOINLINE bool CheckUnevaluated(const FNode& Node, const FJsonValue& Value,
                                        FEvaluated& Evaluated, bool bStop);
};

void FEvaluator::Add(const FNode& Node, const TCHAR* Keyword, const FString& Message)
{
    FSJsonSchemaError Error;
    for (const FString& Token : InstancePath)
    {
        Error.InstanceLocation += TEXT("/") + Token;
    }
    // Follows the way taken, so a failure behind a reference may read "/properties/a/$ref/type",
    // while the absolute location built below names the place where the keyword is written, such
    // as "#/definitions/x/type".
    for (const FString* Segment : KeywordPath)
    {
        Error.KeywordLocation += *Segment;
    }
    FString Absolute = Shown(Node.Location);
    // Null for a failure that belongs to no keyword: a false schema, or the depth limit. Both
    // locations then end at the schema itself.
    if (Keyword)
    {
        Error.KeywordLocation += FString(TEXT("/")) + Keyword;
        Absolute += FString(TEXT("/")) + Keyword;
    }
    Error.AbsoluteKeywordLocation = Absolute;
    Error.Message =
        Error.InstanceLocation.IsEmpty() ? Message : Error.InstanceLocation + TEXT(": ") + Message;
    Errors->Add(Error);
}

bool FEvaluator::Eval(const FNode& Node, const FJsonValue& Value, FEvaluated* Out)
{
    // Handled before the depth, scope and marks are touched, as a boolean schema needs none of
    // them. A false schema without reporting costs just this test.
    if (Node.bIsBool)
    {
        if (!Node.BoolValue)
        {
            Report(Node, nullptr, [&] { return FString(TEXT("no value is allowed here")); });
        }
        return Node.BoolValue;
    }
    // Ends a too deep evaluation as a failure instead of exhausting the stack. The check stands
    // before the increment, so the early return has nothing to undo.
    if (Depth >= MaxEvaluationDepth)
    {
        Report(Node, nullptr,
               [&]
               {
                   return FString::Printf(TEXT("the schema nests deeper than %d levels here"),
                                          MaxEvaluationDepth);
               });
        return false;
    }
    ++Depth;
    // Pushes only on a change of resource, so a run of nested schemas in one resource takes one
    // entry. The result is kept in bEntered because the pop must match the push.
    const bool bEntered = bDynamicScope && (Scope.Num() == 0 || Scope.Last() != Node.Resource);
    if (bEntered)
    {
        Scope.Add(Node.Resource);
    }
    FEvaluated Gathered;
    FEvaluated* Evaluated = Out;
    if (Node.bGathers)
    {
        // Starts with empty marks, so the unevaluated keywords see what this schema's own keywords
        // evaluated and nothing from an enclosing schema. The marks given in Out are added to
        // after the node has passed.
        Gathered.Marks.assign(static_cast<size_t>(SizeOf(Value)), 0);
        Evaluated = &Gathered;
    }
    // Without errors to report or annotations to gather, the first failure decides.
    const bool bStop = !Errors && !Out;
    bool bValid = CheckKeywords(Node, Value, Evaluated, bStop);
    // Has to follow CheckKeywords, since it treats as unevaluated whatever that left unmarked.
    if (Node.bGathers && (bValid || !bStop))
    {
        bValid = CheckUnevaluated(Node, Value, Gathered, bStop) && bValid;
    }
    if (Node.bGathers && Out && bValid)
    {
        // Reached only for a valid node; a failed one passes none of its own marks on.
        Out->Merge(Gathered);
    }
    if (bEntered)
    {
        Scope.Pop(false);
    }
    --Depth;
    return bValid;
}

bool FEvaluator::CheckKeywords(const FNode& Node, const FJsonValue& Value, FEvaluated* Evaluated,
                               bool bStop)
{
    bool bValid = true;
    // The result says whether to go on, not whether the check passed. While reporting, a failed
    // type check still returns true and the later groups run; when the first failure decides, it
    // returns false and ends the && chain below. The verdict is in bValid.
    auto Keep = [&bValid, bStop](bool bPassed)
    {
        bValid = bValid && bPassed;
        return bValid || !bStop;
    };
    const EJson Kind = Value.Type;
    // Left null when the node has no object keywords, so the fetch is spared. Groups for another
    // kind of value are skipped as passed: a minLength says nothing about a number.
    const TSharedPtr<FJsonObject>* Object =
        Kind == EJson::Object && Node.bHasObjectChecks ? ObjectOf(Value) : nullptr;
    (!Node.bHasReferences || Keep(CheckReferences(Node, Value, Evaluated))) &&
        (!Node.bHasValueChecks || Keep(CheckValue(Node, Value, bStop))) &&
        (Kind != EJson::Number || !Node.bHasNumberChecks ||
         Keep(CheckNumber(Node, Value, bStop))) &&
        (Kind != EJson::String || !Node.bHasStringChecks ||
         Keep(CheckString(Node, Value, bStop))) &&
        (Kind != EJson::Array || !Node.bHasArrayChecks ||
         Keep(CheckArray(Node, Value, Evaluated, bStop))) &&
        (!Object || Keep(CheckObject(Node, Value, (*Object)->Values, Evaluated, bStop))) &&
        (!Node.bHasCombinations || Keep(CheckCombinations(Node, Value, Evaluated, bStop)));
    return bValid;
}

bool FEvaluator::Follow(const FEdge& Edge, const FNode& Target, const FJsonValue& Value,
                        FEvaluated* Out, const FNode& From)
{
    for (const TPair<const FNode*, const FJsonValue*>& Entry : References)
    {
        // Compares the instance by address. For a root schema {"$ref": "#"} the first call records
        // root and value, the nested Eval follows the same reference on the same value and is
        // stopped here. A recursive schema that moves on to a property has another value and
        // passes.
        if (Entry.Key == &Target && Entry.Value == &Value)
        {
            // Mid(1) drops the leading slash of the path to get the keyword. The temporary string
            // lives until the end of this call, which is as long as Report needs it.
            Report(From, Edge.Path.Mid(1).operator*(),
                   [&] {
                       return FString(
                           TEXT("the schema's references loop here without reaching a keyword"));
                   });
            return false;
        }
    }
    References.Add(TPair<const FNode*, const FJsonValue*>(&Target, &Value));
    const bool bReporting = Errors != nullptr;
    if (bReporting)
    {
        KeywordPath.Add(&Edge.Path);
    }
    // The target sees the same instance and the same marks, so what a referenced schema evaluates
    // counts for the schema that refers to it.
    const bool bValid = Eval(Target, Value, Out);
    if (bReporting)
    {
        KeywordPath.Pop(false);
    }
    References.Pop(false);
    return bValid;
}

bool FEvaluator::CheckReferences(const FNode& Node, const FJsonValue& Value, FEvaluated* Out)
{
    bool bValid = true;
    if (Node.Ref.Node)
    {
        bValid = Follow(Node.Ref, *Node.Ref.Node, Value, Out, Node);
    }
    // Goes on after a failed $ref only if errors are to be reported or marks gathered, the same
    // condition as bStop in Eval, turned round.
    if (Node.DynamicRef.Node && (bValid || Errors || Out))
    {
        const FNode* Target = Node.DynamicRef.Node;
        if (!Node.DynamicName.empty())
        {
            // The outermost resource of the dynamic scope that has the anchor wins.
            for (const FResource* Resource : Scope)
            {
                // With a tree schema that uses "#node" for its children, entered from a stricter
                // one with its own dynamic anchor "node", Scope is strict, tree; the search meets
                // the strict one first, so children are held to it as well.
                auto Found = Resource->DynamicNodes.find(Node.DynamicName);
                if (Found != Resource->DynamicNodes.end())
                {
                    Target = Found->second;
                    break;
                }
            }
        }
        // Follow stands on the left so that it runs, and reports, even when the $ref has already
        // failed.
        bValid = Follow(Node.DynamicRef, *Target, Value, Out, Node) && bValid;
    }
    return bValid;
}

bool FEvaluator::CheckValue(const FNode& Node, const FJsonValue& Value, bool bStop)
{
    bool bValid = true;
    if (Node.Types && !OfTypes(Node.Types, Value))
    {
        // The integer bit was added to "number" by the compiler; taking it out makes the message
        // say "number" and not "number or integer".
        Report(Node, TEXT("type"),
               [&]
               {
                   return FString::Printf(
                       TEXT("%s is not of the type %s"), *Describe(Value),
                       *TypeNames(Node.Types & TypeNumber
                                      ? static_cast<uint8>(Node.Types & ~TypeInteger)
                                      : Node.Types));
               });
        bValid = false;
        if (bStop)
        {
            return false;
        }
    }
    if (Node.bHasConst && !Node.ConstValue.Contains(Value))
    {
        Report(Node, TEXT("const"),
               [&]
               {
                   return FString::Printf(
                       TEXT("%s is not the value the schema requires (%s)"), *Describe(Value),
                       Node.Const.IsValid() ? *Describe(*Node.Const) : TEXT("null"));
               });
        bValid = false;
        if (bStop)
        {
            return false;
        }
    }
    if (Node.bHasEnum)
    {
        if (!Node.EnumValues.Contains(Value))
        {
            Report(Node, TEXT("enum"),
                   [&] {
                       return FString::Printf(TEXT("%s is not one of the allowed values"),
                                              *Describe(Value));
                   });
            bValid = false;
        }
    }
    return bValid;
}

bool FEvaluator::CheckNumber(const FNode& Node, const FJsonValue& Value, bool bStop)
{
    const double Number = Value.AsNumber();
    bool bValid = true;
    // Returns whether to go on, in the manner of Keep in CheckKeywords. With a minimum of 5 and a
    // multipleOf of 3, the number 4 gives two errors while reporting; without it the chain ends
    // after the minimum.
    auto Check = [&](bool bPassed, const TCHAR* Keyword, const TCHAR* What, double Limit)
    {
        if (!bPassed)
        {
            Report(Node, Keyword,
                   [&] {
                       return FString::Printf(TEXT("%s %s %s"), *FormatNumber(Number), What,
                                              *FormatNumber(Limit));
                   });
            bValid = false;
        }
        return bValid || !bStop;
    };
    (!Node.bHasMinimum || Check(Number >= Node.Minimum, TEXT("minimum"),
                                TEXT("is less than the minimum of"), Node.Minimum)) &&
        (!Node.bHasMaximum || Check(Number <= Node.Maximum, TEXT("maximum"),
                                    TEXT("is greater than the maximum of"), Node.Maximum)) &&
        (!Node.bHasExclusiveMinimum ||
         Check(Number > Node.ExclusiveMinimum, TEXT("exclusiveMinimum"),
               TEXT("is not greater than the exclusive minimum of"), Node.ExclusiveMinimum)) &&
        (!Node.bHasExclusiveMaximum ||
         Check(Number < Node.ExclusiveMaximum, TEXT("exclusiveMaximum"),
               TEXT("is not less than the exclusive maximum of"), Node.ExclusiveMaximum)) &&
        (!Node.bHasMultipleOf || Check(IsMultipleOf(Number, Node.MultipleOf), TEXT("multipleOf"),
                                       TEXT("is not a multiple of"), Node.MultipleOf));
    return bValid;
}

bool FEvaluator::CheckString(const FNode& Node, const FJsonValue& Value, bool bStop)
{
    // Without a request to assert formats, the keyword is a mere annotation and cannot fail.
    const bool bFormat = Node.Format >= 0 && (bAssertFormats || Node.bAssertFormat);
    // A second look after the group flag: a node that has just an unasserted format is in the
    // string group, and leaving here saves the copy of the text.
    if (Node.MinLength < 0 && Node.MaxLength < 0 && !Node.Pattern.IsValid() && !bFormat)
    {
        return true;
    }
    const FString Text = Value.AsString();
    bool bValid = true;
    if (Node.MinLength >= 0 || Node.MaxLength >= 0)
    {
        // Counts code points and not Text.Len(), since a character outside the basic plane takes
        // two 16-bit units and must count as one. Done once for both limits.
        const int32 Length = CountCodePoints(Text);
        if (Node.MinLength >= 0 && Length < Node.MinLength)
        {
            Report(Node, TEXT("minLength"),
                   [&]
                   {
                       return FString::Printf(TEXT("%s is shorter than %d characters"),
                                              *Describe(Value), Node.MinLength);
                   });
            bValid = false;
        }
        if (Node.MaxLength >= 0 && Length > Node.MaxLength)
        {
            Report(Node, TEXT("maxLength"),
                   [&]
                   {
                       return FString::Printf(TEXT("%s is longer than %d characters"),
                                              *Describe(Value), Node.MaxLength);
                   });
            bValid = false;
        }
        // Tested after both limits, so a text that fails a length is not searched for the pattern
        // when the first failure decides.
        if (!bValid && bStop)
        {
            return false;
        }
    }
    if (Node.Pattern.IsValid() && !Node.Pattern.Search(Text, Scratch))
    {
        Report(Node, TEXT("pattern"),
               [&]
               {
                   return FString::Printf(TEXT("%s does not match the pattern '%s'"),
                                          *Describe(Value), *Node.PatternSource);
               });
        bValid = false;
        if (bStop)
        {
            return false;
        }
    }
    if (bFormat && !CheckFormat(Node.Format, Text))
    {
        Report(Node, TEXT("format"),
               [&] {
                   return FString::Printf(TEXT("%s is not a valid %s"), *Describe(Value),
                                          *Node.FormatName);
               });
        bValid = false;
    }
    return bValid;
}

bool FEvaluator::CheckArray(const FNode& Node, const FJsonValue& Value, FEvaluated* Out, bool bStop)
{
    const TArray<TSharedPtr<FJsonValue>>& Items = Value.AsArray();
    const int32 Count = Items.Num();
    bool bValid = true;
    // Returns whether to go on. The uses of the form "condition && !Fail(...)" therefore leave the
    // method only when bStop is set; otherwise the failure is noted and the next keyword is
    // checked.
    auto Fail = [&](const TCHAR* Keyword, auto&& MakeMessage)
    {
        Report(Node, Keyword, MakeMessage);
        bValid = false;
        return !bStop;
    };
    if (Node.MinItems >= 0 && Count < Node.MinItems &&
        !Fail(TEXT("minItems"),
              [&] {
                  return FString::Printf(TEXT("the array has %d items, fewer than %d"), Count,
                                         Node.MinItems);
              }))
    {
        return false;
    }
    if (Node.MaxItems >= 0 && Count > Node.MaxItems &&
        !Fail(TEXT("maxItems"),
              [&] {
                  return FString::Printf(TEXT("the array has %d items, more than %d"), Count,
                                         Node.MaxItems);
              }))
    {
        return false;
    }
    if (Node.bUniqueItems)
    {
        // Compares each item with those after it, so 4 items take up to 6 comparisons and the cost
        // grows with the square of the length.
        for (int32 First = 0; First < Count; ++First)
        {
            for (int32 Second = First + 1; Second < Count; ++Second)
            {
                if (Items[First].IsValid() && Items[Second].IsValid() &&
                    JsonEqual(*Items[First], *Items[Second]))
                {
                    if (!Fail(TEXT("uniqueItems"),
                              [&]
                              {
                                  return FString::Printf(
                                      TEXT("items %d and %d are equal, and the items "
                                           "must be unique"),
                                      First, Second);
                              }))
                    {
                        return false;
                    }
                    // Ends the outer loop too: one pair is reported, not each further pair that is
                    // equal.
                    First = Count;
                    break;
                }
            }
        }
    }
    const int32 Prefix = Node.PrefixItems.Num();
    // Stops at the shorter of the two, so an array with fewer items than prefix schemas is not at
    // fault for that; minItems is what demands a length.
    for (int32 Index = 0; Index < Count && Index < Prefix; ++Index)
    {
        Mark(Out, Index);
        if (Items[Index].IsValid() && !DescendItem(Node.PrefixItems[Index], *Items[Index], Index))
        {
            bValid = false;
            if (bStop)
            {
                return false;
            }
        }
    }
    // The case of a false schema gives one message for the whole array: with two prefix schemas
    // and five items it says that at most 2 are allowed, instead of reporting items 2, 3 and 4
    // apart.
    if (Node.Items.Node && Count > Prefix)
    {
        if (Node.Items.Node->bIsBool && !Node.Items.Node->BoolValue)
        {
            // The edge's path tells which keyword supplied the schema, "items" or
            // "additionalItems"; Mid(1) takes off the slash.
            if (!Fail(Node.Items.Path.Mid(1).operator*(),
                      [&] {
                          return FString::Printf(TEXT("the array may have at most %d items"),
                                                 Prefix);
                      }))
            {
                return false;
            }
        }
        for (int32 Index = Prefix; Index < Count; ++Index)
        {
            Mark(Out, Index);
            // A true schema has nothing to check and a false one has been dealt with above, so
            // here the items are just marked.
            if (Node.Items.Node->bIsBool || !Items[Index].IsValid())
            {
                continue;
            }
            if (!DescendItem(Node.Items, *Items[Index], Index))
            {
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
    }
    if (Node.Contains.Node)
    {
        int32 Matches = 0;
        // Tests each item even after enough have matched, since maxContains needs the full count
        // and the marks need each match.
        for (int32 Index = 0; Index < Count; ++Index)
        {
            if (Items[Index].IsValid() && Quietly(Node.Contains, *Items[Index], nullptr))
            {
                ++Matches;
                Mark(Out, Index);
            }
        }
        // With the default of 1 this fails only for no match at all, which is reported as
        // "contains". For a minContains of 3 and 2 matches the keyword named is "minContains".
        if (Matches < Node.MinContains)
        {
            const bool bNone = Matches == 0;
            if (!Fail(bNone ? TEXT("contains") : TEXT("minContains"),
                      [&]
                      {
                          return bNone ? FString(TEXT("no item matches the 'contains' schema"))
                                       : FString::Printf(
                                             TEXT("%d items match the 'contains' schema, fewer "
                                                  "than %d"),
                                             Matches, Node.MinContains);
                      }))
            {
                return false;
            }
        }
        if (Node.MaxContains >= 0 && Matches > Node.MaxContains &&
            !Fail(TEXT("maxContains"),
                  [&]
                  {
                      return FString::Printf(
                          TEXT("%d items match the 'contains' schema, more than %d"), Matches,
                          Node.MaxContains);
                  }))
        {
            return false;
        }
    }
    return bValid;
}

bool FEvaluator::CheckObject(const FNode& Node, const FJsonValue& Value,
                             const TMap<FString, TSharedPtr<FJsonValue>>& Fields, FEvaluated* Out,
                             bool bStop)
{
    bool bValid = true;
    auto Fail = [&](const TCHAR* Keyword, auto&& MakeMessage)
    {
        Report(Node, Keyword, MakeMessage);
        bValid = false;
        return !bStop;
    };
    const int32 Count = Fields.Num();
    if (Node.MinProperties >= 0 && Count < Node.MinProperties &&
        !Fail(TEXT("minProperties"),
              [&]
              {
                  return FString::Printf(TEXT("the object has %d properties, fewer than %d"), Count,
                                         Node.MinProperties);
              }))
    {
        return false;
    }
    if (Node.MaxProperties >= 0 && Count > Node.MaxProperties &&
        !Fail(TEXT("maxProperties"),
              [&]
              {
                  return FString::Printf(TEXT("the object has %d properties, more than %d"), Count,
                                         Node.MaxProperties);
              }))
    {
        return false;
    }
    // Reported in the keyword's order, before what the walk finds; without a report the walk
    // counts the required names it meets instead.
    if (Errors)
    {
        // The results of Fail are ignored here because bStop is false whenever errors are
        // reported. The search per name is affordable on this path; the quiet one uses RequiredMet
        // below.
        for (const FString& Name : Node.Required)
        {
            if (!HasField(Fields, Name))
            {
                Fail(TEXT("required"),
                     [&] {
                         return FString::Printf(TEXT("the required property '%s' is missing"),
                                                *Name);
                     });
            }
        }
    }
    for (const FDependentRequired& Dependent : Node.DependentRequired)
    {
        if (!HasField(Fields, Dependent.Name))
        {
            continue;
        }
        // Reports each missing name on its own, under the keyword that the draft of the schema
        // uses for it.
        for (const FString& Name : Dependent.Required)
        {
            if (!HasField(Fields, Name) &&
                !Fail(Node.Resource->Draft == EDraft::Draft7 ? TEXT("dependencies")
                                                             : TEXT("dependentRequired"),
                      [&]
                      {
                          return FString::Printf(
                              TEXT("the property '%s' is required when '%s' is present"), *Name,
                              *Dependent.Name);
                      }))
            {
                return false;
            }
        }
    }
    // Nothing in the walk has an effect without one of these. When it is skipped, Names is empty,
    // so there are no required names whose count could fall short.
    const bool bWalk = !Node.Names.IsEmpty() || Node.PatternProperties.Num() > 0 ||
                       Node.AdditionalProperties.Node || Node.PropertyNames.Node;
    int32 Index = -1;
    int32 RequiredMet = 0;
    for (const auto& Field : Fields)
    {
        // Raised before the continue below, so that the positions still match the order of the
        // map, which CheckUnevaluated counts in the same way.
        ++Index;
        if (!bWalk)
        {
            break;
        }
        const FNameTable::FEntry* Entry = Node.Names.Find(Field.Key);
        // Field names in an object are distinct, so each required name is met at most once. With a
        // and b required and the fields a and c, RequiredMet is 1 against a RequiredNames of 2,
        // and the object fails after the walk.
        RequiredMet += Entry && Entry->bRequired ? 1 : 0;
        if (!Field.Value.IsValid())
        {
            continue;
        }
        // Set by a match of the name or of a pattern, whether or not the value then passes. It
        // decides if additionalProperties applies to the field.
        bool bMatched = false;
        if (Entry && Entry->Property >= 0)
        {
            bMatched = true;
            Mark(Out, Index);
            if (!Descend(Node.Properties[Entry->Property].Edge, *Field.Value, Field.Key))
            {
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
        // Runs for a field that properties has matched as well, and goes through all the patterns,
        // as each one that matches the name applies to the value.
        for (const FPatternEdge& Pattern : Node.PatternProperties)
        {
            if (!Pattern.Pattern.Search(Field.Key, Scratch))
            {
                continue;
            }
            bMatched = true;
            Mark(Out, Index);
            if (!Descend(Pattern.Edge, *Field.Value, Field.Key))
            {
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
        if (!bMatched && Node.AdditionalProperties.Node)
        {
            Mark(Out, Index);
            const FNode& Additional = *Node.AdditionalProperties.Node;
            // A boolean schema is settled here and not through Descend, so that the message can
            // name the property that is not allowed. A true one passes without a call.
            if (Additional.bIsBool ? !Additional.BoolValue
                                   : !Descend(Node.AdditionalProperties, *Field.Value, Field.Key))
            {
                if (Additional.bIsBool)
                {
                    Report(Node, TEXT("additionalProperties"),
                           [&] {
                               return FString::Printf(TEXT("the property '%s' is not allowed"),
                                                      *Field.Key);
                           });
                }
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
        if (Node.PropertyNames.Node)
        {
            // propertyNames judges the name, so the name is wrapped as a string value and
            // evaluated like an instance. Errors carry the location of the property.
            const TSharedRef<FJsonValueString> Name = MakeShared<FJsonValueString>(Field.Key);
            if (!Descend(Node.PropertyNames, *Name, Field.Key))
            {
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
    }
    // The quiet counterpart of the check by name above; with reporting on, the missing names have
    // already been counted as failures there.
    if (!Errors && RequiredMet < Node.RequiredNames)
    {
        bValid = false;
        if (bStop)
        {
            return false;
        }
    }
    for (const FNamedEdge& Dependent : Node.DependentSchemas)
    {
        // Applies to the whole object and not to the one property, hence Value, and hence the
        // marks go to the same Out.
        if (HasField(Fields, Dependent.Name) && !Apply(Dependent.Edge, Value, Out))
        {
            bValid = false;
            if (bStop)
            {
                return false;
            }
        }
    }
    return bValid;
}

bool FEvaluator::CheckCombinations(const FNode& Node, const FJsonValue& Value, FEvaluated* Out,
                                   bool bStop)
{
    bool bValid = true;
    // Writes its marks straight into Out: if one schema of allOf fails, this node fails too, and
    // its marks do not count.
    for (const FEdge& Edge : Node.AllOf)
    {
        if (!Apply(Edge, Value, Out))
        {
            bValid = false;
            if (bStop)
            {
                return false;
            }
        }
    }
    // Each branch gathers on its own, so a failed branch's annotations are dropped.
    auto Branch = [&](const FEdge& Edge, FEvaluated& Gathered)
    {
        if (Out)
        {
            Gathered.Marks.assign(Out->Marks.size(), 0);
        }
        return Quietly(Edge, Value, Out ? &Gathered : nullptr);
    };
    if (Node.AnyOf.Num() > 0)
    {
        bool bAny = false;
        for (const FEdge& Edge : Node.AnyOf)
        {
            FEvaluated Gathered;
            if (Branch(Edge, Gathered))
            {
                bAny = true;
                // Without marks to gather, the first match settles anyOf. With them, each matching
                // branch adds what it evaluated, so all branches have to run.
                if (!Out)
                {
                    break;
                }
                Out->Merge(Gathered);
            }
        }
        if (!bAny)
        {
            Report(Node, TEXT("anyOf"),
                   [&] {
                       return FString::Printf(TEXT("%s matches none of the 'anyOf' schemas"),
                                              *Describe(Value));
                   });
            bValid = false;
            if (bStop)
            {
                return false;
            }
        }
    }
    if (Node.OneOf.Num() > 0)
    {
        TArray<int32> Matched;
        FEvaluated Kept;
        // Ends after a second match, since the result is then certain; the message names these
        // two, and later ones are not looked for.
        for (int32 Index = 0; Index < Node.OneOf.Num() && Matched.Num() < 2; ++Index)
        {
            FEvaluated Gathered;
            if (Branch(Node.OneOf[Index], Gathered))
            {
                Matched.Add(Index);
                // Overwritten by a second match, but read only when there was exactly one.
                Kept = Gathered;
            }
        }
        if (Matched.Num() == 1)
        {
            if (Out)
            {
                Out->Merge(Kept);
            }
        }
        else
        {
            Report(Node, TEXT("oneOf"),
                   [&]
                   {
                       return Matched.Num() == 0
                                  ? FString::Printf(TEXT("%s matches none of the 'oneOf' schemas"),
                                                    *Describe(Value))
                                  : FString::Printf(
                                        TEXT("%s matches 'oneOf' schemas %d and %d, and must "
                                             "match exactly one"),
                                        *Describe(Value), Matched[0], Matched[1]);
                   });
            bValid = false;
            if (bStop)
            {
                return false;
            }
        }
    }
    // A schema under "not" that passes is a failure, and one that fails evaluated nothing, so no
    // marks are asked for.
    if (Node.Not.Node && Quietly(Node.Not, Value, nullptr))
    {
        Report(Node, TEXT("not"),
               [&] {
                   return FString::Printf(TEXT("%s must not match the 'not' schema"),
                                          *Describe(Value));
               });
        bValid = false;
        if (bStop)
        {
            return false;
        }
    }
    if (Node.If.Node)
    {
        FEvaluated Gathered;
        // A failed "if" is not an error; it just selects "else". What a passing "if" evaluated
        // counts, what a failing one did is dropped.
        if (Branch(Node.If, Gathered))
        {
            if (Out)
            {
                Out->Merge(Gathered);
            }
            if (Node.Then.Node && !Apply(Node.Then, Value, Out))
            {
                bValid = false;
            }
        }
        else if (Node.Else.Node && !Apply(Node.Else, Value, Out))
        {
            bValid = false;
        }
    }
    return bValid;
}

// Judges the positions that the node's other keywords left unmarked. With properties a and
// unevaluatedProperties false, {"a": 1, "b": 2} arrives with the marks 1, 0; a is skipped and b is
// reported. Marks must have one entry per position, as Eval sets it up.
bool FEvaluator::CheckUnevaluated(const FNode& Node, const FJsonValue& Value, FEvaluated& Evaluated,
                                  bool bStop)
{
    bool bValid = true;
    if (Value.Type == EJson::Array && Node.UnevaluatedItems.Node)
    {
        const TArray<TSharedPtr<FJsonValue>>& Items = Value.AsArray();
        const FNode& Unevaluated = *Node.UnevaluatedItems.Node;
        for (int32 Index = 0; Index < Items.Num(); ++Index)
        {
            if (Evaluated.Marks[Index] || !Items[Index].IsValid())
            {
                continue;
            }
            const bool bPassed = Unevaluated.bIsBool ? Unevaluated.BoolValue
                                                     : Descend(Node.UnevaluatedItems, *Items[Index],
                                                               FString::FromInt(Index));
            if (Unevaluated.bIsBool && !bPassed)
            {
                Report(Node, TEXT("unevaluatedItems"),
                       [&] { return FString::Printf(TEXT("item %d is not allowed"), Index); });
            }
            if (!bPassed)
            {
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
        // Whatever was left has now been evaluated by this keyword, so an enclosing
        // unevaluatedItems finds nothing open after Eval has merged the marks.
        std::fill(Evaluated.Marks.begin(), Evaluated.Marks.end(), 1);
    }
    const TSharedPtr<FJsonObject>* Object = ObjectOf(Value);
    if (Object && Node.UnevaluatedProperties.Node)
    {
        const FNode& Unevaluated = *Node.UnevaluatedProperties.Node;
        int32 Index = -1;
        for (const auto& Field : (*Object)->Values)
        {
            // Counted for invalid fields too, in step with the walk in CheckObject that set the
            // marks.
            ++Index;
            if (Evaluated.Marks[Index] || !Field.Value.IsValid())
            {
                continue;
            }
            const bool bPassed = Unevaluated.bIsBool
                                     ? Unevaluated.BoolValue
                                     : Descend(Node.UnevaluatedProperties, *Field.Value, Field.Key);
            if (Unevaluated.bIsBool && !bPassed)
            {
                Report(Node, TEXT("unevaluatedProperties"),
                       [&] {
                           return FString::Printf(TEXT("the property '%s' is not allowed"),
                                                  *Field.Key);
                       });
            }
            if (!bPassed)
            {
                bValid = false;
                if (bStop)
                {
                    return false;
                }
            }
        }
        std::fill(Evaluated.Marks.begin(), Evaluated.Marks.end(), 1);
    }
    return bValid;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// FJsonSchemaSet
// ---------------------------------------------------------------------------------------------

FJsonSchemaSet::FJsonSchemaSet() : Implementation(new FJsonSchemaSetImplementation()) {}

FJsonSchemaSet::~FJsonSchemaSet()
{
    // Frees the documents, resources and nodes with it; the loader belongs to the caller and is
    // left alone.
    delete Implementation;
}

// Takes effect at the next lookup of an unknown document. Null takes the loader away again.
void FJsonSchemaSet::SetLoader(IJsonSchemaLoader* Loader)
{
    Implementation->Loader = Loader;
}

bool FJsonSchemaSet::AddDocument(const FString& Uri, const TSharedPtr<FJsonValue>& Document,
                                 FString& OutError)
{
    FString Fragment;
    const FString Base = SplitFragment(Uri, Fragment);
    // References are looked up by their absolute URI without the fragment, so a document under
    // another kind of name could not be found.
    if (!IsAbsoluteUri(Base) || !Fragment.IsEmpty())
    {
        OutError = FString::Printf(TEXT("'%s' is not an absolute URI without a fragment"), *Uri);
        return false;
    }
    if (!Document.IsValid())
    {
        OutError = TEXT("there is no document");
        return false;
    }
    // Only stored here. It is scanned when a schema first refers to it, so a mistake in it comes
    // to light in Compile. Adding the same URI again before that replaces the waiting document.
    Implementation->Pending[Key(Base)] = Document;
    return true;
}

bool FJsonSchemaSet::Compile(const TSharedPtr<FJsonValue>& Schema, EJsonSchemaDraft DefaultDraft,
                             FString& OutError)
{
    // Applies to schemas without a $schema of a known draft; anything but E_Draft7 is taken as
    // 2020-12.
    const EDraft Draft =
        DefaultDraft == EJsonSchemaDraft::E_Draft7 ? EDraft::Draft7 : EDraft::Draft2020;
    if (!Implementation->Compile(Schema, Draft))
    {
        // After a failure the set counts as not compiled, even if an earlier schema had compiled.
        OutError = Implementation->Error;
        Implementation->Root = nullptr;
        return false;
    }
    return true;
}

bool FJsonSchemaSet::IsCompiled() const
{
    return Implementation->Root != nullptr;
}

bool FJsonSchemaSet::Validate(const TSharedPtr<FJsonValue>& Instance, bool bAssertFormats,
                              TArray<FSJsonSchemaError>* OutErrors) const
{
    // Both cases are told apart by Root: without it the message is about the schema, else about
    // the document. Either way the result is false.
    if (!Implementation->Root || !Instance.IsValid())
    {
        if (OutErrors)
        {
            FSJsonSchemaError Error;
            Error.Message = Implementation->Root ? TEXT("there is no document to validate")
                                                 : TEXT("the schema is not compiled");
            OutErrors->Add(Error);
        }
        return false;
    }
    FEvaluator Evaluator;
    // Null gives the quick answer, where the first failure decides. Otherwise the errors are
    // appended, so entries already in the array stay.
    Evaluator.Errors = OutErrors;
    Evaluator.bAssertFormats = bAssertFormats;
    Evaluator.bDynamicScope = Implementation->bDynamicScope;
    return Evaluator.Eval(*Implementation->Root, *Instance, nullptr);
}

TSharedPtr<FJsonValue> FJsonSchemaSet::ParseValue(const FString& Text, FString& OutError)
{
    // The engine's reader takes an object or an array at the root. Those are read as they are, so
    // the reader's positions hold; a value of another kind is read as the one element of an array.
    int32 First = 0;
    // Skips the four characters JSON counts as white space, to see which kind of value comes
    // first.
    while (First < Text.Len() && (Text[First] == TEXT(' ') || Text[First] == TEXT('\t') ||
                                  Text[First] == TEXT('\n') || Text[First] == TEXT('\r')))
    {
        ++First;
    }
    const bool bContainer =
        First < Text.Len() && (Text[First] == TEXT('{') || Text[First] == TEXT('['));
    // The text 5 is read as an array with that one element; a text starting with "{" or "[" is
    // passed on unchanged.
    const FString Read = bContainer ? Text : TEXT("[") + Text + TEXT("\n]");
    // The plug-in's own check first: the engine's reader is lax and has no depth limit.
    if (!TesselText::CheckJsonText(Read, OutError))
    {
        return nullptr;
    }
    const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(Read);
    TArray<TSharedPtr<FJsonValue>> Values;
    TSharedPtr<FJsonObject> Object;
    // The type of the second argument picks the engine's overload: a root object or a root array,
    // which also takes the wrapped values.
    const bool bRead = bContainer && Text[First] == TEXT('{')
                           ? FJsonSerializer::Deserialize(Reader, Object)
                           : FJsonSerializer::Deserialize(Reader, Values);
    if (!bRead)
    {
        OutError = TEXT("the text is not JSON");
        return nullptr;
    }
    if (Object.IsValid())
    {
        return MakeShared<FJsonValueObject>(Object);
    }
    // The caller's own array is returned whole. The wrapped case goes on below, where the added
    // array is taken off again.
    if (bContainer)
    {
        return MakeShared<FJsonValueArray>(Values);
    }
    // The wrapping would let "1, 2" through as two elements and an empty text as none, so exactly
    // one is demanded.
    if (Values.Num() != 1 || !Values[0].IsValid())
    {
        OutError = Values.Num() == 0 ? TEXT("the text is empty")
                                     : TEXT("the text holds more than one JSON value");
        return nullptr;
    }
    return Values[0];
}
