/*
 * Runs a small HTTP server on threads: the constructor binds and starts serve(), which gives each
 * accepted connection a thread in answer(), where the path is read and recorded and the handler's
 * reply sent. The mutex guards the recorded paths but is not held while the handler runs, so
 * handlers may overlap. The waits for connections, request bytes and reply delays keep checking
 * stop_, which lets the destructor join the threads.
 */
#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace kit_test {
namespace {

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    return a;
}

int boundPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Port 0 lets the system pick a free port; boundPort() then reads back which one.
    sockaddr_in a = loopback(0);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    port_ = boundPort(fd_);
    thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    // The accept thread must end first: it alone appends to answering_, so the loop below walks a
    // list that no longer changes.
    thread_.join();
    for (std::thread& t : answering_) t.join();
    ::close(fd_);
}

std::string LoopbackServer::address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackServer::paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
}

std::string LoopbackServer::refusedAddress() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int port = boundPort(s);
    ::close(s);
    return "http://127.0.0.1:" + std::to_string(port);
}

void LoopbackServer::serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) continue;
        ++connections_;
        answering_.emplace_back([this, c] { answer(c); });
    }
}

void LoopbackServer::answer(int c) {
    // A GET has no body: the request ends with its headers.
    std::string in;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Ends at the blank line, when the peer closes, after two seconds or at shutdown; whatever
    // arrived by then is still passed on.
    while (!stop_ && in.find("\r\n\r\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, size_t(n));
    }
    const std::string line = in.substr(0, in.find("\r\n"));
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1". Without a space, npos + 1 wraps to 0 and the whole
    // line is kept.
    std::string path = line.substr(line.find(' ') + 1);
    path = path.substr(0, path.find(' '));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(path);
    }
    const Reply reply = handler_(path);
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    // Shutdown cuts a delay short and the reply then goes out early; with never set, only shutdown
    // ends the wait and nothing is sent.
    while (!stop_ && (reply.never || std::chrono::steady_clock::now() < due))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!reply.never) {
        const std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                                (reply.status == 200 ? " OK" : " Error") +
                                "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                "\r\nConnection: close\r\n\r\n" + reply.body;
        for (size_t sent = 0; sent < out.size();) {
            // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // vanished client into an error return instead of a SIGPIPE.
            const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
    }
    ::close(c);
}

}  // namespace kit_test
