/*
 * Runs the transfers on one background thread with a single curl multi handle. Start queues a
 * transfer in Pending; Run gives it an easy handle, drives it in Active and moves it to Finished,
 * from which TakeFinished hands it back. Mutex guards Pending and Finished, while Active and the
 * easy handles belong to the HTTP thread alone and need no lock. Redirects are followed here by
 * hand so that each target passes IsRedirectAllowed first.
 */
#include "CurlHttpThread.h"

#include <algorithm>
#include <thread>

namespace
{
size_t WriteBody(char* Data, size_t Size, size_t Count, void* User)
{
    FCurlTransfer* Transfer = static_cast<FCurlTransfer*>(User);
    Transfer->ResponseBody.append(Data, Size * Count);
    Transfer->BytesReceived.store(static_cast<int>(
        std::min<size_t>(Transfer->ResponseBody.size(), static_cast<size_t>(INT32_MAX))));
    // curl takes a return short of the bytes offered as an error and ends the transfer, which is
    // how a cancel takes effect here.
    return Transfer->bCancelled.load() ? 0 : Size * Count;
}

std::string TrimSpace(std::string Text)
{
    const auto NotSpace = [](unsigned char C)
    { return C != ' ' && C != '\t' && C != '\r' && C != '\n'; };
    Text.erase(Text.begin(), std::find_if(Text.begin(), Text.end(), NotSpace));
    Text.erase(std::find_if(Text.rbegin(), Text.rend(), NotSpace).base(), Text.end());
    return Text;
}

size_t WriteHeader(char* Data, size_t Size, size_t Count, void* User)
{
    FCurlTransfer* Transfer = static_cast<FCurlTransfer*>(User);
    const std::string Line(Data, Size * Count);
    if (Line.starts_with("HTTP/"))
    {
        // A new status line: the headers of a redirect or an interim answer are dropped.
        Transfer->ResponseHeaders.clear();
    }
    else if (const size_t Colon = Line.find(':'); Colon != std::string::npos)
    {
        Transfer->ResponseHeaders.emplace_back(TrimSpace(Line.substr(0, Colon)),
                                               TrimSpace(Line.substr(Colon + 1)));
    }
    return Size * Count;
}

// curl calls this even while no data moves, so a cancel is noticed on a stalled transfer too; a
// nonzero return aborts it.
int Progress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t UploadNow)
{
    FCurlTransfer* Transfer = static_cast<FCurlTransfer*>(User);
    Transfer->BytesSent.store(static_cast<int>(std::min<curl_off_t>(UploadNow, INT32_MAX)));
    return Transfer->bCancelled.load() ? 1 : 0;
}

