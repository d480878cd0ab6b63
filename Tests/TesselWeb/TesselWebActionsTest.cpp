// The web actions end to end: requests against a server the test starts on 127.0.0.1, and the
// asynchronous parse, load and save against the synchronous functions.

#include "TesselWebActions.h"
#include "HttpModule.h"
#include "LogCapture.h"
#include "StringTestUtils.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"
#include "WebTestListener.h"
#include "WebTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using TesselWebTest::FTestHttpServer;
using TesselWebTest::PumpUntilIdle;
using TesselWebTest::Wide;

// Starts one request and returns the listener that will receive its outcome. Callers read the
// listener's fields after PumpUntilIdle. The default limit, 67108864 bytes, is 64 MiB (64 * 1024 *
// 1024).
UWebTestListener* Request(const FString& URL, EJsonRequestVerb Verb = EJsonRequestVerb::E_GET,
                          TMap<FString, FString> Headers = {}, FSJsonObject Body = {},
                          float Timeout = 30.0f, int32 MaxBytes = 67108864)
{
    UWebTestListener* Listener = NewObject<UWebTestListener>();
    UTesselJsonRequest* Action = UTesselJsonRequest::RequestJSON(
        Listener, URL, Verb, MoveTemp(Headers), MoveTemp(Body), Timeout, MaxBytes);
    Action->OnSuccess.AddDynamic(Listener, &UWebTestListener::HandleSuccess);
    Action->OnFailure.AddDynamic(Listener, &UWebTestListener::HandleFailure);
    // Activation comes after both delegates are bound, so an outcome that is reported straight
    // away still finds its handler.
    Action->Activate();
    return Listener;
}

// A text that does not parse is recorded as a test failure that quotes the text, but the function
// still returns and the test goes on.
FSJsonObject Parse(const FString& Text)
{
    bool bOk = false;
    FSJsonObject Value = UTesselBPLibrary::JsonStringToObject(Text, false, bOk);
    EXPECT_TRUE(bOk) << TCHAR_TO_UTF8(*Text);
    return Value;
}

// Gives objects a common text form for comparison: both sides of an EXPECT_EQ go through the same
// call with the same flags, so differences of layout in the source text do not count.
FString Print(const FSJsonObject& Value)
{
    bool bOk = false;
    return UTesselBPLibrary::JsonObjectToString(bOk, Value, true, false);
}

/// Registers the reflected types (the listener's handlers among them) once per suite, and leaves
/// no action pending behind a test.
class WebTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ProcessNewlyLoadedUObjects(); }
    // Runs before the fixture's members are destroyed, so a request that a test left unpumped
    // still has its server to answer it.
    void TearDown() override { EXPECT_TRUE(PumpUntilIdle()); }
};

class WebActions : public WebTest
{
protected:
    // GoogleTest builds a new fixture for each test, so Received() starts empty and the counts and
    // indexes below belong to one test.
    FTestHttpServer Server;
};
} // namespace

TEST_F(WebActions, EachVerbSendsItsBodyAndHeadersBothWays)
{
    // The two characters outside ASCII make the test notice a body that is not sent, or not read
    // back, as UTF-8.
    const FSJsonObject Body = Parse(TEXT("{\"name\":\"Zoë ✓\",\"n\":1}"));
    for (const EJsonRequestVerb Verb : {EJsonRequestVerb::E_GET, EJsonRequestVerb::E_POST,
                                        EJsonRequestVerb::E_PUT, EJsonRequestVerb::E_DELETE})
    {
        const bool bWithBody = Verb != EJsonRequestVerb::E_GET;
        TMap<FString, FString> Headers;
        Headers.Add(TEXT("X-Test"), TEXT("sent"));
        UWebTestListener* Listener =
            Request(Wide(Server.URL("/echo")), Verb, Headers, bWithBody ? Body : FSJsonObject());
        // Pumping inside the loop finishes one request before the next starts. The checks on
        // Received[0] to Received[3] depend on that order.
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Listener->Calls, 1);
        EXPECT_TRUE(Listener->bSuccess) << TCHAR_TO_UTF8(*Listener->ErrorText);
        EXPECT_EQ(Listener->Status, 200);
        // The server's /echo copies the request's X-Test into the answer's X-Echo, so this one
        // check covers headers in both directions.
        EXPECT_EQ(Listener->Headers.FindRef(TEXT("X-Echo")), TEXT("sent"));
        // For the GET, which has no body, /echo answers with an object naming the method, so there
        // is no sent body to compare with.
        if (bWithBody)
        {
            EXPECT_EQ(Print(Listener->Value), Print(Body));
            EXPECT_EQ(Listener->Text, Print(Body));
        }
    }
    const std::vector<TesselWebTest::FReceivedRequest> Received = Server.Received();
    // An ASSERT, because the lines below index four elements and must not run on a shorter vector.
    ASSERT_EQ(Received.size(), 4u);
    EXPECT_EQ(Received[0].Method, "GET");
    EXPECT_EQ(Received[0].Body, "");
    EXPECT_EQ(Received[1].Method, "POST");
    EXPECT_EQ(Received[1].Header("Content-Type"), "application/json");
    // The plug-in's compact text, in UTF-8.
    EXPECT_EQ(Received[1].Body, "{\"name\": \"Zo\xC3\xAB \xE2\x9C\x93\",\"n\": 1}");
    EXPECT_EQ(Received[2].Method, "PUT");
    EXPECT_EQ(Received[3].Method, "DELETE");
    EXPECT_EQ(Received[3].Header("X-Test"), "sent");
}

