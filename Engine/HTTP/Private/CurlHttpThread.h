// The HTTP thread: one curl multi handle serving every transfer. A transfer is plain data the
// game thread hands over whole and gets back whole when it is done; the two threads never touch
// one at the same time except for its atomic flags and counters.
#pragma once

#include <atomic>
#include <condition_variable>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct FCurlTransfer
{
    // Set by the game thread before the hand-over.
    std::string URL;
    std::string Verb;
    std::vector<std::string> Headers; // "Name: Value"
    std::string Body;
    std::string CertificateAuthorityFile;
    long InactivitySeconds = 0;
    long BufferSize = 0;
    /// Whether a redirect may go to the URL: the HTTP thread follows redirects itself, so that
    /// each one is held to the allowed domains and to http and https.
    std::function<bool(const std::string& URL)> IsRedirectAllowed;
    int Redirects = 0;

    // Written by the HTTP thread while it owns the transfer.
    std::string ResponseBody;
    std::vector<std::pair<std::string, std::string>> ResponseHeaders;
    long ResponseCode = 0;
    std::string EffectiveURL;
    CURLcode Result = CURLE_OK;

    std::atomic<bool> bCancelled{false};
    std::atomic<int> BytesSent{0};
    std::atomic<int> BytesReceived{0};
};

class FCurlHttpThread
{
public:
    static FCurlHttpThread& Get();

    /// Hands Transfer to the thread.
    void Start(FCurlTransfer* Transfer);
    /// Asks the thread to stop Transfer; it comes back through TakeFinished, cancelled.
    void Cancel(FCurlTransfer* Transfer);
    /// The transfers done since the last call; the caller owns them again.
    std::vector<FCurlTransfer*> TakeFinished();

private:
    FCurlHttpThread();
    void Run();
    void AddPending();
    void DropCancelled();
    void CollectDone();
    /// Sends the transfer on to the URL its answer redirects to; false when it does not redirect
    /// (or may not, which sets its result).
    bool FollowRedirect(FCurlTransfer& Transfer, CURL* Easy);

    CURLM* Multi = nullptr;
    std::mutex Mutex;
    std::vector<FCurlTransfer*> Pending;
    std::vector<FCurlTransfer*> Finished;
    // The thread's own.
    std::vector<std::pair<FCurlTransfer*, CURL*>> Active;
};
