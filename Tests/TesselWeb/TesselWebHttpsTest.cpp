// https: a server with a certificate from a certificate authority made for the test (the openssl
// command makes both and serves a folder), trusted when the module is given that authority and
// refused when it is not.

#include "Containers/StringConv.h"
#include "HttpModule.h"
#include "TesselWebActions.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UObject/UObjectGlobals.h"
#include "WebTestListener.h"
#include "WebTestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Runs the command through the shell and counts only exit status 0 as success. In a chain joined
// with && the redirection applies to the last command, which is the openssl call in the uses
// below.
bool RunQuietly(const std::string& Command)
{
    return std::system((Command + " > /dev/null 2>&1").c_str()) == 0;
}

// Tests the port by connecting and closing again without sending a byte. On loopback a port
// without a listener refuses at once, so the call does not wait.
bool Accepts(int Port)
{
    const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Address.sin_port = htons(static_cast<uint16_t>(Port));
    const bool bConnected =
        ::connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0;
    ::close(Socket);
    return bConnected;
}

/// The certificates, and `openssl s_server -HTTP` answering with the files of Folder on 127.0.0.1
/// until destroyed.
class FTlsServer
{
public:
    explicit FTlsServer(const std::filesystem::path& InFolder) : Folder(InFolder)
    {
        const std::string Dir = Folder.string();
        // The URLs name the server by its address, so the certificate has to carry that address as
        // an IP alternative name; a common name alone is not enough for a client that checks it.
        // CA:FALSE marks it as a certificate that cannot sign others.
        std::ofstream(Folder / "server.ext")
            << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        // -nodes leaves the private keys unencrypted, so openssl does not stop to ask for a
        // passphrase.
        const std::string Ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // The order matters: first the authority's key and self-signed certificate, then the
        // server's key and signing request, then the authority signs that request. The first
        // failing step skips the rest and leaves bReady false.
        bReady =
            RunQuietly("cd '" + Dir + "' && openssl req -x509" + Ec +
                       " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Tessel test authority'") &&
            RunQuietly("cd '" + Dir + "' && openssl req" + Ec +
                       " -keyout server.key -out server.csr -subj '/CN=127.0.0.1'") &&
            RunQuietly("cd '" + Dir +
                       "' && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key"
                       " -CAcreateserial -out server.pem -days 2 -extfile server.ext");
        // Returns before the fork, so Pid stays -1 and the destructor has no process to stop.
        if (!bReady)
        {
            return;
        }
        Port = TesselWebTest::UnusedPort();
        Pid = ::fork();
        // The child becomes the openssl server. If changing folder or starting openssl fails, it
        // leaves through _exit, so it does not run the test program's exit handlers or flush its
        // copied output buffers.
        if (Pid == 0)
        {
            // s_server -HTTP looks up requested files in its working directory, and the
            // certificate and key are given by relative names as well.
            if (::chdir(Dir.c_str()) == 0)
            {
                const std::string Accept = "127.0.0.1:" + std::to_string(Port);
                ::execlp("openssl", "openssl", "s_server", "-quiet", "-HTTP", "-accept",
                         Accept.c_str(), "-cert", "server.pem", "-key", "server.key",
                         static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
        // Waits for openssl to start listening: up to 200 tries with 20 ms between them, about 4
        // seconds, ending at the first connection that succeeds.
        for (int Attempt = 0; Attempt < 200 && !Accepts(Port); ++Attempt)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The loop ends either way, by success or by running out of tries, so the port is asked
        // once more.
        bReady = Accepts(Port);
    }

    ~FTlsServer()
    {
        // The guard matters: kill with -1 would signal every process the user is allowed to
        // signal. After the signal, waitpid collects the child so that no zombie stays behind.
        if (Pid > 0)
        {
            ::kill(Pid, SIGTERM);
            ::waitpid(Pid, nullptr, 0);
        }
    }

    bool IsReady() const { return bReady; }
    FString URL(const char* File) const
    {
        return TesselWebTest::Wide("https://127.0.0.1:" + std::to_string(Port) + "/" + File);
    }
    // The authority's certificate, not the server's: the client has to build the chain from
    // server.pem up to this one.
    FString Authority() const { return TesselWebTest::Wide((Folder / "ca.pem").string()); }

private:
    std::filesystem::path Folder;
    bool bReady = false;
    int Port = 0;
    pid_t Pid = -1;
};

UWebTestListener* Fetch(const FString& URL)
{
    UWebTestListener* Listener = NewObject<UWebTestListener>();
    UTesselJsonRequest* Action =
        UTesselJsonRequest::RequestJSON(Listener, URL, EJsonRequestVerb::E_GET, {}, {});
    Action->OnSuccess.AddDynamic(Listener, &UWebTestListener::HandleSuccess);
    Action->OnFailure.AddDynamic(Listener, &UWebTestListener::HandleFailure);
    Action->Activate();
    return Listener;
}
} // namespace

TEST(WebHttps, ThePeerIsVerifiedAgainstTheAuthoritiesGiven)
{
    // This test has no fixture, so it registers the reflected types itself before it creates a
    // listener.
    ProcessNewlyLoadedUObjects();
    if (!RunQuietly("command -v openssl"))
    {
        GTEST_SKIP() << "the openssl command is not installed";
    }
    // Declared before Server and so destroyed after it: the openssl process is stopped before its
    // folder is removed.
    TesselTest::FTempDir Temp;
    // The server sends a file as it is, so the file holds the whole answer.
    std::ofstream(Temp.Path() / "data.json")
        << "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"secure\":true}";
    FTlsServer Server(Temp.Path());
    ASSERT_TRUE(Server.IsReady());

    FHttpModule::Get().SetCertificateAuthorityFile(Server.Authority());
    UWebTestListener* Trusted = Fetch(Server.URL("data.json"));
    ASSERT_TRUE(TesselWebTest::PumpUntilIdle());
    EXPECT_TRUE(Trusted->bSuccess);
    EXPECT_EQ(Trusted->Text, TEXT("{\"secure\":true}"));

    // The system's authorities do not know the test's.
    FHttpModule::Get().SetCertificateAuthorityFile(FString());
    // Same server and same file as before; the authority is the one thing that differs between the
    // two fetches.
    UWebTestListener* Untrusted = Fetch(Server.URL("data.json"));
    ASSERT_TRUE(TesselWebTest::PumpUntilIdle());
    EXPECT_FALSE(Untrusted->bSuccess);
    // Verification fails during the TLS handshake, before any HTTP answer exists, so there is no
    // status to report.
    EXPECT_EQ(Untrusted->Status, 0);
}