TEST_F(WebActions, AGetSendsNoBody)
{
    // A body is passed on purpose: the action has to drop it for a GET, along with the
    // Content-Type that would go with it.
    Request(Wide(Server.URL("/echo")), EJsonRequestVerb::E_GET, {}, Parse(TEXT("{\"a\":1}")));
    ASSERT_TRUE(PumpUntilIdle());
    // at(0) throws when nothing arrived, which fails the test instead of reading past the end.
    EXPECT_EQ(Server.Received().at(0).Body, "");
    EXPECT_EQ(Server.Received().at(0).Header("Content-Type"), "");
}

TEST_F(WebActions, AHeaderSetsTheContentType)
{
    TMap<FString, FString> Headers;
    Headers.Add(TEXT("Content-Type"), TEXT("application/vnd.api+json"));
    // The caller's own Content-Type must replace the application/json that a body otherwise gets.
    Request(Wide(Server.URL("/echo")), EJsonRequestVerb::E_POST, Headers, Parse(TEXT("{\"a\":1}")));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Server.Received().at(0).Header("Content-Type"), "application/vnd.api+json");
}

// One row of the outcome table: the path asked for on the test server and what the listener should
// hold afterwards.
struct FOutcomeCase
{
    const char* Path;
    bool bSuccess;
    int32 Status;
    const TCHAR* Error; // the start of the error text
};

TEST_F(WebActions, AnswersGiveTheirOutcome)
{
    // Success needs both a good status and a usable body. /text arrives with status 200 yet fails,
    // because "plain words" is not JSON. /closed announces 100 bytes and sends 7, and is expected
    // to report status 0 although a 200 header went out. /redirect-http ends with the 200 of
    // /echo, not its own 302, while /redirect-file must not be followed.
    const FOutcomeCase Cases[] = {
        {"/status/204", true, 204, TEXT("")},
        {"/status/404", false, 404, TEXT("HTTP 404")},
        {"/status/500", false, 500, TEXT("HTTP 500")},
        {"/text", false, 200, TEXT("the response is not JSON: 1:1: ")},
        {"/chunked", true, 200, TEXT("")},
        {"/redirect-http", true, 200, TEXT("")},
        {"/closed", false, 0, TEXT("the connection failed")},
        {"/redirect-file", false, 0, TEXT("the connection failed")},
    };
    for (const FOutcomeCase& Case : Cases)
    {
        UWebTestListener* Listener = Request(Wide(Server.URL(Case.Path)));
        ASSERT_TRUE(PumpUntilIdle()) << Case.Path;
        EXPECT_EQ(Listener->Calls, 1) << Case.Path;
        EXPECT_EQ(Listener->bSuccess, Case.bSuccess) << Case.Path;
        EXPECT_EQ(Listener->Status, Case.Status) << Case.Path;
        // Compares the start of the text, since the JSON error goes on after the position 1:1 with
        // words the table does not fix.
        EXPECT_TRUE(Listener->ErrorText.StartsWith(Case.Error, ESearchCase::CaseSensitive))
            << Case.Path << ": " << TCHAR_TO_UTF8(*Listener->ErrorText);
    }
}

