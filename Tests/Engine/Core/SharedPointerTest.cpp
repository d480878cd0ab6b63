// Shared pointers: counts through copies, moves, weak pointers and casts, destruction exactly once
// (also when destructors drop or re-enter other references), and the never-null guarantees.
#include "Templates/SharedPointer.h"
#include "Containers/Array.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace
{
/// Lifetimes seen by one test: how many tracked objects were built and destroyed.
struct FLifeCounter
{
    int32 Constructed = 0;
    int32 Destroyed = 0;
    int32 Alive() const { return Constructed - Destroyed; }
};

// Counts itself into a counter it holds by reference, so the counter must outlive the object.
// Copying is deleted, which keeps the number built equal to the number the tests ask for.
struct FTracked
{
    explicit FTracked(FLifeCounter& InCounter, int32 InValue = 0)
        : Counter(InCounter), Value(InValue)
    {
        ++Counter.Constructed;
    }
    FTracked(const FTracked&) = delete;
    FTracked& operator=(const FTracked&) = delete;
    // Virtual, so that deleting a derived object through an FTracked pointer runs the whole chain
    // of destructors.
    virtual ~FTracked() { ++Counter.Destroyed; }

    FLifeCounter& Counter;
    int32 Value;
};

struct FTrackedDerived : FTracked
{
    using FTracked::FTracked;
    int32 Extra = 7;
};

/// A polymorphic first base, so that FTracked sits at an offset inside FTwoBases and pointers to
/// the two differ.
struct FOtherBase
{
    virtual ~FOtherBase() = default;
    int64 Padding = 0;
};

// The inherited constructors pass their arguments to FTracked, and FOtherBase is
// default-constructed.
struct FTwoBases : FOtherBase, FTracked
{
    using FTracked::FTracked;
};

/// Each way the project builds an owning pointer to a new object.
struct FMaker
{
    // Becomes the suffix of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    // Takes the counter as an argument, so that each test can supply a fresh one.
    std::function<TSharedPtr<FTracked>(FLifeCounter&)> Make;
};

// Every entry ends as a TSharedPtr<FTracked> holding the value 5, so one test body serves them
// all. In the last entry the conversion shifts the pointer, so the address kept by the result is
// not the one that new returned.
const FMaker Makers[] = {
    {"MakeShared",
     [](FLifeCounter& C) { return TSharedPtr<FTracked>(MakeShared<FTracked>(C, 5)); }},
    {"MakeShareable",
     [](FLifeCounter& C) { return TSharedPtr<FTracked>(MakeShareable(new FTracked(C, 5))); }},
    {"RawPointer", [](FLifeCounter& C) { return TSharedPtr<FTracked>(new FTracked(C, 5)); }},
    {"RawSharedRef", [](FLifeCounter& C)
     { return TSharedPtr<FTracked>(TSharedRef<FTracked>(new FTracked(C, 5))); }},
    {"DerivedMakeShared",
     [](FLifeCounter& C) { return TSharedPtr<FTracked>(MakeShared<FTrackedDerived>(C, 5)); }},
    {"SecondBaseShareable",
     [](FLifeCounter& C) { return TSharedPtr<FTracked>(MakeShareable(new FTwoBases(C, 5))); }},
};

class SharedPointerMakerTest : public ::testing::TestWithParam<FMaker>
{
};

TEST_P(SharedPointerMakerTest, CopiesMovesAndResetsTrackTheCount)
{
    // Stands outside the inner block, so the counts can be read after all the pointers in it are
    // gone.
    FLifeCounter Counter;
    {
        TSharedPtr<FTracked> First = GetParam().Make(Counter);
        ASSERT_TRUE(First.IsValid());
        EXPECT_EQ(First->Value, 5);
        EXPECT_EQ(First.GetSharedReferenceCount(), 1);
        EXPECT_TRUE(First.IsUnique());

        TSharedPtr<FTracked> Copy = First;
        EXPECT_EQ(First.GetSharedReferenceCount(), 2);
        EXPECT_FALSE(First.IsUnique());
        EXPECT_EQ(Copy, First);

        TSharedPtr<FTracked> Moved = MoveTemp(Copy);
        // A move hands over the share instead of adding one: the source becomes null and reports a
        // count of 0, while the total stays at 2.
        EXPECT_FALSE(Copy.IsValid());
        EXPECT_EQ(Copy.GetSharedReferenceCount(), 0);
        EXPECT_EQ(Moved.GetSharedReferenceCount(), 2);

        TSharedPtr<FTracked> Assigned;
        Assigned = MoveTemp(Moved);
        EXPECT_FALSE(Moved.IsValid());
        // Assigned already owns this object. It gives up one share and takes another, so the count
        // settles at 2, for First and Assigned.
        Assigned = First;
        EXPECT_EQ(First.GetSharedReferenceCount(), 2);

        TSharedRef<FTracked> Ref = First.ToSharedRef();
        EXPECT_EQ(First.GetSharedReferenceCount(), 3);
        EXPECT_TRUE(Ref.IsValid());
        EXPECT_EQ(&Ref.Get(), First.Get());

        // Moved and Copy are already null, so after these two resets Ref is the last owner and the
        // object must still be alive.
        Assigned.Reset();
        First.Reset();
        EXPECT_FALSE(First.IsValid());
        EXPECT_TRUE(Ref.IsUnique());
        EXPECT_EQ(Counter.Destroyed, 0);
    }
    // The end of the block released Ref, and with it the object, exactly once.
    EXPECT_EQ(Counter.Constructed, 1);
    EXPECT_EQ(Counter.Destroyed, 1);
}

TEST_P(SharedPointerMakerTest, WeakPointerSeesTheObjectGo)
{
    FLifeCounter Counter;
    TSharedPtr<FTracked> Shared = GetParam().Make(Counter);
    TWeakPtr<FTracked> Weak = Shared;
    TWeakPtr<FTracked> WeakCopy = Weak;
    EXPECT_EQ(Shared.GetSharedReferenceCount(), 1) << "weak pointers do not own";
    EXPECT_TRUE(Weak.HasSameObject(Shared.Get()));
    {
        // Pinning adds an owner for the length of this block. It must be gone before the Reset
        // below, which would otherwise not destroy the object.
        TSharedPtr<FTracked> Pinned = Weak.Pin();
        EXPECT_EQ(Pinned, Shared);
        EXPECT_EQ(Shared.GetSharedReferenceCount(), 2);
    }
    Shared.Reset();
    EXPECT_EQ(Counter.Destroyed, 1);
    // The controller must still be there for these (the sanitizer run catches a freed one).
    EXPECT_FALSE(Weak.IsValid());
    // Pinning an expired weak pointer gives a null pointer; it must not bring the object back.
    EXPECT_FALSE(WeakCopy.Pin().IsValid());
    TWeakPtr<FTracked> Moved = MoveTemp(Weak);
    // A moved-from weak pointer refers to nothing, which shows as having the same object as null.
    EXPECT_TRUE(Weak.HasSameObject(nullptr));
    EXPECT_FALSE(Moved.IsValid());
    // Handling the weak pointers after the object's death must not destroy it a second time.
    EXPECT_EQ(Counter.Destroyed, 1);
}

// The generator names each instance after its maker, so a failure shows which way of construction
// broke.
INSTANTIATE_TEST_SUITE_P(AllMakers, SharedPointerMakerTest, ::testing::ValuesIn(Makers),
                         [](const ::testing::TestParamInfo<FMaker>& Info)
                         { return Info.param.Name; });

TEST(SharedPointerTest, MakeSharedAllocatesObjectWithItsCounts)
{
    struct alignas(64) FWide
    {
        int32 Value = 3;
    };
    const TSharedRef<FWide> Wide = MakeShared<FWide>();
    // The object shares a block with its controller, so both the alignment of the block and the
    // object's offset inside it must respect 64 bytes.
    EXPECT_EQ(reinterpret_cast<UPTRINT>(&Wide.Get()) % 64, 0u);
    EXPECT_EQ(Wide->Value, 3);

    // One block: the object lies inside its controller's allocation, unlike with MakeShareable.
    FLifeCounter Counter;
    const auto IsInsideController = [](const TSharedRef<FTracked>& Ref)
    {
        const uint8* Controller = nullptr;
        // Reads the second pointer-sized word of the reference as its controller, so this depends
        // on the object pointer being stored first and the controller pointer right after it. The
        // memcpy avoids reading the private member through a pointer of the wrong type.
        std::memcpy(&Controller, reinterpret_cast<const uint8*>(&Ref) + sizeof(void*),
                    sizeof(Controller));
        const uint8* Object = reinterpret_cast<const uint8*>(&Ref.Get());
        // The comparison is strict because the controller starts with data of its own. The upper
        // bound is the size of a controller that has the object embedded.
        return Object > Controller &&
               Object < Controller +
                            sizeof(SharedPointerInternals::TIntrusiveReferenceController<FTracked>);
    };
    EXPECT_TRUE(IsInsideController(MakeShared<FTracked>(Counter)));
    // Here the object came from its own new, so it has to lie outside the range.
    EXPECT_FALSE(IsInsideController(MakeShareable(new FTracked(Counter))));
    // Each temporary reference dies at the end of its statement, and both objects go with them.
    EXPECT_EQ(Counter.Destroyed, 2);
}

TEST(SharedPointerTest, CastsShareOneCount)
{
    FLifeCounter Counter;
    {
        TSharedPtr<FTwoBases> Derived = MakeShared<FTwoBases>(Counter, 9);
        TSharedPtr<FTracked> Base = Derived;
        EXPECT_NE(static_cast<const void*>(Base.Get()), static_cast<const void*>(Derived.Get()))
            << "the second base must sit at an offset for this test to mean something";
        // The raw addresses differ, as just checked, so equality must convert both sides to a
        // common pointer type before it compares them.
        EXPECT_EQ(Base, Derived);
        // Derived is converted first because a hash made from its own, unshifted address would not
        // match that of Base.
        EXPECT_EQ(GetTypeHash(Base), GetTypeHash(TSharedPtr<FTracked>(Derived)));

        // The cast back has to undo the offset of the second base, which the next line checks
        // against the original address.
        TSharedPtr<FTwoBases> Back = StaticCastSharedPtr<FTwoBases>(Base);
        EXPECT_EQ(Back.Get(), Derived.Get());
        // Derived, Base and Back all hold a share in the one controller; a cast that made its own
        // controller would show a lower count here.
        EXPECT_EQ(Derived.GetSharedReferenceCount(), 3);

        TSharedPtr<const FTracked> Const = Base;
        TSharedPtr<FTracked> Mutable = ConstCastSharedPtr<FTracked>(Const);
        Mutable->Value = 11;
        EXPECT_EQ(Derived->Value, 11);

        TSharedRef<FTracked> BaseRef = Derived.ToSharedRef();
        TSharedRef<FTwoBases> DerivedRef = StaticCastSharedRef<FTwoBases>(BaseRef);
        EXPECT_EQ(&DerivedRef.Get(), Derived.Get());
        // Const, Mutable, BaseRef and DerivedRef have joined the three from above, which makes
        // seven owners.
        EXPECT_EQ(Derived.GetSharedReferenceCount(), 7);

        // Null has to stay null through the cast, although the same cast shifts the address of a
        // real object.
        EXPECT_EQ(StaticCastSharedPtr<FTwoBases>(TSharedPtr<FTracked>()), nullptr);

        Derived.Reset();
        Base.Reset();
        Back.Reset();
        Const.Reset();
        Mutable.Reset();
        // A shared reference cannot be reset to null, so BaseRef gives up its share by taking a
        // new object. That object is the second one counted at the end.
        BaseRef = MakeShared<FTracked>(Counter);
        EXPECT_EQ(Counter.Destroyed, 0) << "the cast reference still owns the object";
    }
    // The end of the block releases both DerivedRef's object and the replacement held by BaseRef.
    EXPECT_EQ(Counter.Destroyed, 2);
}

TEST(SharedPointerTest, ComparisonsAndHashesGoByObject)
{
    FLifeCounter Counter;
    const TSharedRef<FTracked> A = MakeShared<FTracked>(Counter);
    const TSharedRef<FTracked> B = MakeShared<FTracked>(Counter);
    const TSharedPtr<FTracked> PtrA = A;
    const TSharedPtr<FTracked> Null;

    EXPECT_TRUE(PtrA == A);
    EXPECT_TRUE(A == PtrA);
    EXPECT_TRUE(PtrA != B);
    EXPECT_TRUE(A != B);
    // Compares with a temporary copy, a different reference object that refers to the same target.
    EXPECT_TRUE(A == TSharedRef<FTracked>(A));
    EXPECT_TRUE(Null == nullptr);
    EXPECT_TRUE(nullptr == Null);
    EXPECT_TRUE(PtrA != nullptr);
    EXPECT_TRUE(Null != PtrA);
    EXPECT_FALSE(Null);
    EXPECT_TRUE(PtrA);
    // A reference and a pointer to the same object compare equal, so they must also hash alike to
    // work as the same key.
    EXPECT_EQ(GetTypeHash(A), GetTypeHash(PtrA));
    EXPECT_NE(GetTypeHash(A), GetTypeHash(B));
}

TEST(SharedPointerTest, SelfAssignmentKeepsTheObject)
{
    FLifeCounter Counter;
    TSharedPtr<FTracked> Pointer = MakeShared<FTracked>(Counter);
    // The alias makes the self-assignment look like an ordinary one, as compilers warn about the
    // plain form.
    TSharedPtr<FTracked>& Alias = Pointer;
    Pointer = Alias;
    EXPECT_TRUE(Pointer.IsUnique());
    // A move assignment that cleared its source last, or released the old object first, would
    // leave Pointer null or dangling here.
    Pointer = MoveTemp(Alias);
    ASSERT_TRUE(Pointer.IsValid());
    EXPECT_TRUE(Pointer.IsUnique());

    TSharedRef<FTracked> Ref = Pointer.ToSharedRef();
    TSharedRef<FTracked>& RefAlias = Ref;
    Ref = RefAlias;
    TSharedRef<FTracked> MovedRef = MoveTemp(Ref);
    EXPECT_EQ(&Ref.Get(), &MovedRef.Get()) << "a moved-from reference must stay valid";
    // Pointer, Ref and MovedRef each own a share. Ref keeps its share because a reference may not
    // become null, so moving from it acts as a copy.
    EXPECT_EQ(Pointer.GetSharedReferenceCount(), 3);

    TWeakPtr<FTracked> Weak = Pointer;
    TWeakPtr<FTracked>& WeakAlias = Weak;
    Weak = MoveTemp(WeakAlias);
    EXPECT_TRUE(Weak.IsValid());
    EXPECT_EQ(Counter.Destroyed, 0);
}

/// A list node: each owns the next, and its destructor may run a hook.
struct FNode
{
    FNode(FLifeCounter& InCounter, TSharedPtr<FNode> InNext) : Counter(InCounter), Next(InNext)
    {
        ++Counter.Constructed;
    }
    // The body runs before the members are destroyed: the hook sees this node already counted
    // while Next still holds the following node. Next is released only after the hook returns.
    ~FNode()
    {
        ++Counter.Destroyed;
        if (OnDestroy)
        {
            OnDestroy();
        }
    }

    FLifeCounter& Counter;
    TSharedPtr<FNode> Next;
    std::function<void()> OnDestroy;
};

TEST(SharedPointerTest, AssigningFromInsideTheReleasedObject)
{
    FLifeCounter Counter;
    // The arguments are built from the inside out, so the innermost node, whose Next is null, is
    // the tail.
    TSharedPtr<FNode> Head =
        MakeShared<FNode>(Counter, MakeShared<FNode>(Counter, MakeShared<FNode>(Counter, nullptr)));
    ASSERT_EQ(Counter.Constructed, 3);

    // The source of each assignment lives in the object that the assignment destroys.
    Head = Head->Next;
    // The new head must gain its share before the old head goes, since the old head's Next was the
    // sole owner. When the old head dies its Next drops that share, leaving Head as the only
    // owner.
    EXPECT_EQ(Counter.Destroyed, 1);
    EXPECT_TRUE(Head.IsUnique());
    Head = MoveTemp(Head->Next);
    // Here the source is emptied before its node is destroyed, so the last node passes from one
    // owner to the other without its count rising.
    EXPECT_EQ(Counter.Destroyed, 2);
    ASSERT_TRUE(Head.IsValid());
    EXPECT_FALSE(Head->Next.IsValid());
    Head.Reset();
    EXPECT_EQ(Counter.Destroyed, 3);
}

TEST(SharedPointerTest, DestructorsThatReenterDestroyEachObjectOnce)
{
    FLifeCounter Counter;
    TSharedPtr<FNode> Holder;
    TWeakPtr<FNode> WeakToFirst;
    // Starts as true so that the test fails if the hook does not run.
    bool bPinnedDuringDestruction = true;

    TSharedPtr<FNode> Second = MakeShared<FNode>(Counter, nullptr);
    // The second node now has two owners, the local pointer and the Next of the first node.
    Holder = MakeShared<FNode>(Counter, Second);
    WeakToFirst = Holder;
    Holder->OnDestroy = [&]
    {
        // Runs while Holder's reset releases the first node: the dying object cannot be pinned,
        // and a new value stored into Holder from here must survive the reset that is under way.
        bPinnedDuringDestruction = WeakToFirst.Pin().IsValid();
        Holder = MakeShared<FNode>(Counter, nullptr);
    };
    // The first node raised the count to 1 before releasing its members, and the second raises it
    // to 2 before calling this hook.
    Second->OnDestroy = [&] { EXPECT_EQ(Counter.Destroyed, 2) << "the owner goes first"; };
    // Leaves the first node as sole owner, so the second must die as part of the first one's
    // destruction.
    Second.Reset();

    Holder.Reset();
    EXPECT_FALSE(bPinnedDuringDestruction);
    EXPECT_FALSE(WeakToFirst.IsValid());
    // The first and second nodes are gone. The third, stored by the hook, is alive in Holder and
    // has no hook of its own, so the next Reset ends the chain.
    EXPECT_EQ(Counter.Destroyed, 2);
    ASSERT_TRUE(Holder.IsValid());
    EXPECT_TRUE(Holder.IsUnique());
    Holder.Reset();
    EXPECT_EQ(Counter.Constructed, 3);
    EXPECT_EQ(Counter.Destroyed, 3);
}

// TSharedFromThis keeps a weak link to the object itself, which is set when a shared pointer takes
// ownership. AsShared pins that link and so joins the existing count.
struct FSelfAware : TSharedFromThis<FSelfAware>
{
    explicit FSelfAware(FLifeCounter& InCounter) : Counter(InCounter) { ++Counter.Constructed; }
    // Written out so that copies raise Constructed as well; the destructor counts them, and the
    // totals would not match otherwise.
    FSelfAware(const FSelfAware& Other) : TSharedFromThis(Other), Counter(Other.Counter)
    {
        ++Counter.Constructed;
    }
    ~FSelfAware() { ++Counter.Destroyed; }

    FLifeCounter& Counter;
};

struct FSelfAwareDerived : FSelfAware
{
    using FSelfAware::FSelfAware;
};

TEST(SharedPointerTest, AsSharedJoinsTheOwningCount)
{
    FLifeCounter Counter;
    {
        const TSharedRef<FSelfAware> Made = MakeShared<FSelfAware>(Counter);
        const TSharedRef<FSelfAware> Again = Made->AsShared();
        EXPECT_EQ(Again, Made);
        EXPECT_EQ(Made.GetSharedReferenceCount(), 2);

        const FSelfAware& ConstView = *Made;
        const TSharedRef<const FSelfAware> ConstShared = ConstView.AsShared();
        EXPECT_EQ(Made.GetSharedReferenceCount(), 3);

        // The raw pointer has the derived type while the self link belongs to FSelfAware, so
        // taking ownership has to find the link through the base class.
        const TSharedPtr<FSelfAware> Shareable = MakeShareable(new FSelfAwareDerived(Counter));
        EXPECT_EQ(Shareable->AsShared(), Shareable);
        // The reference returned by AsShared was a temporary that ended with the statement above,
        // so one owner is left.
        EXPECT_EQ(Shareable.GetSharedReferenceCount(), 1);
    }
    EXPECT_EQ(Counter.Constructed, 2);
    EXPECT_EQ(Counter.Destroyed, 2);
}

TEST(SharedPointerTest, ArrayGrowthRelocatesPointersWithoutTouchingCounts)
{
    // These let an array move its pointers as raw bytes when it grows. That is valid because a
    // pointer holds no address of itself and the number of owners does not change.
    static_assert(StandInPrivate::TCanBitwiseRelocate<TSharedPtr<FTracked>>::Value);
    static_assert(StandInPrivate::TCanBitwiseRelocate<TSharedRef<FTracked>>::Value);
    static_assert(StandInPrivate::TCanBitwiseRelocate<TWeakPtr<FTracked>>::Value);

    FLifeCounter Counter;
    {
        const TSharedRef<FTracked> Shared = MakeShared<FTracked>(Counter);
        TArray<TSharedPtr<FTracked>> Pointers;
        TArray<TWeakPtr<FTracked>> Weaks;
        for (int32 Index = 0; Index < 1000; ++Index)
        {
            Pointers.Add(Shared);
            Weaks.Add(Shared);
        }
        // One owner is Shared and a thousand are in the array. The weak pointers add nothing to
        // this count.
        EXPECT_EQ(Shared.GetSharedReferenceCount(), 1001);
        // Each removed pointer must drop its share, while those shifted down keep theirs: 1001 -
        // 500 leaves 501.
        Pointers.RemoveAt(0, 500);
        EXPECT_EQ(Shared.GetSharedReferenceCount(), 501);
        EXPECT_EQ(Weaks[999].Pin(), Shared);
    }
    EXPECT_EQ(Counter.Destroyed, 1);
}

TEST(SharedPointerTest, ThreadSafeCountsSurviveConcurrentCopies)
{
    FLifeCounter Counter;
    TSharedPtr<FTracked, ESPMode::ThreadSafe> Shared =
        MakeShared<FTracked, ESPMode::ThreadSafe>(Counter);
    const TWeakPtr<FTracked, ESPMode::ThreadSafe> Weak = Shared;
    std::vector<std::thread> Threads;
    for (int32 Thread = 0; Thread < 4; ++Thread)
    {
        // The threads only copy from Shared and Weak and change neither. Atomic counts make that
        // valid at the same time from several threads, but not writing to one pointer object while
        // another thread reads it.
        Threads.emplace_back(
            [&Shared, &Weak]
            {
                for (int32 Round = 0; Round < 20000; ++Round)
                {
                    TSharedPtr<FTracked, ESPMode::ThreadSafe> Copy = Shared;
                    TSharedPtr<FTracked, ESPMode::ThreadSafe> Pinned = Weak.Pin();
                    // Copying the weak pointer puts the weak count under the same load as the
                    // shared one. All three locals end with the round, so each round must leave
                    // both counts as it found them.
                    TWeakPtr<FTracked, ESPMode::ThreadSafe> WeakCopy = Copy;
                }
            });
    }
    // The threads use locals of this function by reference, so they must finish before the checks
    // and before the function returns.
    for (std::thread& Thread : Threads)
    {
        Thread.join();
    }
    // A lost increment or decrement in the 80000 rounds would leave a count other than 1, or would
    // have destroyed the object early.
    EXPECT_TRUE(Shared.IsUnique());
    Shared.Reset();
    EXPECT_EQ(Counter.Destroyed, 1);
    EXPECT_FALSE(Weak.Pin().IsValid());
}

TEST(SharedPointerDeathTest, NullWhereAnObjectIsRequiredFailsACheck)
{
    // Starts each death test in a newly executed process instead of continuing from a plain fork,
    // which is risky once threads are in use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FLifeCounter Counter;
    const TSharedPtr<FTracked> Null;
    // The second argument is matched against the error output of the child, so the failure has to
    // come from the named check and not from some other crash.
    EXPECT_DEATH((void)Null.ToSharedRef(), "IsValid");
    EXPECT_DEATH((void)Null->Value, "IsValid");
    EXPECT_DEATH((void)TSharedRef<FTracked>(static_cast<FTracked*>(nullptr)), "InObject");
    // MakeShareable accepts the null pointer; the failure has to come when a reference is built
    // from its result.
    EXPECT_DEATH((void)TSharedRef<FTracked>(MakeShareable(static_cast<FTracked*>(nullptr))),
                 "InObject");
    // An object that no shared pointer owns has no count to join.
    FSelfAware Unowned(Counter);
    EXPECT_DEATH((void)Unowned.AsShared(), "WeakThis");
    const TSharedRef<FSelfAware> Owned = MakeShared<FSelfAware>(Counter);
    // The copy is a new object that no shared pointer owns. Had it taken over the self link of
    // Owned, AsShared would return a reference to the wrong object instead of failing.
    FSelfAware Copy(*Owned);
    EXPECT_DEATH((void)Copy.AsShared(), "WeakThis");
}
} // namespace
