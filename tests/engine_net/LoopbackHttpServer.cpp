/*
 * Serves canned HTTP replies from one background thread. The constructor binds, listens and starts
 * Run, which accepts a connection, reads the whole request, records it under the mutex and parks
 * the socket until the reply is due. Waits are cut into short polls so that stop_ is noticed soon,
 * and the destructor relies on this when it joins the thread.
 */
#include "engine_net/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vantrel_test {

namespace {

constexpr int kPollSliceMs = 10;

int BindLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("test server: socket() failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back, so tests running
    // in parallel don't collide.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("test server: bind() to 127.0.0.1 failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

std::string Lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// False once the peer is gone or stop is set; never blocks past a poll slice.
bool SendAll(int fd, const std::string& data, const std::atomic<bool>& stop) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (stop) return false;
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, kPollSliceMs) <= 0) continue;
        if (writable.revents & (POLLERR | POLLHUP)) return false;
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // test process. MSG_DONTWAIT sends just what fits, so the loop gets back to checking stop.
        const ssize_t n =
            ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(ServerReply reply) : reply_(std::move(reply)) {
    listenFd_ = BindLoopback(port_);
    if (::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("test server: listen() failed");
    }
    // Started last, once the socket and port are ready for Run. If the constructor throws earlier,
    // the destructor won't run, hence the close by hand above.
    thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // Join before closing, so that Run never polls a closed descriptor.
    thread_.join();
    ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

std::vector<ReceivedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Run() {
    std::vector<Connection> waiting;
    // Stays true once the group is complete: with answerTogether 2 the first request waits for the
    // second, but a third waits for the delay alone.
    bool released = false;
    while (!stop_) {
        pollfd listening{listenFd_, POLLIN, 0};
        if (::poll(&listening, 1, kPollSliceMs) > 0) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ReceivedRequest request;
                if (ReadRequest(fd, request)) {
                    std::lock_guard lock(mutex_);
                    requests_.push_back(std::move(request));
                    waiting.push_back({fd, std::chrono::steady_clock::now()});
                } else {
                    ::close(fd);
                }
            }
        }
        if (!reply_.delay) continue;
        if (static_cast<int>(waiting.size()) >= reply_.answerTogether) released = true;
        if (!released || waiting.empty()) continue;
        const auto now = std::chrono::steady_clock::now();
        // Measured from the latest arrival, so a new request restarts the wait for all: with a 50
        // ms delay, requests at 0 and 30 ms are both answered at about 80 ms.
        if (now - waiting.back().receivedAt < *reply_.delay) continue;
        for (const Connection& connection : waiting) Answer(connection.fd);
        waiting.clear();
    }
    for (const Connection& connection : waiting) ::close(connection.fd);
}

// The descriptor stays with the caller, which closes it on false and parks it on true.
bool LoopbackHttpServer::ReadRequest(int fd, ReceivedRequest& out) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    char buffer[4096];
    while (!stop_) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, kPollSliceMs) <= 0) continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searches all data so far, since the blank line may be split between two reads.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            std::size_t lineStart = data.find("\r\n") + 2;
            const std::string requestLine = data.substr(0, lineStart - 2);
            // For "GET /ip HTTP/1.1" the spaces are at 3 and 7, so the target is the 3 characters
            // from 4, "/ip".
            const std::size_t space1 = requestLine.find(' ');
            const std::size_t space2 = requestLine.find(' ', space1 + 1);
            out.method = requestLine.substr(0, space1);
            out.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
            while (lineStart < headerEnd) {
                // The last header line ends exactly at headerEnd, which moves lineStart past it
                // and ends the loop.
                const std::size_t lineEnd = data.find("\r\n", lineStart);
                const std::string line = data.substr(lineStart, lineEnd - lineStart);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
                    if (valueStart == std::string::npos) valueStart = line.size();
                    out.headers[Lower(line.substr(0, colon))] = line.substr(valueStart);
                }
                lineStart = lineEnd + 2;
            }
            if (auto it = out.headers.find("content-length"); it != out.headers.end()) {
                contentLength = std::stoul(it->second);
            }
        }
        // The 4 covers the blank line's bytes: headers ending at 60 with a length of 7 need 71
        // bytes. Without a Content-Length the body is empty.
        if (data.size() >= headerEnd + 4 + contentLength) {
            out.body = data.substr(headerEnd + 4, contentLength);
            return true;
        }
    }
    return false;
}

void LoopbackHttpServer::Answer(int fd) {
    std::string response = "HTTP/1.1 " + std::to_string(reply_.status) + " Test\r\n";
    response += "Content-Type: text/plain\r\nConnection: close\r\n";
    if (!reply_.endless)
        response += "Content-Length: " + std::to_string(reply_.body.size()) + "\r\n";
    for (const std::string& line : reply_.extraHeaders) response += line + "\r\n";
    response += "\r\n" + reply_.body;
    // An endless reply keeps the server thread here until the client hangs up or the server stops,
    // so other connections wait meanwhile.
    if (SendAll(fd, response, stop_) && reply_.endless)
        while (SendAll(fd, reply_.body, stop_)) {
        }
    ::close(fd);
    // Counts replies tried, including those the client cut short.
    ++answered_;
}

RefusingPort::RefusingPort() {
    fd_ = BindLoopback(port_);
}

RefusingPort::~RefusingPort() {
    ::close(fd_);
}

}  // namespace vantrel_test