TEST_F(WebActions, ErrorAnswersKeepTheirJsonBody)
{
    UWebTestListener* Listener = Request(Wide(Server.URL("/status/404")));
    ASSERT_TRUE(PumpUntilIdle());
    // The failure delegate carries the body too, both parsed and as raw text, so a caller can read
    // the details a server sends with an error.
    EXPECT_EQ(Print(Listener->Value), Print(Parse(TEXT("{\"status\":404}"))));
    EXPECT_EQ(Listener->Text, TEXT("{\"status\":404}"));
}

TEST_F(WebActions, TheTimeoutCountsTheWholeRequest)
{
    // /slow holds its answer back for about 3 seconds (30 steps of 100 ms), well past the 0.5
    // seconds allowed here.
    UWebTestListener* Listener =
        Request(Wide(Server.URL("/slow")), EJsonRequestVerb::E_GET, {}, {}, 0.5f);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(Listener->bSuccess);
    EXPECT_EQ(Listener->Status, 0);
    EXPECT_EQ(Listener->ErrorText, TEXT("timed out after 0.5 s"));
}

TEST_F(WebActions, ABodyPastTheLimitFails)
{
    // /big sends 5002 bytes: two brackets with 5000 spaces between them. That is valid JSON, so
    // the limit of 1000 is the reason for the failure and not the content.
    UWebTestListener* Listener =
        Request(Wide(Server.URL("/big")), EJsonRequestVerb::E_GET, {}, {}, 30.0f, 1000);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(Listener->bSuccess);
    EXPECT_EQ(Listener->ErrorText, TEXT("the response is larger than 1000 bytes"));
}

TEST_F(WebActions, RefusedBadAndInjectingRequestsFailWithoutSending)
{
    // UnusedPort closes its socket before returning, so a connection to that port is refused at
    // once instead of waiting for the timeout.
    const std::string Refused =
        "http://127.0.0.1:" + std::to_string(TesselWebTest::UnusedPort()) + "/";
    struct FCase
    {
        FString URL;
        TMap<FString, FString> Headers;
        const TCHAR* Error;
    };
    TMap<FString, FString> Injecting;
    // Written out unchanged, this value would end the X-Test line and start a second header,
    // X-Evil. The action has to refuse it.
    Injecting.Add(TEXT("X-Test"), TEXT("a\r\nX-Evil: 1"));
    // The first row fails at connecting, the next three on their scheme, and the last on its
    // header. The messages are compared in full below, so changing their wording means changing
    // this table.
    const FCase Cases[] = {
        {Wide(Refused), {}, TEXT("connection refused")},
        {TEXT("file:///etc/hostname"), {}, TEXT("only http and https URLs are allowed")},
        {TEXT("ftp://127.0.0.1/x"), {}, TEXT("only http and https URLs are allowed")},
        {TEXT("not a url"), {}, TEXT("only http and https URLs are allowed")},
        {Wide(Server.URL("/echo")), Injecting, TEXT("a header value holds a line break")},
    };
    for (const FCase& Case : Cases)
    {
        UWebTestListener* Listener = Request(Case.URL, EJsonRequestVerb::E_GET, Case.Headers);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Listener->Calls, 1);
        EXPECT_FALSE(Listener->bSuccess);
        EXPECT_EQ(Listener->Status, 0);
        EXPECT_EQ(Listener->ErrorText, Case.Error) << TCHAR_TO_UTF8(*Case.URL);
    }
    // Of the rows, only the one with the line break is addressed to this server, so an empty list
    // shows that it was stopped before anything was sent.
    EXPECT_TRUE(Server.Received().empty());
}

TEST_F(WebActions, HostsOutsideTheAllowedDomainsAreRefused)
{
    // The allowed domains belong to the module, which outlives the test. The list is therefore
    // cleared before the first ASSERT, which could leave the function early. The refusal is still
    // expected after that, so the list in force while Request runs is the one that counts.
    FHttpModule::Get().SetAllowedDomains({TEXT("example.com")});
    UWebTestListener* Listener = Request(Wide(Server.URL("/echo")));
    FHttpModule::Get().SetAllowedDomains({});
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Listener->ErrorText,
              Wide("network access to 127.0.0.1:" + std::to_string(Server.Port()) +
                   " is not allowed (tessel run --allow-host 127.0.0.1:" +
                   std::to_string(Server.Port()) + ")"));
    EXPECT_TRUE(Server.Received().empty());
}

