/*
 * Finds templates and texts by slash-separated path. Templates are registered as builder
 * functions, run on the first load and then served from templates_ as the same object; texts come
 * from memory or are read from their file at each load. Lookups that fail go through Missing,
 * which shares one set of reported paths, so a path asked for repeatedly is logged once.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fstream>
#include <sstream>

namespace engine {

std::string Resources::LastPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The slash is added so that only whole folder names match: "ui" covers "ui/button" but not
// "uikit/button". An empty folder matches everything.
bool Resources::UnderFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    std::string prefix = folder;
    if (prefix.back() != '/') prefix += '/';
    return path.compare(0, prefix.size(), prefix) == 0;
}

void Resources::Missing(const std::string& path) {
    if (reportedMissing_.insert(path).second)
        log::Error().error("Resource not found: \"{}\"", path);
}

// Looks only at what is registered: it builds no template, opens no file and logs nothing, so a
// text whose file has since gone still counts as existing.
bool Resources::Exists(const std::string& path) const {
    if (builders_.count(path) || texts_.count(path)) return true;
    for (const auto& [key, value] : assets_)
        if (key.second == path) return true;
    return false;
}

// Registering a path again replaces its builder, but a template already built from the old one
// stays in templates_ and is still returned.
void Resources::RegisterTemplate(const std::string& path, TemplateBuilder build) {
    builders_[path] = std::move(build);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    auto b = builders_.find(path);
    if (b == builders_.end()) {
        Missing(path);
        return nullptr;
    }
    GameObject* root = world_.CreateObject(LastPart(path));
    // The flags are set before the builder runs, so the root is already marked as an inactive
    // template while its contents are being added.
    root->isTemplate_ = true;
    root->survive_ = true;
    root->activeInHierarchy_ = false;
    // Cached before building, so a builder that loads its own path gets this root back instead of
    // recursing without end. If the builder throws, the root stays cached with whatever was added
    // until then.
    templates_[path] = root;
    try {
        world_.Build([&] { b->second(*root); });
    } catch (const std::exception& e) {
        log::Error().error("Template \"{}\" failed to build: {}", path, e.what());
    }
    return root;
}

std::vector<GameObject*> Resources::LoadTemplates(const std::string& folder) {
    std::vector<GameObject*> out;
    // Paths are collected first because a builder run by LoadTemplate may register further
    // templates, which would change builders_ in the middle of the loop.
    std::vector<std::string> paths;
    for (const auto& [path, builder] : builders_)
        if (UnderFolder(path, folder)) paths.push_back(path);
    for (const std::string& p : paths)
        if (GameObject* t = LoadTemplate(p)) out.push_back(t);
    if (out.empty()) Missing(folder);
    return out;
}

void Resources::RegisterText(const std::string& path, std::string text) {
    texts_[path] = TextEntry{std::move(text), {}};
}

void Resources::RegisterTextFile(const std::string& path, std::filesystem::path file) {
    texts_[path] = TextEntry{std::nullopt, std::move(file)};
}

// The resource name drops the extension: prefix "texts" and a file "intro.json" give
// "texts/intro". `extension` includes the dot, and subfolders are not entered.
void Resources::RegisterTextFolder(const std::string& prefix, const std::filesystem::path& dir,
                                   const std::string& extension) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
        RegisterTextFile(prefix + "/" + entry.path().stem().string(), entry.path());
    }
    if (ec) log::Error().error("Cannot read resource folder {}: {}", dir.string(), ec.message());
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto it = texts_.find(path);
    if (it == texts_.end()) {
        Missing(path);
        return std::nullopt;
    }
    TextEntry& e = it->second;
    if (e.text) return e.text;
    std::ifstream in(e.file, std::ios::binary);
    if (!in) {
        // Unlike an unknown path, an unreadable file is logged at every attempt, since it may
        // become readable between loads.
        log::Error().error("Resource \"{}\": cannot read {}", path, e.file.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();  // read afresh each time, so a designer's edit shows on the next load
}

}  // namespace engine