// The handle keeps pointers to Transfer and its body, so the transfer must outlive it and stay
// where it is.
CURL* MakeEasy(FCurlTransfer& Transfer)
{
    CURL* Easy = curl_easy_init();
    curl_easy_setopt(Easy, CURLOPT_URL, Transfer.URL.c_str());
    // Keeps curl from using signals for timeouts, which are process-wide and don't suit a
    // multi-threaded program.
    curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
    // Only the web: never file:// or another protocol curl speaks. Redirects are followed by
    // the thread (FollowRedirect), not by curl.
    curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks for the host name to match; the chain check above alone would accept a certificate
    // issued to another host.
    curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!Transfer.CertificateAuthorityFile.empty())
    {
        curl_easy_setopt(Easy, CURLOPT_CAINFO, Transfer.CertificateAuthorityFile.c_str());
    }
    if (Transfer.InactivitySeconds > 0)
    {
        curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT, Transfer.InactivitySeconds);
        // Measures silence, not total time: with 30, a transfer below 1 byte per second for 30
        // seconds fails, while a slow one that keeps moving may run on.
        curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(Easy, CURLOPT_LOW_SPEED_TIME, Transfer.InactivitySeconds);
    }
    if (Transfer.BufferSize > 0)
    {
        curl_easy_setopt(Easy, CURLOPT_BUFFERSIZE, Transfer.BufferSize);
    }
    if (Transfer.Verb == "HEAD")
    {
        // Without this curl would wait for the body that a HEAD answer may announce but doesn't
        // carry.
        curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L);
    }
    else if (Transfer.Verb != "GET")
    {
        // A GET goes without content, as the engine's does.
        curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, Transfer.Verb.c_str());
        // curl doesn't copy this body but reads it from Transfer while sending. The size is given
        // so that zero bytes don't cut it short.
        curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, Transfer.Body.data());
        curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(Transfer.Body.size()));
    }
    // The list lives as long as the handle: ReleaseEasy frees it.
    curl_slist* Headers = nullptr;
    for (const std::string& Header : Transfer.Headers)
    {
        Headers = curl_slist_append(Headers, Header.c_str());
    }
    // No "Expect: 100-continue" round trip before a body.
    Headers = curl_slist_append(Headers, "Expect:");
    curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, Headers);
    curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(Easy, CURLOPT_WRITEDATA, &Transfer);
    curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &WriteHeader);
    curl_easy_setopt(Easy, CURLOPT_HEADERDATA, &Transfer);
    curl_easy_setopt(Easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(Easy, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(Easy, CURLOPT_XFERINFODATA, &Transfer);
    curl_easy_setopt(Easy, CURLOPT_PRIVATE, Headers);
    return Easy;
}

void ReleaseEasy(CURL* Easy)
{
    curl_slist* Headers = nullptr;
    curl_easy_getinfo(Easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&Headers));
    curl_slist_free_all(Headers);
    curl_easy_cleanup(Easy);
}
} // namespace

FCurlHttpThread& FCurlHttpThread::Get()
{
    // Never destroyed: the thread runs until the process ends.
    static FCurlHttpThread* const Thread = new FCurlHttpThread;
    return *Thread;
}

FCurlHttpThread::FCurlHttpThread()
{
    curl_global_init(CURL_GLOBAL_ALL);
    Multi = curl_multi_init();
    // The thread uses Multi at once, so it has to exist before Run starts.
    std::thread([this] { Run(); }).detach();
}

void FCurlHttpThread::Start(FCurlTransfer* Transfer)
{
    {
        const std::lock_guard<std::mutex> Lock(Mutex);
        Pending.push_back(Transfer);
    }
    curl_multi_wakeup(Multi);
}

void FCurlHttpThread::Cancel(FCurlTransfer* Transfer)
{
    // Sets a flag and no more: the transfer still comes back through TakeFinished, and its owner
    // must not delete it before that.
    Transfer->bCancelled.store(true);
    curl_multi_wakeup(Multi);
}

std::vector<FCurlTransfer*> FCurlHttpThread::TakeFinished()
{
    const std::lock_guard<std::mutex> Lock(Mutex);
    return std::exchange(Finished, {});
}

void FCurlHttpThread::AddPending()
{
    std::vector<FCurlTransfer*> Taken;
    {
        const std::lock_guard<std::mutex> Lock(Mutex);
        Taken = std::exchange(Pending, {});
    }
    for (FCurlTransfer* Transfer : Taken)
    {
        CURL* Easy = MakeEasy(*Transfer);
        curl_multi_add_handle(Multi, Easy);
        Active.emplace_back(Transfer, Easy);
    }
}

void FCurlHttpThread::DropCancelled()
{
    std::vector<FCurlTransfer*> Done;
    std::erase_if(Active,
                  [&](const std::pair<FCurlTransfer*, CURL*>& Entry)
                  {
                      if (!Entry.first->bCancelled.load())
                      {
                          return false;
                      }
                      curl_multi_remove_handle(Multi, Entry.second);
                      ReleaseEasy(Entry.second);
                      Entry.first->Result = CURLE_ABORTED_BY_CALLBACK;
                      Done.push_back(Entry.first);
                      return true;
                  });
    if (!Done.empty())
    {
        const std::lock_guard<std::mutex> Lock(Mutex);
        Finished.insert(Finished.end(), Done.begin(), Done.end());
    }
}