TEST_F(WebActions, ARedirectIsHeldToTheAllowedDomains)
{
    // /redirect-far points to this same server under the name localhost. The first hop is allowed
    // by this list and the second is not.
    FHttpModule::Get().SetAllowedDomains({TEXT("127.0.0.1")});
    UWebTestListener* Refused = Request(Wide(Server.URL("/redirect-far")));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(Refused->bSuccess);
    // The one request is /redirect-far itself; /echo was not asked for.
    EXPECT_EQ(Server.Received().size(), 1u);

    FHttpModule::Get().SetAllowedDomains({TEXT("127.0.0.1"), TEXT("localhost")});
    UWebTestListener* Followed = Request(Wide(Server.URL("/redirect-far")));
    FHttpModule::Get().SetAllowedDomains({});
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(Followed->bSuccess) << TCHAR_TO_UTF8(*Followed->ErrorText);
    // One request from the refused run, plus /redirect-far and /echo from this one.
    EXPECT_EQ(Server.Received().size(), 3u);
}

TEST_F(WebActions, FiftyRequestsRunAtOnce)
{
    // The position in the array is also the number in the request's body, which lets the checks
    // below match each answer to its own listener.
    TArray<UWebTestListener*> Listeners;
    for (int32 Index = 0; Index < 50; ++Index)
    {
        Listeners.Add(Request(Wide(Server.URL("/echo")), EJsonRequestVerb::E_POST, {},
                              Parse(FString::Printf(TEXT("{\"i\":%d}"), Index))));
    }
    // The first pump comes after all fifty requests have been started, so they are pending
    // together.
    ASSERT_TRUE(PumpUntilIdle());
    for (int32 Index = 0; Index < 50; ++Index)
    {
        EXPECT_TRUE(Listeners[Index]->bSuccess);
        // The space after the colon comes from the plug-in's own printing of the body, which /echo
        // returns unchanged.
        EXPECT_EQ(Listeners[Index]->Text, FString::Printf(TEXT("{\"i\": %d}"), Index));
    }
}

TEST_F(WebActions, ADestroyedListenerIsNotCalled)
{
    UWebTestListener* Gone = Request(Wide(Server.URL("/echo")));
    // Deletes the listener while its request is pending, with the action's delegates still bound
    // to it. Gone must not be read from here on.
    delete Gone;
    // A second request shows that pumping gets past the one whose listener has gone and still
    // delivers.
    UWebTestListener* Kept = Request(Wide(Server.URL("/echo")));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Kept->Calls, 1);
}

TEST_F(WebActions, FlushingCancelsPendingRequests)
{
    UWebTestListener* Listener = Request(Wide(Server.URL("/slow")));
    // Flushed before any pumping, so the request is cut off long before /slow would send its 200.
    FHttpModule::Get().GetHttpManager().Flush(true);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_FALSE(Listener->bSuccess);
    EXPECT_EQ(Listener->Status, 0);
}

// -------------------------------------------------------------------------------------------------
// Parse, load and save

namespace
{
class WebAsyncTasks : public WebTest
{
};

// Binds before activating, for the same reason as Request. Completed delivers a value and a flag,
// so the listener's Status, Headers and Text keep their defaults.
UWebTestListener* Bind(UTesselJsonAsyncTask* Action, UWebTestListener* Listener)
{
    Action->Completed.AddDynamic(Listener, &UWebTestListener::HandleCompleted);
    Action->Activate();
    return Listener;
}
} // namespace

