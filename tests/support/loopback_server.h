// A plain HTTP server on 127.0.0.1 for network tests. Each connection is answered on a
// thread of its own by the handler, from the request's path (with its query), so a slow answer
// does not hold up the others. Nothing leaves the machine.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kit_test {

class LoopbackServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;     // wait this long before answering
        bool never = false;  // hold the connection unanswered until the server stops
    };
    // Called on the server's threads.
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>", no trailing slash.
    std::string address() const;
    // Paths asked for so far, in order of arrival.
    std::vector<std::string> paths() const;
    // Connections accepted so far.
    int connections() const { return connections_; }

    // An address on 127.0.0.1 where nobody listens (a port bound, then closed again).
    static std::string refusedAddress();

  private:
    void serve();
    void answer(int connection);

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    std::vector<std::thread> answering_;
    std::thread thread_;
};

}  // namespace kit_test
