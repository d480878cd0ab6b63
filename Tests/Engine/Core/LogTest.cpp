// Logging: the line format, filtering by category verbosity (at run time and at compile time),
// fatal lines, GLog's device list and the capture that other suites assert with.
#include "CoreGlobals.h"
#include "LogCapture.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"
#include "StringTestUtils.h"

#include <gtest/gtest.h>

using TesselTest::FLogCapture;
using TesselTest::SameText;

// Sends lines through UE_LOG, GLog and single devices, and compares the text that arrives with the
// expected line. A line first passes its category's limits, then GLog hands it to the attached
// devices, where an FLogCapture or a recording device keeps it. GLog and the categories are shared
// by the whole program, so tests must put back what they change: captures do so when they go out
// of scope, and verbosities are reset by hand.
DECLARE_LOG_CATEGORY_EXTERN(LogTestShared, Log, All);
DEFINE_LOG_CATEGORY(LogTestShared);
// The second argument is the verbosity the category starts with and the third the most it can ever
// let through. With All as its limit, this category can be opened up at run time.
DEFINE_LOG_CATEGORY_STATIC(LogTestWarnings, Warning, All);
// Its limit is Log, so no later call can make it more talkative than that.
DEFINE_LOG_CATEGORY_STATIC(LogTestCapped, Log, Log);
DEFINE_LOG_CATEGORY_STATIC(LogTestSilent, NoLogging, NoLogging);

namespace
{
/// Counts its calls, to show whether a suppressed line evaluates its arguments.
int32 Counted(int32& Calls)
{
    // Returns the count after the increment, so the number in a line tells which call produced it.
    return ++Calls;
}

// Keeps each message's text without category or verbosity. On request it detaches itself and Other
// from inside Serialize, that is, while GLog is still handing out the line.
class FRecordingDevice : public FOutputDevice
{
public:
    void Serialize(const TCHAR* Message, ELogVerbosity::Type, const FName&) override
    {
        Messages.Add(Message);
        if (bDetachOnFirstLine)
        {
            // Cleared first, so the detaching happens for one line only.
            bDetachOnFirstLine = false;
            GLog->RemoveOutputDevice(this);
            GLog->RemoveOutputDevice(Other);
        }
    }

    TArray<FString> Messages;
    bool bDetachOnFirstLine = false;
    FOutputDevice* Other = nullptr;
};
} // namespace

TEST(LogTest, LineFormat)
{
    const FName Temp(TEXT("LogTemp"));
    // Display and Log lines carry no verbosity word, and a category of NAME_None drops the
    // category together with its colon.
    const struct
    {
        ELogVerbosity::Type Verbosity;
        FName Category;
        const TCHAR* Expected;
    } Cases[] = {
        {ELogVerbosity::Error, Temp, TEXT("LogTemp: Error: Tessel: File not found: /x")},
        {ELogVerbosity::Warning, Temp, TEXT("LogTemp: Warning: Tessel: File not found: /x")},
        {ELogVerbosity::Display, Temp, TEXT("LogTemp: Tessel: File not found: /x")},
        {ELogVerbosity::Log, Temp, TEXT("LogTemp: Tessel: File not found: /x")},
        {ELogVerbosity::Verbose, Temp, TEXT("LogTemp: Verbose: Tessel: File not found: /x")},
        {ELogVerbosity::VeryVerbose, Temp,
         TEXT("LogTemp: VeryVerbose: Tessel: File not found: /x")},
        {ELogVerbosity::Fatal, Temp, TEXT("LogTemp: Fatal: Tessel: File not found: /x")},
        {ELogVerbosity::Error, NAME_None, TEXT("Error: Tessel: File not found: /x")},
        {ELogVerbosity::Log, NAME_None, TEXT("Tessel: File not found: /x")},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(SameText(FOutputDeviceHelper::FormatLogLine(Case.Verbosity, Case.Category,
                                                                TEXT("Tessel: File not found: /x")),
                             Case.Expected));
    }
}