// The synchronous parse is the reference, so the test does not state which texts are valid; it
// asks for the same flag, value, prefix and log lines. Five texts, each with and without padding,
// give ten comparisons.
TEST_F(WebAsyncTasks, ParseGivesWhatTheSynchronousParseGives)
{
    // An object, an array, an object wrapped in a callback, a text cut short and an empty one. The
    // wrapped text is there for the padding argument and the PaddingPrefix check.
    const TCHAR* Texts[] = {TEXT("{\"a\":[1,2,{\"b\":null}]}"), TEXT("[true,\"x\",3.5]"),
                            TEXT("cb({\"p\":1});"), TEXT("{\"a\":"), TEXT("")};
    for (const TCHAR* Text : Texts)
    {
        for (const bool bPadding : {false, true})
        {
            TesselTest::FLogCapture SyncLog;
            bool bSync = false;
            const FSJsonObject Sync = UTesselBPLibrary::JsonStringToObject(Text, bPadding, bSync);
            // The lines are copied out before the asynchronous run starts, so nothing logged later
            // can get into the reference.
            const TArray<FString> SyncLines = SyncLog.Lines();
            TesselTest::FLogCapture AsyncLog;
            UWebTestListener* Listener = NewObject<UWebTestListener>();
            Bind(UTesselJsonAsyncTask::ParseJsonAsync(Listener, Text, bPadding), Listener);
            ASSERT_TRUE(PumpUntilIdle());
            EXPECT_EQ(Listener->Calls, 1);
            EXPECT_EQ(Listener->bSuccess, bSync) << TCHAR_TO_UTF8(Text);
            EXPECT_EQ(Print(Listener->Value), Print(Sync)) << TCHAR_TO_UTF8(Text);
            EXPECT_EQ(Listener->Value.PaddingPrefix, Sync.PaddingPrefix);
            EXPECT_EQ(AsyncLog.Lines(), SyncLines);
        }
    }
}

TEST_F(WebAsyncTasks, LoadAndSaveMatchTheSynchronousFunctionsOverTheCorpus)
{
    const std::filesystem::path Corpus = TesselTest::SharedDir() / "bench" / "data";
    // The check for an empty directory matters: an empty path joined with the two names gives the
    // relative path bench/data, which could exist under the working directory.
    if (TesselTest::SharedDir().empty() || !std::filesystem::exists(Corpus))
    {
        GTEST_SKIP() << "the shared bench corpus is not there";
    }
    TesselTest::FTempDir Temp;
    int32 Files = 0;
    for (const auto& Entry : std::filesystem::directory_iterator(Corpus))
    {
        // Files above 8 MiB (8388608 bytes) are left out, as is anything without the .json
        // extension.
        if (Entry.path().extension() != ".json" || Entry.file_size() > 8 * 1024 * 1024)
        {
            continue;
        }
        ++Files;
        const FString Path = Wide(Entry.path().string());
        FString Text;
        UTesselBPLibrary::readStringFromFile(EJSONDirectoryType::E_ad, Path, Text);
        bool bSync = false;
        // Files that do not parse stay in the test: the asynchronous load then has to fail as
        // well.
        const FSJsonObject Sync = UTesselBPLibrary::JsonStringToObject(Text, false, bSync);

        UWebTestListener* Loaded = NewObject<UWebTestListener>();
        Bind(UTesselJsonAsyncTask::LoadJsonFileAsync(Loaded, EJSONDirectoryType::E_ad, Path),
             Loaded);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Loaded->bSuccess, bSync) << Entry.path();
        EXPECT_EQ(Print(Loaded->Value), Print(Sync)) << Entry.path();

        // Saves go to the temporary folder under the same file name, so the corpus itself is not
        // written to.
        const FString Saved = Wide((Temp.Path() / Entry.path().filename()).string());
        UWebTestListener* Writer = NewObject<UWebTestListener>();
        Bind(UTesselJsonAsyncTask::SaveJsonFileAsync(Writer, Sync, true, EJSONDirectoryType::E_ad,
                                                     Saved),
             Writer);
        ASSERT_TRUE(PumpUntilIdle());
        // When the file did not parse, saving the resulting Sync object is expected to fail too,
        // and there is no file to compare.
        EXPECT_EQ(Writer->bSuccess, bSync) << Entry.path();
        if (bSync)
        {
            FString Written;
            UTesselBPLibrary::readStringFromFile(EJSONDirectoryType::E_ad, Saved, Written);
            // The file is held to exactly what Print gives, so the flag passed to the save and
            // those in Print must go on choosing the same format.
            EXPECT_EQ(Written, Print(Sync)) << Entry.path();
        }
    }
    // Without this, a corpus folder holding no suitable file would let the test pass with nothing
    // compared.
    EXPECT_GT(Files, 0);
}
