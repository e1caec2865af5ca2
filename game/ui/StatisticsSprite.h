#pragma once
// The statistics panel ("UI/Statistics"): one row per figure, refreshed while it is open.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <string>
#include <utility>
#include <vector>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vantrel {

struct StatsSnapshot;

// What a copy of StatisticsSprite carries.
struct StatisticsSpriteSettings {
    // The value labels, in the order of Rows().
    std::vector<engine::Ref<engine::ui::Text>> values;
    engine::Ref<engine::ui::Button> closeButton;
};

// StatisticsSprite's own run-time bookkeeping; a copy starts from these values.
struct StatisticsSpriteOwnState {
    float sinceSec_ = 0.0f;
};

class StatisticsSprite : public engine::Component,
                         public StatisticsSpriteSettings,
                         private engine::FreshOnCopy<StatisticsSpriteOwnState> {
  public:
    static constexpr float kRefreshSec = 1.0f;  // unscaled

    StatisticsSprite() = default;

    // Each row's caption and value as shown.
    static std::vector<std::pair<std::string, std::string>> Rows(const StatsSnapshot& s);
    // "1h 02m 05s".
    static std::string PlayTime(double seconds);

    void Start() override;
    void Update() override;
    void CloseWindows();

  private:
    void Show();
};

}  // namespace vantrel
