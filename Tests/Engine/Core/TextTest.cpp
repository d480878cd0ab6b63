// FText: a display string carried by value.
#include "Internationalization/Text.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

using TesselTest::SameText;

TEST(TextTest, CarriesItsDisplayString)
{
    FString Source(TEXT("Grüße"));
    const FText Text = FText::FromString(Source);
    // The text must keep its own characters when the source changes later.
    Source += TEXT("!");
    EXPECT_TRUE(SameText(Text.ToString(), TEXT("Grüße")));
    EXPECT_FALSE(Text.IsEmpty());
    // Source is given up here and not read again.
    const FText Moved = FText::FromString(MoveTemp(Source));
    EXPECT_TRUE(SameText(Moved.ToString(), TEXT("Grüße!")));
    FText Copy = Text;
    // Assigning to the copy must not reach the text it was copied from.
    Copy = Moved;
    EXPECT_TRUE(SameText(Text.ToString(), TEXT("Grüße")));
}

TEST(TextTest, EmptyText)
{
    EXPECT_TRUE(FText().IsEmpty());
    EXPECT_TRUE(FText::FromString(FString()).IsEmpty());
    EXPECT_TRUE(FText::GetEmpty().IsEmpty());
    // Both calls must return a reference to the same object.
    EXPECT_EQ(&FText::GetEmpty(), &FText::GetEmpty());
    EXPECT_TRUE(SameText(FText::GetEmpty().ToString(), TEXT("")));
}
