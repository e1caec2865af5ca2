#pragma once
// Resources found by path ("config/ZuanShiGouMai", "Monster/Zombie", "UI/Fire"): templates,
// text assets and typed assets (sprites, clips). A folder path loads every entry under it.
// A missing path returns empty and is logged once.
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class World;

class Resources {
  public:
    // Builds a template's contents under its root; run on the template's first load.
    using TemplateBuilder = std::function<void(GameObject& root)>;

    explicit Resources(World& world) : world_(world) {}

    void RegisterTemplate(const std::string& path, TemplateBuilder build);
    // The template object (inactive, named by the path's last part), or null.
    GameObject* LoadTemplate(const std::string& path);
    // Every template whose path lies under folder, in path order.
    std::vector<GameObject*> LoadTemplates(const std::string& folder);

    void RegisterText(const std::string& path, std::string text);
    void RegisterTextFile(const std::string& path, std::filesystem::path file);
    // Every file with the extension under dir, as prefix + "/" + its stem ("config/Level").
    void RegisterTextFolder(const std::string& prefix, const std::filesystem::path& dir,
                            const std::string& extension = ".json");
    std::optional<std::string> LoadText(const std::string& path);

    template <class T>
    void Register(const std::string& path, std::shared_ptr<T> asset) {
        assets_[{std::type_index(typeid(T)), path}] = std::move(asset);
    }
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        auto it = assets_.find({std::type_index(typeid(T)), path});
        if (it == assets_.end()) {
            Missing(path);
            return nullptr;
        }
        return std::any_cast<std::shared_ptr<T>>(it->second);
    }
    template <class T>
    std::vector<std::pair<std::string, std::shared_ptr<T>>> LoadAll(const std::string& folder) {
        std::vector<std::pair<std::string, std::shared_ptr<T>>> out;
        const std::type_index type(typeid(T));
        for (const auto& [key, value] : assets_)
            if (key.first == type && UnderFolder(key.second, folder))
                out.emplace_back(key.second, std::any_cast<std::shared_ptr<T>>(value));
        if (out.empty()) Missing(folder);
        return out;
    }

    bool Exists(const std::string& path) const;
    static std::string LastPart(const std::string& path);

  private:
    struct TextEntry {
        std::optional<std::string> text;
        std::filesystem::path file;
    };
    static bool UnderFolder(const std::string& path, const std::string& folder);
    void Missing(const std::string& path);

    World& world_;
    std::map<std::string, TemplateBuilder> builders_;
    std::map<std::string, GameObject*> templates_;
    std::map<std::string, TextEntry> texts_;
    std::map<std::pair<std::type_index, std::string>, std::any> assets_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
