/*
 * Gives the web tests fixed answers over real sockets. The constructor opens the listening socket
 * and starts the acceptor thread, which hands each connection to a new thread running Serve. Serve
 * reads one request, records it, answers according to its path and closes the connection. While
 * the threads run, Mutex guards both the recorded requests and the list of connection threads. The
 * destructor depends on its order: raise the stop flag, wake and join the acceptor, then join the
 * connection threads.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TesselWebTest
{
namespace
{
// Opens a listening socket on loopback and reports its port. The caller owns the socket and must
// close it. The backlog of 128 leaves room for a test that opens fifty connections at once.
int Listen(int& OutPort)
{
    const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const int One = 1;
    ::setsockopt(Socket, SOL_SOCKET, SO_REUSEADDR, &One, sizeof(One));
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port. getsockname then reads the choice back in network
    // byte order, hence the ntohs.
    Address.sin_port = 0;
    ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
    ::listen(Socket, 128);
    socklen_t Length = sizeof(Address);
    ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
    OutPort = ntohs(Address.sin_port);
    return Socket;
}

// send may take only part of the bytes, so it is repeated from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error instead of a SIGPIPE that would end the test program. Tests
// with a timeout or a size limit do hang up early, so an error just ends the sending.
void SendAll(int Socket, const std::string& Bytes)
{
    size_t Sent = 0;
    while (Sent < Bytes.size())
    {
        const ssize_t Count =
            ::send(Socket, Bytes.data() + Sent, Bytes.size() - Sent, MSG_NOSIGNAL);
        if (Count <= 0)
        {
            return;
        }
        Sent += static_cast<size_t>(Count);
    }
}

// Extra holds whole header lines, each ending in its own line break, such as "Location:
// /echo\r\n". The blank line that ends the headers is added after it.
std::string Answer(int Status, const std::string& Body, const std::string& Extra = "")
{
    return "HTTP/1.1 " + std::to_string(Status) +
           " X\r\nContent-Length: " + std::to_string(Body.size()) + "\r\nConnection: close\r\n" +
           Extra + "\r\n" + Body;
}

/// The request up to the end of its body; false when the peer closed first.
bool ReadRequest(int Socket, FReceivedRequest& Request)
{
    std::string Data;
    char Buffer[4096];
    size_t HeaderEnd = std::string::npos;
    // Reads until the blank line after the headers has arrived, however the bytes are split up.
    // The last read may already hold some of the body.
    while ((HeaderEnd = Data.find("\r\n\r\n")) == std::string::npos)
    {
        const ssize_t Count = ::recv(Socket, Buffer, sizeof(Buffer), 0);
        if (Count <= 0)
        {
            return false;
        }
        Data.append(Buffer, static_cast<size_t>(Count));
    }
    const std::string Head = Data.substr(0, HeaderEnd);
    size_t LineEnd = Head.find("\r\n");
    const std::string First = Head.substr(0, LineEnd);
    const size_t Space = First.find(' ');
    Request.Method = First.substr(0, Space);
    // For "POST /echo HTTP/1.1" Space is 4 and the next space is at 10, so 10 - 4 - 1 = 5
    // characters are taken: "/echo".
    Request.Path = First.substr(Space + 1, First.find(' ', Space + 1) - Space - 1);
    size_t Length = 0;
    // LineEnd stands on the line break before the next header. The last header has no break after
    // it in Head, so Next becomes npos, the rest is taken and the loop ends.
    while (LineEnd != std::string::npos && LineEnd < Head.size())
    {
        const size_t Next = Head.find("\r\n", LineEnd + 2);
        const std::string Line = Head.substr(
            LineEnd + 2, Next == std::string::npos ? std::string::npos : Next - LineEnd - 2);
        const size_t Colon = Line.find(':');
        if (Colon != std::string::npos)
        {
            std::string Value = Line.substr(Colon + 1);
            // For a value that is empty or all spaces the search gives npos, and erase then clears
            // the whole string.
            Value.erase(0, Value.find_first_not_of(' '));
            Request.Headers.emplace_back(Line.substr(0, Colon), Value);
            if (::strcasecmp(Line.substr(0, Colon).c_str(), "Content-Length") == 0)
            {
                Length = std::stoul(Value);
            }
        }
        LineEnd = Next;
    }
    // Skips the four characters of the blank line and keeps whatever part of the body came with
    // the headers; the loop below reads the rest. Without a Content-Length, Length is 0 and
    // nothing more is read.
    Request.Body = Data.substr(HeaderEnd + 4);
    while (Request.Body.size() < Length)
    {
        const ssize_t Count = ::recv(Socket, Buffer, sizeof(Buffer), 0);
        if (Count <= 0)
        {
            return false;
        }
        Request.Body.append(Buffer, static_cast<size_t>(Count));
    }
    return true;
}
} // namespace

// Header names compare without regard to case and the first match wins. A missing header gives the
// same empty string as an empty one.
std::string FReceivedRequest::Header(const std::string& Name) const
{
    for (const auto& [Key, Value] : Headers)
    {
        if (::strcasecmp(Key.c_str(), Name.c_str()) == 0)
        {
            return Value;
        }
    }
    return "";
}

FTestHttpServer::FTestHttpServer()
{
    // The socket is listening before the thread starts, so a client can connect as soon as the
    // constructor returns, even if accept has not been called yet.
    ListenSocket = Listen(ListenPort);
    Acceptor = std::thread(
        [this]
        {
            for (;;)
            {
                const int Connection = ::accept(ListenSocket, nullptr, nullptr);
                if (Connection < 0 || bStopping.load())
                {
                    if (Connection >= 0)
                    {
                        ::close(Connection);
                    }
                    return;
                }
                const std::lock_guard<std::mutex> Lock(Mutex);
                Connections.emplace_back([this, Connection] { Serve(Connection); });
            }
        });
}

FTestHttpServer::~FTestHttpServer()
{
    // The flag goes up before the socket is shut down, so an acceptor that wakes with a connection
    // in hand closes it instead of serving it. On Linux the shutdown is what wakes a blocked
    // accept; close alone may leave it waiting.
    bStopping.store(true);
    ::shutdown(ListenSocket, SHUT_RDWR);
    ::close(ListenSocket);
    Acceptor.join();
    // No lock is needed here: the acceptor has been joined, so the list can no longer grow.
    for (std::thread& Connection : Connections)
    {
        Connection.join();
    }
}

std::string FTestHttpServer::URL(const std::string& Path) const
{
    return "http://127.0.0.1:" + std::to_string(ListenPort) + Path;
}

std::vector<FReceivedRequest> FTestHttpServer::Received()
{
    const std::lock_guard<std::mutex> Lock(Mutex);
    return Requests;
}

void FTestHttpServer::Serve(int Socket)
{
    FReceivedRequest Request;
    if (!ReadRequest(Socket, Request))
    {
        ::close(Socket);
        return;
    }
    {
        // Recorded before the answer goes out, so a test that has its answer also finds the
        // request in Received(). The block releases the lock before the sending and before the
        // sleeps of /slow.
        const std::lock_guard<std::mutex> Lock(Mutex);
        Requests.push_back(Request);
    }
    const std::string& Path = Request.Path;
    if (Path == "/echo")
    {
        // The body comes back as sent; without one, the method as a JSON object.
        const std::string Body =
            Request.Body.empty() ? "{\"method\":\"" + Request.Method + "\"}" : Request.Body;
        SendAll(Socket, Answer(200, Body,
                               "X-Method: " + Request.Method +
                                   "\r\nX-Echo: " + Request.Header("X-Test") + "\r\n"));
    }
    else if (Path.starts_with("/status/"))
    {
        // "/status/" has 8 characters, so "/status/404" gives 404. A 204 must not carry a body.
        const int Status = std::stoi(Path.substr(8));
        SendAll(Socket, Answer(Status, Status == 204 ? "" : "{\"status\":" + Path.substr(8) + "}"));
    }
    else if (Path == "/text")
    {
        SendAll(Socket, Answer(200, "plain words"));
    }
    else if (Path == "/slow")
    {
        // Looks at the stop flag every 100 ms, so destroying the server does not have to wait out
        // the full 3 seconds.
        for (int Step = 0; Step < 30 && !bStopping.load(); ++Step)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        SendAll(Socket, Answer(200, "{}"));
    }
    else if (Path == "/big")
    {
        SendAll(Socket, Answer(200, "[" + std::string(5000, ' ') + "]"));
    }
    else if (Path == "/chunked")
    {
        // Two chunks of 6 and 7 bytes that split the JSON in the middle: {"a":1 and ,"b":2} join
        // to {"a":1,"b":2}. The chunk of size 0 ends the body.
        SendAll(Socket, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                        "6\r\n{\"a\":1\r\n7\r\n,\"b\":2}\r\n0\r\n\r\n");
    }
    else if (Path == "/closed")
    {
        // Promises 100 bytes and sends 7 before closing, which the client sees as a broken
        // transfer.
        SendAll(Socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"cut\":");
    }
    else if (Path == "/redirect-http")
    {
        SendAll(Socket, Answer(302, "", "Location: /echo\r\n"));
    }
    else if (Path == "/redirect-far")
    {
        SendAll(Socket,
                Answer(302, "",
                       "Location: http://localhost:" + std::to_string(ListenPort) + "/echo\r\n"));
    }
    else if (Path == "/redirect-file")
    {
        SendAll(Socket, Answer(302, "", "Location: file:///etc/hostname\r\n"));
    }
    else
    {
        SendAll(Socket, Answer(404, ""));
    }
    ::shutdown(Socket, SHUT_WR);
    ::close(Socket);
}

int UnusedPort()
{
    int Port = 0;
    const int Socket = Listen(Port);
    ::close(Socket);
    return Port;
}
} // namespace TesselWebTest
