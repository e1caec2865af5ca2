#pragma once
// Two logs: the development log (what the game says while it runs) and the error log
// (server, resource and table errors; failing callbacks). Both go to the console and,
// once OpenFiles() was called, to files in the data directory, which rotate so they never
// outgrow a few megabytes. A line longer than kMaxLineBytes is cut. Tests capture lines.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

constexpr std::size_t kMaxLineBytes = 4096;
// Each file rotates at this size, keeping kKeptFiles older ones (".1.log", ".2.log").
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
constexpr std::size_t kKeptFiles = 3;

spdlog::logger& Dev();
spdlog::logger& Error();

// Writes both logs into dir ("vantrel.log", "errors.log") as well as the console. False, with
// the reason, when the files cannot be opened; the console logging goes on.
bool OpenFiles(const std::filesystem::path& dir, std::string* problem = nullptr);

// Outside input for a message: at most maxBytes of it (never splitting a UTF-8 character),
// and when cut, "... (N bytes)" saying how long it was. Quote() adds double quotes.
std::string Cut(std::string_view text, std::size_t maxBytes = 80);
std::string Quote(std::string_view text, std::size_t maxBytes = 80);
// Silences the console (headless runs with their own summary, benchmarks).
void SetConsoleLevel(spdlog::level::level_enum level);

// Number of error-log lines written since start (or since ResetErrorCount).
int ErrorCount();
void ResetErrorCount();

// Collects every line of both logs while it lives; one capture at a time.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<std::string>& DevLines() const;
    const std::vector<std::string>& ErrorLines() const;
    bool HasDev(const std::string& text) const;  // a line contains text
    bool HasError(const std::string& text) const;
    void Clear();

  private:
    struct Sinks;
    Sinks* sinks_;
};

}  // namespace engine::log
