#pragma once
// Two logs: the development log (what the game says while it runs) and the error log
// (server, resource and table errors; failing callbacks). Both go to the console and,
// once OpenFiles() was called, to files in the data directory. Tests capture lines.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::log {

spdlog::logger& Dev();
spdlog::logger& Error();

// Writes both logs into dir ("vantrel.log", "errors.log") as well as the console.
void OpenFiles(const std::filesystem::path& dir);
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
