#pragma once
// The overlay that tells the player what just happened and what to do next: floating
// amounts, the level and boss banners, the tutorial's line of text and its pointing hand.
namespace engine {
class World;
}

namespace vantrel::content {

// Nothing when it exists already (it survives level loads).
void BuildFeedback(engine::World& world);

}  // namespace vantrel::content
