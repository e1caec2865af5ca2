#include "desktop/Settings.h"

#include "engine/core/DataDir.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace engine::desktop {
namespace {

using nlohmann::json;

constexpr int kMinWindow = 100, kMaxWindow = 16384;

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Bad(const std::filesystem::path& file, const std::string& field, const std::string& why) {
    log::Error().error("{}: field '{}' {}; using the default", file.string(), field, why);
}

void ReadInt(const json& obj, const char* key, const std::string& field,
             const std::filesystem::path& file, int& out) {
    if (!obj.contains(key)) return;
    const json& v = obj[key];
    if (!v.is_number_integer() || v.get<long long>() < kMinWindow ||
        v.get<long long>() > kMaxWindow) {
        Bad(file, field,
            "must be a whole number from " + std::to_string(kMinWindow) + " to " +
                std::to_string(kMaxWindow) + ", not " + log::Cut(v.dump()));
        return;
    }
    out = v.get<int>();
}

}  // namespace

std::filesystem::path DefaultSettingsPath() {
    return ConfigDir() / "settings.json";
}

DesktopSettings LoadSettings(const std::filesystem::path& file) {
    DesktopSettings s;
    const auto text = ReadText(file);
    if (!text) return s;
    json doc;
    std::string why;
    if (!ParseJson(*text, doc, why) || !doc.is_object()) {
        log::Error().error("{}: not a JSON object{}; using the default settings", file.string(),
                           why.empty() ? "" : " (" + why + ")");
        return s;
    }
    if (doc.contains("window")) {
        const json& w = doc["window"];
        if (!w.is_object()) {
            Bad(file, "window", "must be an object");
        } else {
            ReadInt(w, "width", "window.width", file, s.windowWidth);
            ReadInt(w, "height", "window.height", file, s.windowHeight);
            if (w.contains("fullscreen")) {
                if (w["fullscreen"].is_boolean())
                    s.fullscreen = w["fullscreen"].get<bool>();
                else
                    Bad(file, "window.fullscreen", "must be true or false");
            }
        }
    }
    if (doc.contains("volume")) {
        const json& v = doc["volume"];
        if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0)
            s.volume = v.get<float>();
        else
            Bad(file, "volume", "must be a number from 0 to 1, not " + log::Cut(v.dump()));
    }
    return s;
}

bool SaveSettings(const std::filesystem::path& file, const DesktopSettings& s) {
    std::error_code ec;
    json doc = json::object();
    if (const auto text = ReadText(file)) {
        std::string why;
        if (!ParseJson(*text, doc, why) || !doc.is_object()) {
            auto broken = file;
            broken += ".broken";
            std::filesystem::rename(file, broken, ec);
            log::Error().error("{}: did not parse; kept as {} and written anew", file.string(),
                               broken.string());
            doc = json::object();
        }
    }
    if (!doc["window"].is_object()) doc["window"] = json::object();
    doc["window"]["width"] = s.windowWidth;
    doc["window"]["height"] = s.windowHeight;
    doc["window"]["fullscreen"] = s.fullscreen;
    doc["volume"] = s.volume;

    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed over, so a crash mid-write never leaves half a file.
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out.flush()) {
            log::Error().error("{}: cannot write the settings", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log::Error().error("{}: cannot write the settings: {}", file.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine::desktop
