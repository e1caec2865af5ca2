#pragma once
// The main screen on the 720 x 1280 reference canvas: the HUD (GameSprite), the counters and
// cover (CommonManager), the panel layer with the airdrop box (SpritesManager), and the coin
// template of the kill bursts. Positions are canvas units from the bottom-left corner.
namespace engine {
class World;
}

namespace vantrel::content {

// Draw order of the main screen's canvases, bottom to top.
inline constexpr int kHudOrder = 0;
inline constexpr int kCountersOrder = 10;
inline constexpr int kPanelsOrder = 20;

// The coin template "JinBi/coin"; safe to call more than once.
void RegisterCoinTemplate(engine::World& world);

void BuildCounters(engine::World& world);  // CommonManager
void BuildHud(engine::World& world);       // GameSprite
// SpritesManager with its panel layer and the airdrop box; isTest keeps the level scene out.
void BuildPanelManager(engine::World& world, bool isTest = false);
// A coin pool for the current level scene.
void BuildCoinPool(engine::World& world);

}  // namespace vantrel::content
