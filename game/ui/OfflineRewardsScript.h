#pragma once
// Offline earnings: three seconds' output of the firing line per minute away (at most 20 hours),
// tripled by an advert.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"

#include <cstdint>
#include <map>

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vantrel {

class OfflineRewardsScript : public engine::Component {
  public:
    static constexpr double kMaxMinutes = 1200.0;

    engine::Ref<engine::ui::Text> jb;  // the amount
    engine::ObjectRef window;
    engine::Ref<engine::ui::Button> getButton;
    engine::Ref<engine::ui::Button> adsButton;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    GoldCount goldCount{0.0f, 0};

    OfflineRewardsScript() = default;
    OfflineRewardsScript(const OfflineRewardsScript& other);

    void Awake() override;
    void Start() override;

    void Get();
    void AdsGet();

    // Minutes between the stamp and now, whichever comes first, capped at 1200.
    static double MinutesAway(int64_t oldLoginTicks);
    // What `minutes` away earn with the weapons now on the firing positions.
    static GoldCount OfflineAmount(const std::map<int, ZuanShiGouMai>& table, double minutes);

  private:
    void Pay(const GoldCount& amount);

    bool paid_ = false;
};

}  // namespace vantrel