TEST(LogTest, UELogFormatsAndCaptures)
{
    FLogCapture Capture;
    UE_LOG(LogTemp, Error, TEXT("Tessel: File not found: %s"), TEXT("/x"));
    UE_LOG(LogTemp, Warning, TEXT("Tessel: skipped %d members of %s"), 2, TEXT("FStruct"));
    UE_LOG(LogTemp, Log, TEXT("plain"));
    // Seventeen significant digits show the double nearest to 0.1, hence the 1 at the end of the
    // expected text. The ü checks that characters outside ASCII come through.
    UE_LOG(LogTestShared, Display, TEXT("ü %.17g"), 0.1);
    // An ASSERT, because the lines below index the array and must not run if it is shorter.
    ASSERT_EQ(Capture.Lines().Num(), 4);
    EXPECT_TRUE(SameText(Capture.Lines()[0], TEXT("LogTemp: Error: Tessel: File not found: /x")));
    EXPECT_TRUE(SameText(Capture.Lines()[1],
                         TEXT("LogTemp: Warning: Tessel: skipped 2 members of FStruct")));
    EXPECT_TRUE(SameText(Capture.Lines()[2], TEXT("LogTemp: plain")));
    EXPECT_TRUE(SameText(Capture.Lines()[3], TEXT("LogTestShared: ü 0.10000000000000001")));
    Capture.Clear();
    EXPECT_EQ(Capture.Lines().Num(), 0);
}

TEST(LogTest, CategoryVerbosityFilters)
{
    FLogCapture Capture;
    int32 Calls = 0;
    UE_LOG(LogTestWarnings, Error, TEXT("error %d"), Counted(Calls));
    UE_LOG(LogTestWarnings, Warning, TEXT("warning %d"), Counted(Calls));
    UE_LOG(LogTestWarnings, Display, TEXT("display %d"), Counted(Calls));
    UE_LOG(LogTestWarnings, Log, TEXT("log %d"), Counted(Calls));
    EXPECT_EQ(Calls, 2); // suppressed lines do not evaluate their arguments
    ASSERT_EQ(Capture.Lines().Num(), 2);
    EXPECT_TRUE(SameText(Capture.Lines()[1], TEXT("LogTestWarnings: Warning: warning 2")));

    // The new verbosity applies from the next line on, in both directions: VeryVerbose lets a line
    // through, and Error then drops a warning.
    LogTestWarnings.SetVerbosity(ELogVerbosity::VeryVerbose);
    UE_LOG(LogTestWarnings, VeryVerbose, TEXT("very verbose"));
    LogTestWarnings.SetVerbosity(ELogVerbosity::Error);
    UE_LOG(LogTestWarnings, Warning, TEXT("dropped"));
    // Back to the value the category was defined with, as it outlives this test.
    LogTestWarnings.SetVerbosity(ELogVerbosity::Warning);
    ASSERT_EQ(Capture.Lines().Num(), 3);
    EXPECT_TRUE(SameText(Capture.Lines()[2], TEXT("LogTestWarnings: VeryVerbose: very verbose")));
}

TEST(LogTest, CompileTimeVerbosityCapsTheCategory)
{
    FLogCapture Capture;
    LogTestCapped.SetVerbosity(ELogVerbosity::VeryVerbose);
    // The request for VeryVerbose is cut down to the compile-time limit instead of being stored.
    EXPECT_EQ(LogTestCapped.GetVerbosity(), ELogVerbosity::Log);
    UE_LOG(LogTestCapped, Verbose, TEXT("compiled out"));
    UE_LOG(LogTestCapped, Log, TEXT("kept"));
    UE_LOG(LogTestSilent, Error, TEXT("compiled out"));
    ASSERT_EQ(Capture.Lines().Num(), 1);
    EXPECT_TRUE(SameText(Capture.Lines()[0], TEXT("LogTestCapped: kept")));
    EXPECT_EQ(LogTestSilent.GetVerbosity(), ELogVerbosity::NoLogging);
}

TEST(LogDeathTest, FatalLogsAndAbortsWhateverTheCategory)
{
    // EXPECT_DEATH runs the statement in a child process and matches its error output against a
    // regular expression, so the brackets are escaped.
    EXPECT_DEATH(UE_LOG(LogTemp, Fatal, TEXT("Tessel: cannot go on (%d)"), 7),
                 "LogTemp: Fatal: Tessel: cannot go on \\(7\\)");
    // The category lets nothing else through, yet a fatal line is still printed and still ends the
    // process.
    EXPECT_DEATH(UE_LOG(LogTestSilent, Fatal, TEXT("still fatal")),
                 "LogTestSilent: Fatal: still fatal");
}

