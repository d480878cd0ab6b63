// The document builder: a consumer of the reader's events that makes the values bottom-up. The
// children of each open container wait on one value stack (field names on a name stack), so every
// array and field map is made once, at its final size, when its container closes. Every value is
// made for its one place: the counts of the engine's shared pointers are not atomic, so a value
// shared by two parts of a document would tie together parts that callers hand to different
// threads. The stacks keep their memory from one parse to the next on the same thread, so parsing
// many documents does not grow them again each time.

#include "Serialization/JsonSerializer.h"

#include <type_traits>

namespace
{
struct FFrame
{
    int32 FirstValue;
    int32 FirstName;
    bool bArray;
};

/// A stack the builder keeps between parses. Its elements are bitwise relocatable: it grows by
/// reallocation, and a container's
/// children leave it in one copy, after which it forgets them without running their destructors.
template <typename ElementType>
class TBuildStack
{
public:
    TBuildStack() = default;
    TBuildStack(TBuildStack&&) noexcept = default;
    TBuildStack& operator=(TBuildStack&& Other) noexcept
    {
        Reset();
        Storage = MoveTemp(Other.Storage);
        return *this;
    }
    ~TBuildStack() { Reset(); }

    FORCEINLINE int32 Num() const { return Storage.Num(); }
    FORCEINLINE int32 Max() const { return Storage.Max(); }
    FORCEINLINE bool IsEmpty() const { return Storage.Num() == 0; }
    FORCEINLINE ElementType* GetData() { return static_cast<ElementType*>(Storage.GetData()); }
    FORCEINLINE ElementType& Last() { return GetData()[Num() - 1]; }

    /// Appends Make's result, made in its slot rather than moved there: a moved temporary is read
    /// back whole right after its halves were stored, which the processor cannot forward from its
    /// store buffer.
    template <typename MakeType>
    FORCEINLINE void Emplace(MakeType&& Make)
    {
        if (Num() == Max())
        {
            Reserve(Max() * 2 + 16);
        }
        new (GetData() + Storage.Add(1, sizeof(ElementType), alignof(ElementType)))
            ElementType(Make());
    }

    void Reserve(int32 Number)
    {
        Storage.Reserve(Number, sizeof(ElementType), alignof(ElementType));
    }

    /// Forgets the elements from First on, which the caller has relocated or which are trivial.
    FORCEINLINE void Forget(int32 First)
    {
        Storage.Remove(First, Num() - First, sizeof(ElementType), alignof(ElementType));
    }

    /// Destroys every element, keeping the memory.
    void Reset()
    {
        for (int32 Index = 0; Index < Num(); ++Index)
        {
            GetData()[Index].~ElementType();
        }
        Storage.Empty(Max(), sizeof(ElementType), alignof(ElementType));
    }

    /// Destroys every element and frees the memory.
    void Empty()
    {
        Reset();
        Storage.Empty(0, sizeof(ElementType), alignof(ElementType));
    }

private:
    static_assert(StandInPrivate::TCanBitwiseRelocate<ElementType>::Value ||
                      std::is_trivially_copyable_v<ElementType>,
                  "the stack relocates its elements bitwise");

    FScriptArray Storage;
};

/// The builder's working memory. Between parses every stack is empty; only the allocations
/// remain.
struct FBuildStacks
{
    TBuildStack<FFrame> Frames;
    TBuildStack<TSharedPtr<FJsonValue>> Values;
    TBuildStack<FString> Names;
};

/// The stacks a thread keeps between parses. A parse takes them and gives them back, so a parse
/// that begins while another is using them (or after the thread's exit destroyed them) starts
/// with empty ones of its own.
class FKeptStacks
{
public:
    ~FKeptStacks() { bGone = true; }

    static FBuildStacks Take() { return bGone ? FBuildStacks() : MoveTemp(Slot.Kept); }

