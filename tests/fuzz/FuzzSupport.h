#pragma once
// Shared by the fuzz targets: quiet logs and files for loaders that read a path.
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vantrel_fuzz {

// The logs are part of what is fuzzed (messages quote input), but nobody reads them.
inline void QuietLogs() {
    static const bool once = [] {
        engine::log::SetConsoleLevel(spdlog::level::off);
        return true;
    }();
    (void)once;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A file of this process holding text, rewritten for each input.
inline std::filesystem::path WriteFile(const std::string& name, std::string_view text) {
    static const std::filesystem::path dir = [] {
        // In memory where there is such a folder: the store syncs every write to disk.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        auto d = base / ("vantrel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    static const struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } cleanup{dir};
    const auto file = dir / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
    return file;
}

}  // namespace vantrel_fuzz
