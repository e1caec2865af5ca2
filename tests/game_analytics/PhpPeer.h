/*
 * Runs a real PHP server process for the lifetime of a PhpPeer object. The constructor looks up
 * php, picks a free port, spawns the server and polls the port until a connection succeeds; the
 * destructor stops the process and waits for it. Besides HTTP, test and server share a temp
 * directory, where Refuse leaves a marker file and Received reads the record of requests. Check
 * HasPhp and then Running before using the address.
 */
#pragma once
// The loopback reporting server (peer/server.php) under PHP's built-in web server, with a
// temp directory of its own. Found through PATH; Available() is false without php.
#include "TempDir.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel::testing {

// A loopback port that was free a moment ago.
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for an unused port. The socket is closed again before returning so
    // that a server can bind the number.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Shows only that something listens on the port: it connects and hangs up without sending a
// request.
inline bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// The first executable match wins, in PATH order. An unset PATH or no match gives an empty path,
// and empty entries are skipped.
inline std::filesystem::path FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

class PhpPeer {
  public:
    PhpPeer() {
        php_ = FindOnPath("php");
        // Leaves the process id at -1 and the peer not running, so the destructor has nothing to
        // stop.
        if (php_.empty()) return;
        port_ = FreeLoopbackPort();
        // The script is found relative to this header as it was compiled, so the source tree must
        // still be in place at run time.
        const std::string script =
            (std::filesystem::path(__FILE__).parent_path() / "peer" / "server.php").string();
        const std::string listen = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> args{php_.string(), "-S", listen, script};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so they are collected only once that list is
        // complete. The list ends with a null pointer, as posix_spawn requires.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // The child gets the whole current environment plus its directory, and the environment of
        // the test process stays untouched.
        std::vector<std::string> env{"PEER_DIR=" + dir_.path().string()};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's request log would drown the test output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, php_.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // A spawned server is not listening yet, so the port is tried every 20 ms for up to 10
        // seconds. A failed spawn skips the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && !Accepts(port_) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The loop may also have ended on the deadline, so the port is tried once more.
        running_ = pid_ > 0 && Accepts(port_);
    }
    // Waiting after the signal reaps the child and makes sure it has ended before dir_, destroyed
    // after this body, deletes the directory it uses.
    ~PhpPeer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same process a second time.
    PhpPeer(const PhpPeer&) = delete;
    PhpPeer& operator=(const PhpPeer&) = delete;

    bool HasPhp() const { return !php_.empty(); }
    bool Running() const { return running_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    // Makes the registration answer "0" from now on.
    void Refuse() const { TempDir::Write(dir_.path() / "refuse", "1"); }
    // One JSON object per line, oldest first; empty as long as the file does not exist.
    std::string Received() const { return TempDir::Read(dir_.path() / "received.jsonl"); }

  private:
    TempDir dir_;
    std::filesystem::path php_;
    int port_ = 0;
    // -1 stands for no child. It must never reach kill, where -1 addresses every process the user
    // may signal.
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace vantrel::testing
