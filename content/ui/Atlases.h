#pragma once
// The sprite atlases "Sprites" (general art) and "SpritesWuqi" (one weapon icon per TuXiang).
// The pictures are generated: a colour and a picture id, drawn from the "Pictures" book
// registered with them (content/ui/GamePictures.h).
namespace engine {
class World;
}

namespace vantrel::content {

// Safe to call more than once.
void RegisterAtlases(engine::World& world);

}  // namespace vantrel::content
