/*
 * Reads a JSON settings file whole and replaces it through a temporary copy. Both entry points
 * pass the text through ReadText and ParseJson, then insist on an object at the top. The reader
 * substitutes an empty object for unusable content, while the updater moves such a file aside,
 * runs the caller's edit on the object and renames the finished result into place.
 */
#include "engine/core/JsonFile.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

using nlohmann::json;

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<json> ReadJsonObject(const std::filesystem::path& file) {
    const auto text = ReadText(file);
    if (!text) return std::nullopt;
    json doc;
    std::string why;
    if (!ParseJson(*text, doc, why) || !doc.is_object()) {
        log::Error().error("{}: not a JSON object{}; using the default settings", file.string(),
                           why.empty() ? "" : " (" + why + ")");
        return json::object();
    }
    return doc;
}

bool UpdateJsonObject(const std::filesystem::path& file, const std::function<void(json&)>& edit) {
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
            // Valid JSON that is an array or a number also lands here, and edit is promised an
            // object, so doc starts over.
            doc = json::object();
        }
    }
    edit(doc);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename below, since some platforms refuse
        // to rename an open file. The flush brings out a full disk here, while the old file is
        // still untouched.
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

}  // namespace engine
