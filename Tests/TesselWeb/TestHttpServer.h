// A small HTTP/1.1 server on 127.0.0.1 for the web tests: it listens on a free port, answers each
// connection on a thread of its own by the request's path, and stops with the object.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TesselWebTest
{
struct FReceivedRequest
{
    std::string Method;
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;

    std::string Header(const std::string& Name) const;
};

class FTestHttpServer
{
public:
    FTestHttpServer();
    ~FTestHttpServer();

    int Port() const { return ListenPort; }
    /// "http://127.0.0.1:PORT" followed by Path.
    std::string URL(const std::string& Path) const;
    /// The requests answered so far.
    std::vector<FReceivedRequest> Received();

private:
    void Serve(int Socket);

    int ListenSocket = -1;
    int ListenPort = 0;
    std::atomic<bool> bStopping{false};
    std::thread Acceptor;
    std::mutex Mutex;
    std::vector<std::thread> Connections;
    std::vector<FReceivedRequest> Requests;
};

/// A port nothing listens on (it was free a moment ago).
int UnusedPort();
} // namespace TesselWebTest
