#pragma once
// Templates of the reward panels: "UI/CheckIn", "UI/LuckySprite", "UI/KTXSptiite",
// "UI/OfflineRewards" and "UI/OpenRedBoxSprite".
namespace engine {
class World;
}

namespace vantrel::content {

// Safe to call more than once.
void RegisterRewardPanels(engine::World& world);

}  // namespace vantrel::content
