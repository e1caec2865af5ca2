/*
 * Stores sprites by name behind shared pointers, so a sprite already handed out stays valid after
 * Add puts another under its name.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Log.h"

namespace engine::ui {

std::shared_ptr<const Sprite> SpriteAtlas::Add(Sprite sprite) {
    auto shared = std::make_shared<const Sprite>(std::move(sprite));
    sprites_[shared->name] = shared;
    reportedMissing_.erase(shared->name);
    return shared;
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    if (it != sprites_.end()) return it->second;
    // The insert succeeds only for a name not recorded yet, which limits the error to its first
    // miss.
    if (reportedMissing_.insert(spriteName).second)
        log::Error().error("Sprite \"{}\" not found in atlas \"{}\"", spriteName, name_);
    return nullptr;
}

}  // namespace engine::ui
