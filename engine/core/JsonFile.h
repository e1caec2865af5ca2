#pragma once
// A JSON settings file that several owners share, each writing only its own keys.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

// The file's object; nullopt when the file does not exist. A file that is not a JSON object
// is logged and read as an empty object.
std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file);

// Reads the file (an empty object when missing), lets edit change its keys and writes it back
// beside and renamed over, so a crash mid-write never leaves half a file. A file that no
// longer parses is kept as "<name>.broken" rather than overwritten. False (and logged) when
// writing fails.
bool UpdateJsonObject(const std::filesystem::path& file,
                      const std::function<void(nlohmann::json&)>& edit);

}  // namespace engine
