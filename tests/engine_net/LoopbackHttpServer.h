#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web client tests. It records every request and
// answers each with a fixed response after a delay, or never. Connections are read one at a time
// and held open until answered, so several requests can be answered together.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel_test {

struct ReceivedRequest {
    std::string method;
    std::string target;                          // path and query as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct ServerReply {
    int status = 200;
    std::string body = "ok";
    std::vector<std::string> extraHeaders;  // full lines such as "Location: /x"
    // nullopt: never answer (the connection stays open until the server stops).
    std::optional<std::chrono::milliseconds> delay = std::chrono::milliseconds(0);
    // Hold answers until this many requests have arrived; delay counts from the last one.
    int answerTogether = 1;
    // The body is sent again and again, without a length, until the client hangs up.
    bool endless = false;
};

class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(ServerReply reply = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Url(const std::string& target) const;

    std::vector<ReceivedRequest> Requests() const;
    int Answered() const { return answered_.load(); }

  private:
    struct Connection {
        int fd;
        std::chrono::steady_clock::time_point receivedAt;
    };

    void Run();
    bool ReadRequest(int fd, ReceivedRequest& out);
    void Answer(int fd);

    ServerReply reply_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
    std::thread thread_;
};

// A loopback port that is bound but not listening: connecting to it is refused, and nobody else
// can take the port while this lives.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::uint16_t Port() const { return port_; }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace vantrel_test
