// The libcurl client against a small HTTP server on 127.0.0.1 that the test runs itself.
#include "engine/net/curl_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "support/stage.h"

using namespace eng;

// Runs the libcurl client against real sockets on the loopback address and checks replies,
// failures, connection use and threading. LoopbackServer answers a few fixed paths from its own
// thread and counts requests and connections, while SelfSignedServer starts openssl as a child
// process for the HTTPS case. Online installs the client on a Stage and steps frames until the
// callback has run, because answers are handed over only inside a frame. Waits are therefore in
// real time, with a sleep between frames, and their loops have an upper bound.
extern char** environ;

namespace {

// A loopback port nobody listens on: bound, then closed again.
int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which asks the system to pick a free one; getsockname() then reads back
    // which it chose.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// Opens a real connection and drops it at once, so the server under test has to accept one for
// every call.
bool accepts(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// The openssl tool (which ca-certificates brings) serving HTTPS with a fresh self-signed
// certificate on a loopback port; stopped by its pid.
class SelfSignedServer {
  public:
    // Makes the key and certificate, starts the server and waits until it listens. The directory
    // must end in a slash, because the file names are simply appended to it.
    explicit SelfSignedServer(const std::string& dir) : port_(freePort()) {
        std::string key = dir + "key.pem", cert = dir + "cert.pem";
        std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        // Leaves pid_ at 0, so running() reports false and the destructor has nothing to stop.
        if (std::system(make.c_str()) != 0) return;
        std::string accept = "127.0.0.1:" + std::to_string(port_);
        // posix_spawnp needs the list to end in a null pointer, and the strings behind these
        // pointers must live until it returns.
        const char* argv[] = {"openssl", "s_server",   "-quiet", "-www",      "-accept", accept.c_str(),
                              "-cert",   cert.c_str(), "-key",   key.c_str(), nullptr};
        if (posix_spawnp(&pid_, "openssl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid_ = 0;
        // The child needs time before it listens. This tries up to 300 times, 10 ms apart, so
        // about 3 s, and stops early once a connection succeeds.
        for (int i = 0; pid_ && i < 300 && !accepts(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SelfSignedServer() {
        // Waiting after the signal reaps the child, so no zombie process is left and the port is
        // free again.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return pid_ > 0 && accepts(port_); }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int port_;
    pid_t pid_ = 0;
};

// One thread, one connection at a time, except /slow, whose connections are held open unanswered
// until the server stops. /keep answers and keeps the connection for the next request. Everything
// is bounded by the stop flag and poll timeouts.
class LoopbackServer {
  public:
    // The socket is bound and listening before the thread starts, so url() is valid and clients
    // can connect as soon as the constructor returns.
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters: the thread uses fd_ and held_ until it ends, so both are closed only
        // after the join.
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_; }
    int connections() const { return connections_; }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waking every 20 ms lets the loop notice stop_ even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            // Stays on this connection until handle() returns false; other clients wait in the
            // listen backlog meanwhile.
            while (!stop_ && handle(c)) {
            }
        }
    }
    // True when the connection stays open for another request.
    bool handle(int c) {
        std::string in;
        char buf[4096];
        // Limits one request to 2 s, so a client that goes silent, or a kept connection left idle,
        // cannot hold the only thread for longer.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        size_t headerEnd = std::string::npos;
        size_t want = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) {
                if (in.empty()) {
                    ::close(c);  // the client closed a kept connection
                    return false;
                }
                // The client closed partway through a request; what has arrived is still handled.
                break;
            }
            in.append(buf, size_t(n));
            if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                size_t cl = in.find("Content-Length: ");
                // The total size to wait for: the headers, the 4 bytes of the blank line and the
                // body. With the blank line found at 60 and a length of 11 that is 60 + 4 + 11 =
                // 75. A length found past headerEnd belongs to the body and is ignored, and
                // without one the body counts as empty.
                want = headerEnd + 4 +
                       (cl != std::string::npos && cl < headerEnd ? std::stoul(in.substr(cl + 16)) : 0);
            }
            if (headerEnd != std::string::npos && in.size() >= want) break;
        }
        ++requests_;
        std::string line = in.substr(0, in.find("\r\n"));
        // Cuts the path out between the first two spaces: "GET /hello HTTP/1.1" becomes "/hello
        // HTTP/1.1" and then "/hello".
        std::string path = line.substr(line.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        std::string body = headerEnd == std::string::npos ? "" : in.substr(headerEnd + 4);
        if (in.empty()) {
            ::close(c);  // a kept connection nobody used
            return false;
        }
        if (path == "/slow") {
            // The descriptor is parked, not closed, so the client sees an open connection without
            // an answer. Returning false frees the thread to accept the next one.
            held_.push_back(c);
            return false;
        }
        const bool keep = path == "/keep";
        std::string status = "200 OK", extra, out;
        if (path == "/hello" || path == "/keep") {
            out = "hi there";
        } else if (path == "/echo") {
            // Takes the header value up to the line end. In "X-Team: gold" the name takes 8
            // characters, so the line end at h + 12 leaves 12 - 8 = 4 for "gold".
            size_t h = in.find("X-Team: ");
            out = (h == std::string::npos ? "" : in.substr(h + 8, in.find("\r\n", h) - h - 8)) + "|" + body;
        } else if (path == "/redirect") {
            status = "302 Found", extra = "Location: /hello\r\n";
        } else if (path == "/loop") {
            // Redirects to itself, so only the client's own limit on redirects can end the
            // request.
            status = "302 Found", extra = "Location: /loop\r\n";
        } else {
            status = "404 Not Found", out = "nope";
        }
        // The length tells the client where the body ends, which it needs when the connection
        // stays open. Each entry in extra brings its own line end, so the last one here makes the
        // blank line.
        std::string resp = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(out.size()) +
                           (keep ? "\r\n" : "\r\nConnection: close\r\n") + extra + "\r\n" + out;
        ::send(c, resp.data(), resp.size(), MSG_NOSIGNAL);
        if (!keep) ::close(c);
        return keep;
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> connections_{0};
    // Not atomic: the server thread fills it, and the destructor reads it only after the join.
    std::vector<int> held_;
    std::thread thread_;
};

// A stage with the real client installed.
struct Online {
    Online() {
        auto c = std::make_unique<CurlHttpClient>();
        // The raw pointer is taken before the move empties c; HttpClient owns the client from then
        // on.
        client = c.get();
        HttpClient::setInstance(std::move(c));
    }
    // Sends and runs real frames until the callback ran (or a few seconds passed).
    std::optional<HttpResponse> fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        client->send(request, [&](const HttpResponse& r) {
            // The transfer may run on another thread, but the callback must come back on the one
            // that steps the frames.
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            got = r;
        });
        for (int i = 0; i < 1000 && !got; ++i) {
            stage.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }
    static HttpRequest get(const std::string& url) {
        HttpRequest r;
        r.url = url;
        r.tag = "t";
        return r;
    }
    Stage stage{{100, 100}};
    CurlHttpClient* client = nullptr;
    std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace

TEST(CurlHttpClient, AnswersArriveWithStatusAndBody) {
    LoopbackServer server;
    Online net;
    struct Case {
        const char* path;
        bool succeed;
        long code;
        const char* body;
    };
    const Case cases[] = {
        {"/hello", true, 200, "hi there"},
        {"/missing", false, 404, "nope"},
        {"/redirect", true, 200, "hi there"},
    };
    for (const Case& c : cases) {
        auto r = net.fetch(Online::get(server.url(c.path)));
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->succeed, c.succeed) << c.path;
        EXPECT_EQ(r->responseCode, c.code) << c.path;
        EXPECT_EQ(r->body, c.body) << c.path;
        EXPECT_EQ(r->tag, "t");
        // After the redirect this must still be the address that was asked for, not the one that
        // finally answered.
        EXPECT_EQ(r->url, server.url(c.path));
        // An error text comes exactly with a failure. The 404 counts as one even though its body
        // arrived.
        EXPECT_EQ(r->errorBuffer.empty(), c.succeed) << c.path << ": " << r->errorBuffer;
    }
}

TEST(CurlHttpClient, PostSendsBodyAndHeaders) {
    LoopbackServer server;
    Online net;
    HttpRequest r = Online::get(server.url("/echo"));
    r.type = HttpRequest::Type::POST;
    r.headers = {"X-Team: gold", "Content-Type: application/json"};
    r.body = "{\"kick\":42}";
    auto got = net.fetch(r);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->succeed);
    EXPECT_EQ(got->body, "gold|{\"kick\":42}");
}

TEST(CurlHttpClient, NoAnswerIsAFailureNotAHang) {
    LoopbackServer server;
    // The port was closed again, so connecting to it is refused at once instead of waiting for the
    // timeout.
    std::string refused = "http://127.0.0.1:" + std::to_string(freePort()) + "/";

    Online net;
    HttpRequest slow = Online::get(server.url("/slow"));
    slow.timeoutSeconds = 0.3f;
    struct Case {
        HttpRequest request;
        const char* why;  // a fragment of the error text
    };
    const Case cases[] = {
        {Online::get(refused), "connect"},
        {slow, "timed out"},
        {Online::get(server.url("/loop")), "redirects"},
    };
    for (const Case& c : cases) {
        auto r = net.fetch(c.request);
        ASSERT_TRUE(r) << c.why;
        EXPECT_FALSE(r->succeed) << c.why;
        EXPECT_NE(r->errorBuffer.find(c.why), std::string::npos) << r->errorBuffer;
    }
    EXPECT_EQ(HttpRequest().timeoutSeconds, 10.f);
}

// A host that never answers holds at most kMaxTransfers connections; the other requests wait their
// turn, and each one's timeout starts only when it does.
TEST(CurlHttpClient, AFewRequestsRunAtOnceAndTheRestWaitTheirTurn) {
    LoopbackServer server;
    Online net;
    // Must be larger than kMaxTransfers, or no request would have to wait.
    constexpr int kRequests = 10;
    int failed = 0;
    for (int i = 0; i < kRequests; ++i) {
        HttpRequest slow = Online::get(server.url("/slow"));
        slow.timeoutSeconds = 0.3f;
        net.client->send(slow, [&](const HttpResponse& r) {
            EXPECT_NE(r.errorBuffer.find("timed out"), std::string::npos) << r.errorBuffer;
            ++failed;
        });
    }
    // About 100 ms, well under the 0.3 s timeout, so the first batch still holds its connections
    // when the server's count is checked.
    for (int i = 0; i < 20; ++i) {
        net.stage.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(server.requests(), int(CurlHttpClient::kMaxTransfers));
    for (int i = 0; i < 1000 && failed < kRequests; ++i) {
        net.stage.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(failed, kRequests);
    // Shows that the waiting requests really were sent: one that timed out in the queue would add
    // to failed but not to this count.
    EXPECT_EQ(server.requests(), kRequests);
}

TEST(CurlHttpClient, OneConnectionServesRequestsOneAfterAnother) {
    LoopbackServer server;
    Online net;
    for (int i = 0; i < 5; ++i) {
        // Each fetch finishes before the next starts, so the connection left open by /keep is free
        // to be used again.
        auto r = net.fetch(Online::get(server.url("/keep")));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->succeed) << r->errorBuffer;
    }
    EXPECT_EQ(server.connections(), 1);
}

TEST(CurlHttpClient, CallbacksRunOnlyInsideAFrame) {
    LoopbackServer server;
    Online net;
    int calls = 0;
    bool inFrame = false;
    net.client->send(Online::get(server.url("/hello")), [&](const HttpResponse& r) {
        ++calls;
        EXPECT_TRUE(inFrame);
        EXPECT_EQ(r.body, "hi there");
    });
    // The answer arrives on the worker meanwhile, but without a frame nobody is called.
    for (int i = 0; i < 200 && server.requests() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The server counts a request before it replies, so this leaves time for the answer to reach
    // the client.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 1000 && calls == 0; ++i) {
        // True only around step(), so the check inside the callback fails if it is called at any
        // other time.
        inFrame = true;
        net.stage.step();
        inFrame = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(net.client->pendingCount(), 0u);
}

TEST(CurlHttpClient, DestroyedWithRequestsInFlightStopsCleanly) {
    LoopbackServer server;
    Stage stage{{100, 100}};
    bool called = false;
    {
        CurlHttpClient client;
        HttpRequest r = Online::get(server.url("/slow"));
        client.send(r, [&](const HttpResponse&) { called = true; });
        // Long enough for the transfer to start, but far below the default timeout of 10 s, so the
        // client is destroyed with the request still open.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(called);
}

TEST(CurlHttpClient, RefusesACertificateNobodyVouchesFor) {
    Online net;
    // Declared after net, so it is destroyed first: openssl stops before the Stage removes the
    // directory holding its key and certificate.
    SelfSignedServer server(net.stage.writablePath());
    ASSERT_TRUE(server.running()) << "openssl could not serve HTTPS here";
    auto r = net.fetch(Online::get(server.url()));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->succeed);
    // The handshake fails before any HTTP is exchanged, so there is no status to report.
    EXPECT_EQ(r->responseCode, 0);
    EXPECT_NE(r->errorBuffer.find("certificate"), std::string::npos) << r->errorBuffer;
}