    /// Takes back empty stacks.
    static void GiveBack(FBuildStacks&& Stacks)
    {
        // Stacks that held a very large document give their memory back rather than keep it.
        constexpr int32 MaxKeptEntries = 1 << 16;
        if (Stacks.Values.Max() > MaxKeptEntries)
        {
            Stacks.Values.Empty();
        }
        if (Stacks.Names.Max() > MaxKeptEntries)
        {
            Stacks.Names.Empty();
        }
        if (!bGone)
        {
            Slot.Kept = MoveTemp(Stacks);
        }
    }

private:
    FBuildStacks Kept;
    static thread_local FKeptStacks Slot;
    // Trivially destructible, so readable after Slot is destroyed at the thread's exit.
    static thread_local bool bGone;
};

thread_local FKeptStacks FKeptStacks::Slot;
thread_local bool FKeptStacks::bGone = false;

class FJsonDocumentBuilder
{
public:
    explicit FJsonDocumentBuilder(TJsonReader<TCHAR>& InReader)
        : Reader(InReader), Stacks(FKeptStacks::Take())
    {
        // Room for the waiting children of typical documents, so the stacks rarely regrow.
        Stacks.Frames.Reserve(InitialDepth);
        Stacks.Values.Reserve(InitialChildren);
        Stacks.Names.Reserve(InitialChildren);
    }

    ~FJsonDocumentBuilder()
    {
        // What a failed parse left waiting.
        Stacks.Values.Reset();
        Stacks.Names.Reset();
        Stacks.Frames.Reset();
        FKeptStacks::GiveBack(MoveTemp(Stacks));
    }

    FJsonDocumentBuilder(const FJsonDocumentBuilder&) = delete;
    FJsonDocumentBuilder& operator=(const FJsonDocumentBuilder&) = delete;

    /// Reads the whole document; false on a reader fault or when the root is not of the kind
    /// RootStart announces (checked on the first event, before anything else is read).
    bool Build(EJsonNotation RootStart)
    {
        EJsonNotation Notation;
        if (!Reader.ReadNext(Notation) || Notation != RootStart)
        {
            return false;
        }
        Open(Notation == EJsonNotation::ArrayStart);
        while (Reader.ReadNext(Notation))
        {
            switch (Notation)
            {
                case EJsonNotation::ObjectStart:
                    Open(false);
                    break;
                case EJsonNotation::ArrayStart:
                    Open(true);
                    break;
                case EJsonNotation::ObjectEnd:
                case EJsonNotation::ArrayEnd:
                    if (Close())
                    {
                        return true;
                    }
                    break;
                case EJsonNotation::String:
                    Push(
                        [this] {
                            return AsValue(FJsonValueString::MakeCopy(Reader.GetStringChars(),
                                                                      Reader.GetStringLength()));
                        });
                    break;
                case EJsonNotation::Number:
                    Push(
                        [this] {
                            return AsValue(MakeShared<FJsonValueNumber>(Reader.GetValueAsNumber()));
                        });
                    break;
                case EJsonNotation::Boolean:
                    Push(
                        [this] {
                            return AsValue(
                                MakeShared<FJsonValueBoolean>(Reader.GetValueAsBoolean()));
                        });
                    break;
                case EJsonNotation::Null:
                    Push([] { return AsValue(MakeShared<FJsonValueNull>()); });
                    break;
                case EJsonNotation::Error:
                    checkNoEntry();
            }
        }
        return false;
    }

    TSharedPtr<FJsonObject> RootObject;
    TArray<TSharedPtr<FJsonValue>> RootArray;

private:
    static constexpr int32 InitialDepth = 32;
    static constexpr int32 InitialChildren = 256;

    /// A value just made, handed on with its count rather than counted again.
    template <typename ValueType>
    static FORCEINLINE TSharedPtr<FJsonValue> AsValue(TSharedRef<ValueType>&& Made)
    {
        return SharedPointerInternals::FPointerAccess::TakeOver<FJsonValue>(MoveTemp(Made));
    }