void FCurlHttpThread::CollectDone()
{
    int Left = 0;
    while (CURLMsg* Message = curl_multi_info_read(Multi, &Left))
    {
        if (Message->msg != CURLMSG_DONE)
        {
            continue;
        }
        // Handle and result are copied now because the message is no longer valid once the handle
        // is removed from Multi.
        CURL* Easy = Message->easy_handle;
        const CURLcode Result = Message->data.result;
        const auto Entry = std::find_if(Active.begin(), Active.end(),
                                        [Easy](const auto& Item) { return Item.second == Easy; });
        FCurlTransfer* Transfer = Entry->first;
        Transfer->Result = Result;
        curl_easy_getinfo(Easy, CURLINFO_RESPONSE_CODE, &Transfer->ResponseCode);
        // True means the same handle is running again and its Active entry stays. False may have
        // come with a new error in Result.
        if (Result == CURLE_OK && FollowRedirect(*Transfer, Easy))
        {
            continue;
        }
        Active.erase(Entry);
        char* Effective = nullptr;
        // The address belongs to the handle, so it is copied before ReleaseEasy.
        curl_easy_getinfo(Easy, CURLINFO_EFFECTIVE_URL, &Effective);
        Transfer->EffectiveURL = Effective ? Effective : "";
        curl_multi_remove_handle(Multi, Easy);
        ReleaseEasy(Easy);
        const std::lock_guard<std::mutex> Lock(Mutex);
        // Comes last: once the lock is released the game thread may take and delete the transfer.
        Finished.push_back(Transfer);
    }
}

bool FCurlHttpThread::FollowRedirect(FCurlTransfer& Transfer, CURL* Easy)
{
    const long Code = Transfer.ResponseCode;
    char* Target = nullptr;
    curl_easy_getinfo(Easy, CURLINFO_REDIRECT_URL, &Target);
    if (Code < 300 || Code > 399 || Target == nullptr)
    {
        return false;
    }
    // Copied because Target points into the handle's memory, which is changed below.
    const std::string URL = Target;
    // Redirects counts from 0, so ten are followed and the eleventh fails.
    if (Transfer.Redirects >= 10)
    {
        Transfer.Result = CURLE_TOO_MANY_REDIRECTS;
        return false;
    }
    if (!Transfer.IsRedirectAllowed || !Transfer.IsRedirectAllowed(URL))
    {
        Transfer.Result = CURLE_UNSUPPORTED_PROTOCOL;
        return false;
    }
    ++Transfer.Redirects;
    curl_multi_remove_handle(Multi, Easy);
    curl_easy_setopt(Easy, CURLOPT_URL, URL.c_str());
    // See Other, and a moved POST, continue as a GET, as browsers do.
    if (Code == 303 || ((Code == 301 || Code == 302) && Transfer.Verb == "POST"))
    {
        // The custom verb would otherwise override the GET. A 307 or 308 skips this and repeats
        // the verb and body.
        curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(Easy, CURLOPT_HTTPGET, 1L);
    }
    // Otherwise the redirect's own body would stand before the final one.
    Transfer.ResponseBody.clear();
    Transfer.ResponseHeaders.clear();
    Transfer.ResponseCode = 0;
    curl_multi_add_handle(Multi, Easy);
    return true;
}

void FCurlHttpThread::Run()
{
    for (;;)
    {
        // New transfers come first so that one cancelled while still queued is dropped before
        // curl_multi_perform gets to it.
        AddPending();
        DropCancelled();
        int Running = 0;
        curl_multi_perform(Multi, &Running);
        CollectDone();
        // Sleeps until a socket is ready, a wake-up comes, or curl's own timers are due.
        curl_multi_poll(Multi, nullptr, 0, 100, nullptr);
    }
}