TEST(LogTest, ConsoleWritesOneUTF8LinePerMessage)
{
    ASSERT_TRUE(GLog->IsRedirectingTo(GLogConsole));
    testing::internal::CaptureStderr();
    // Calls the device directly, so neither GLog nor a category's filter takes part.
    GLogConsole->Serialize(TEXT("Tessel: Grüße"), ELogVerbosity::Error, FName(TEXT("LogTemp")));
    GLogConsole->Serialize(TEXT("two"), ELogVerbosity::Log, FName(TEXT("LogTemp")));
    // ü and ß are two bytes each in UTF-8. The literal breaks before the e, which would otherwise
    // count as a digit of the escape.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogTemp: Error: Tessel: Gr\xC3\xBC\xC3\x9F"
                                                      "e\nLogTemp: two\n");
}

TEST(LogTest, CaptureKeepsLinesOffTheConsoleOnlyWhenAsked)
{
    {
        FLogCapture Quiet;
        EXPECT_FALSE(GLog->IsRedirectingTo(GLogConsole));
        EXPECT_TRUE(GLog->IsRedirectingTo(&Quiet));
        {
            FLogCapture Nested;
            UE_LOG(LogTemp, Log, TEXT("both"));
            EXPECT_EQ(Nested.Lines().Num(), 1);
        }
        // The inner capture found the console already detached, so when it ends it must not attach
        // it again.
        EXPECT_FALSE(GLog->IsRedirectingTo(GLogConsole));
        EXPECT_EQ(Quiet.Lines().Num(), 1);
    }
    EXPECT_TRUE(GLog->IsRedirectingTo(GLogConsole));
    {
        // Starts before Loud is made, and proves that the line reached the console as well as the
        // capture.
        testing::internal::CaptureStderr();
        FLogCapture Loud(false);
        EXPECT_TRUE(GLog->IsRedirectingTo(GLogConsole));
        UE_LOG(LogTemp, Warning, TEXT("seen"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "LogTemp: Warning: seen\n");
        EXPECT_EQ(Loud.Lines().Num(), 1);
    }
    EXPECT_TRUE(GLog->IsRedirectingTo(GLogConsole));
}

TEST(LogTest, RedirectorAttachesOnceAndSurvivesDetachingDuringALine)
{
    // Takes the console off GLog for the whole test, and serves as a third device that must still
    // receive both lines.
    FLogCapture Quiet;
    FRecordingDevice First;
    FRecordingDevice Second;
    GLog->AddOutputDevice(&First);
    // A second attach of the same device must have no effect; otherwise the first line would be
    // recorded twice.
    GLog->AddOutputDevice(&First);
    GLog->AddOutputDevice(&Second);
    UE_LOG(LogTemp, Log, TEXT("one"));
    EXPECT_EQ(First.Messages.Num(), 1);
    EXPECT_EQ(Second.Messages.Num(), 1);

    // First detaches itself and Second while handling a line: Second must not see it.
    First.bDetachOnFirstLine = true;
    // Second was attached after First and would be next to get the line, so GLog must notice the
    // removal midway through its round.
    First.Other = &Second;
    UE_LOG(LogTemp, Log, TEXT("two"));
    EXPECT_EQ(First.Messages.Num(), 2);
    EXPECT_EQ(Second.Messages.Num(), 1);
    // Both devices are local, so they have to be off GLog's list before the test returns.
    EXPECT_FALSE(GLog->IsRedirectingTo(&First));
    EXPECT_FALSE(GLog->IsRedirectingTo(&Second));
    EXPECT_EQ(Quiet.Lines().Num(), 2);
}

TEST(LogTest, OutputDeviceHelpers)
{
    // Not attached to GLog: the helpers reach this device's own Serialize directly.
    FRecordingDevice Device;
    Device.Log(TEXT("a"));
    Device.Log(FString(TEXT("b")));
    Device.Logf(TEXT("%s=%d"), TEXT("c"), 3);
    ASSERT_EQ(Device.Messages.Num(), 3);
    EXPECT_TRUE(SameText(Device.Messages[2], TEXT("c=3")));
    EXPECT_TRUE(SameText(ToString(ELogVerbosity::Display), TEXT("Display")));
}
