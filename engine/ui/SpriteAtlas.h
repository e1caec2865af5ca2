#pragma once
// Named sprites, loaded as one resource ("Sprites", "SpritesWuqi") through
// world.resources().Register<SpriteAtlas>/Load<SpriteAtlas>. Content code fills them.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine::ui {

struct Sprite {
    std::string name;
    glm::vec2 size{0.0f};  // native size in canvas units
    glm::vec4 color{1.0f};
    // A picture the renderer knows how to draw (generated art); empty: a plain colour.
    std::string pictureId;
};

class SpriteAtlas {
  public:
    explicit SpriteAtlas(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Replaces a sprite of the same name.
    std::shared_ptr<const Sprite> Add(Sprite sprite);
    // Null when missing; each missing name is written to the error log once per atlas.
    std::shared_ptr<const Sprite> GetSprite(const std::string& spriteName) const;
    bool Has(const std::string& spriteName) const { return sprites_.count(spriteName) > 0; }
    size_t size() const { return sprites_.size(); }

  private:
    std::string name_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
    mutable std::set<std::string> reportedMissing_;
};

}  // namespace engine::ui
