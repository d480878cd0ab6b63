// What the header tool generates for a dynamic multicast delegate: the signature function with
// its parameters, the BlueprintAssignable member, and a broadcast that reaches each bound object
// through ProcessEvent.
#include "Fixtures/DelegateFixture.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
class DelegateRegistrationTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, so that classes still waiting for registration
    // are set up before a test looks up their properties.
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
};
} // namespace

TEST_F(DelegateRegistrationTest, TheMemberIsADelegatePropertyWithItsSignature)
{
    const FProperty* Property =
        UDelegateSource::StaticClass()->FindPropertyByName(FName(TEXT("OnDone")));
    ASSERT_NE(Property, nullptr);
    ASSERT_TRUE(Property->IsA<FMulticastInlineDelegateProperty>());
    EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintAssignable));
    EXPECT_TRUE(Property->GetCPPType().Equals(TEXT("FOnFixtureDone")));
    // The cast is unchecked; it relies on the IsA assertion above, which ends the test for any
    // other kind of property.
    const UFunction* Signature =
        static_cast<const FMulticastDelegateProperty*>(Property)->SignatureFunction;
    ASSERT_NE(Signature, nullptr);
    EXPECT_EQ(Signature->GetName(), TEXT("OnFixtureDone__DelegateSignature"));
    EXPECT_TRUE(Signature->HasAnyFunctionFlags(FUNC_MulticastDelegate));
    EXPECT_TRUE(Signature->HasAnyFunctionFlags(FUNC_Delegate));
    TArray<FString> Params;
    // Joins name and type for each parameter, so that one comparison covers the order, the names,
    // the types and the absence of extra parameters.
    for (TFieldIterator<FProperty> It(Signature); It; ++It)
    {
        Params.Add(It->GetName() + TEXT(":") + It->GetCPPType());
    }
    EXPECT_EQ(Params, (TArray<FString>{TEXT("Text:FString"), TEXT("Count:int32")}));
}

TEST_F(DelegateRegistrationTest, BroadcastCallsEachLiveBoundObject)
{
    UDelegateSource* Source = NewObject<UDelegateSource>();
    UDelegateSink* First = NewObject<UDelegateSink>();
    UDelegateSink* Gone = NewObject<UDelegateSink>();
    Source->OnDone.AddDynamic(First, &UDelegateSink::Handle);
    Source->OnDone.AddDynamic(First, &UDelegateSink::Handle); // once only
    Source->OnDone.AddDynamic(Gone, &UDelegateSink::Handle);
    EXPECT_TRUE(Source->OnDone.IsAlreadyBound(Gone, &UDelegateSink::Handle));
    // The object goes away while still bound. Broadcast has to pass over that binding and still
    // reach First, which receives one entry although it was added twice.
    delete Gone;
    Source->OnDone.Broadcast(TEXT("done"), 3);
    EXPECT_EQ(First->Received, (TArray<FString>{TEXT("done 3")}));
    Source->OnDone.RemoveDynamic(First, &UDelegateSink::Handle);
    // First is no longer bound, so its count stays at 1.
    Source->OnDone.Broadcast(TEXT("again"), 4);
    EXPECT_EQ(First->Received.Num(), 1);
}
