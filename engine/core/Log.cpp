/*
 * Routes two spdlog loggers to a shared console and, on request, to rotating files. Get() builds
 * both on first use, and lines pass through CuttingLogger before the sinks, so console, files and
 * captures see the same shortened text. OpenFiles and Capture work by adding sinks to the live
 * loggers, and Capture takes its own off again when it ends. Error lines also go to the
 * development file, which shows them in order among the rest.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace engine::log {
namespace {

std::atomic<int> g_errorCount{0};

// Needs no lock of its own (null_mutex) because the counter it bumps is atomic.
class CountingSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg&) override { ++g_errorCount; }
    void flush_() override {}
};

// Keeps the bare message without the time and logger name that the console pattern adds, so tests
// can match on the text alone.
class LineSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<std::string> lines;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

// Cuts over-long lines before any sink sees them, so no caller can flood the files.
class CuttingLogger : public spdlog::logger {
  public:
    using spdlog::logger::logger;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.payload.size() <= kMaxLineBytes) return spdlog::logger::sink_it_(msg);
        const std::string cut =
            Cut(std::string_view(msg.payload.data(), msg.payload.size()), kMaxLineBytes);
        // The copy keeps level, time and logger name. Its payload is only a view into `cut`, which
        // must therefore outlive the call below.
        spdlog::details::log_msg shorter = msg;
        shorter.payload = spdlog::string_view_t(cut.data(), cut.size());
        spdlog::logger::sink_it_(shorter);
    }
};

struct Loggers {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> dev;
    std::shared_ptr<spdlog::logger> error;
    bool filesOpen = false;

    Loggers() {
        console->set_pattern("[%H:%M:%S.%e] [%n] %v");
        dev = std::make_shared<CuttingLogger>("dev", console);
        error = std::make_shared<CuttingLogger>(
            "error", spdlog::sinks_init_list{console, std::make_shared<CountingSink>()});
        // A spdlog logger starts at level info; trace lets everything through, leaving any
        // filtering to the individual sinks.
        dev->set_level(spdlog::level::trace);
        error->set_level(spdlog::level::trace);
    }
};

Loggers& Get() {
    static Loggers loggers;
    return loggers;
}

}  // namespace

spdlog::logger& Dev() {
    return *Get().dev;
}
spdlog::logger& Error() {
    return *Get().error;
}

bool OpenFiles(const std::filesystem::path& dir, std::string* problem) {
    if (Get().filesOpen) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Both sinks are opened before either is attached, so a failure on the second leaves the
    // loggers as they were and filesOpen false, and a later call can try again.
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> devFile, errFile;
    try {
        devFile = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (dir / "vantrel.log").string(), kMaxFileBytes, kKeptFiles);
        errFile = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            (dir / "errors.log").string(), kMaxFileBytes, kKeptFiles);
    } catch (const spdlog::spdlog_ex& e) {
        if (problem) *problem = e.what();
        return false;
    }
    Get().filesOpen = true;
    Get().dev->sinks().push_back(devFile);
    Get().error->sinks().push_back(devFile);
    Get().error->sinks().push_back(errFile);
    // Each error line is flushed as it is written, so the last ones are on disk even if the
    // process dies right after.
    Get().error->flush_on(spdlog::level::trace);
    return true;
}

namespace {

std::string CutWith(std::string_view text, std::size_t maxBytes, const char* quote) {
    if (text.size() <= maxBytes) return quote + std::string(text) + quote;
    // Reading text[end] is in range because the text is longer than maxBytes. For "aé" (3 bytes)
    // cut at 2, text[2] is the second byte of "é", so end drops to 1 and the result is "a... (3
    // bytes)".
    std::size_t end = maxBytes;
    // Back off continuation bytes so the cut never leaves half a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return quote + std::string(text.substr(0, end)) + "..." + quote + " (" +
           std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::string Cut(std::string_view text, std::size_t maxBytes) {
    return CutWith(text, maxBytes, "");
}

std::string Quote(std::string_view text, std::size_t maxBytes) {
    return CutWith(text, maxBytes, "\"");
}

// The level sits on the console sink, not on the loggers, so files, captures and the error count
// still receive every line.
void SetConsoleLevel(spdlog::level::level_enum level) {
    Get().console->set_level(level);
}

int ErrorCount() {
    return g_errorCount.load();
}
void ResetErrorCount() {
    g_errorCount = 0;
}

struct Capture::Sinks {
    std::shared_ptr<LineSink> dev = std::make_shared<LineSink>();
    std::shared_ptr<LineSink> error = std::make_shared<LineSink>();
};

Capture::Capture() : sinks_(new Sinks) {
    Get().dev->sinks().push_back(sinks_->dev);
    Get().error->sinks().push_back(sinks_->error);
}

Capture::~Capture() {
    // Sinks are matched by pointer, so only this capture's own are removed, wherever they stand in
    // the list.
    auto drop = [](spdlog::logger& logger, const spdlog::sink_ptr& sink) {
        auto& sinks = logger.sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    };
    drop(*Get().dev, sinks_->dev);
    drop(*Get().error, sinks_->error);
    delete sinks_;
}

const std::vector<std::string>& Capture::DevLines() const {
    return sinks_->dev->lines;
}
const std::vector<std::string>& Capture::ErrorLines() const {
    return sinks_->error->lines;
}

static bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
bool Capture::HasDev(const std::string& text) const {
    return Contains(DevLines(), text);
}
bool Capture::HasError(const std::string& text) const {
    return Contains(ErrorLines(), text);
}
void Capture::Clear() {
    sinks_->dev->lines.clear();
    sinks_->error->lines.clear();
}

}  // namespace engine::log