    void Open(bool bArray)
    {
        if (!Stacks.Frames.IsEmpty() && !Stacks.Frames.Last().bArray)
        {
            PushName(); // the field that holds the new container
        }
        Stacks.Frames.Emplace(
            [this, bArray] {
                return FFrame{Stacks.Values.Num(), Stacks.Names.Num(), bArray};
            });
    }

    void PushName()
    {
        Stacks.Names.Emplace(
            [this] { return FString(Reader.GetIdentifierLength(), Reader.GetIdentifierChars()); });
    }

    /// Adds the scalar MakeValue gives, with its field name when inside an object.
    template <typename MakeType>
    FORCEINLINE void Push(MakeType&& MakeValue)
    {
        if (!Stacks.Frames.Last().bArray)
        {
            PushName();
        }
        Stacks.Values.Emplace([&MakeValue] { return TSharedPtr<FJsonValue>(MakeValue()); });
    }

    /// Makes the innermost container from its waiting children; true when it was the root.
    bool Close()
    {
        const FFrame Frame = Stacks.Frames.Last();
        Stacks.Frames.Forget(Stacks.Frames.Num() - 1);
        const int32 Count = Stacks.Values.Num() - Frame.FirstValue;
        TSharedPtr<FJsonValue>* Children = Stacks.Values.GetData() + Frame.FirstValue;
        const bool bRoot = Stacks.Frames.IsEmpty();
        if (Frame.bArray)
        {
            TArray<TSharedPtr<FJsonValue>> Elements;
            if (Count > 0) // an empty array owns no memory to copy into
            {
                Elements.Reserve(Count);
                Elements.AddUninitialized(Count);
                FMemory::Memcpy(Elements.GetData(), Children,
                                static_cast<SIZE_T>(Count) * sizeof(TSharedPtr<FJsonValue>));
            }
            Stacks.Values.Forget(Frame.FirstValue);
            if (bRoot)
            {
                RootArray = MoveTemp(Elements);
                return true;
            }
            Stacks.Values.Emplace( // named when opened
                [&Elements] { return AsValue(MakeShared<FJsonValueArray>(MoveTemp(Elements))); });
            return false;
        }
        // A nested object and its value share one allocation; the root stands alone.
        TSharedPtr<FJsonValue> Value;
        if (bRoot)
        {
            RootObject = MakeShared<FJsonObject>();
        }
        else
        {
            Value = AsValue(FJsonValueObject::MakeWithNewObject());
        }
        TMap<FString, TSharedPtr<FJsonValue>>& Fields =
            (bRoot ? RootObject : Value->AsObject())->Values;
        Fields.AddRelocated(Stacks.Names.GetData() + Frame.FirstName, Children, Count);
        Stacks.Values.Forget(Frame.FirstValue);
        Stacks.Names.Forget(Frame.FirstName);
        if (bRoot)
        {
            return true;
        }
        Stacks.Values.Emplace([&Value] { return MoveTemp(Value); }); // named when opened
        return false;
    }

    TJsonReader<TCHAR>& Reader;
    FBuildStacks Stacks;
};
} // namespace

bool FJsonSerializer::DeserializeArray(const TSharedRef<TJsonReader<TCHAR>>& Reader,
                                       TArray<TSharedPtr<FJsonValue>>& OutArray)
{
    FJsonDocumentBuilder Builder(*Reader);
    if (!Builder.Build(EJsonNotation::ArrayStart))
    {
        return false;
    }
    OutArray = MoveTemp(Builder.RootArray);
    return true;
}

bool FJsonSerializer::DeserializeObject(const TSharedRef<TJsonReader<TCHAR>>& Reader,
                                        TSharedPtr<FJsonObject>& OutObject)
{
    FJsonDocumentBuilder Builder(*Reader);
    if (!Builder.Build(EJsonNotation::ObjectStart))
    {
        return false;
    }
    OutObject = MoveTemp(Builder.RootObject);
    return true;
}
