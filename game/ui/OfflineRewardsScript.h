#pragma once
// Offline earnings: three seconds' output of the firing line per minute away (at most 20 hours),
// tripled by an advert.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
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

// What a copy of OfflineRewardsScript carries.
struct OfflineRewardsScriptSettings {
    engine::Ref<engine::ui::Text> jb;  // the amount
    engine::ObjectRef window;
    engine::Ref<engine::ui::Button> getButton;
    engine::Ref<engine::ui::Button> adsButton;
};

// What OfflineRewardsScript gathers while it runs; a copy starts from these values.
struct OfflineRewardsScriptState {
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    GoldCount goldCount{0.0f, 0};
};

// OfflineRewardsScript's own run-time bookkeeping; a copy starts from these values.
struct OfflineRewardsScriptOwnState {
    bool paid_ = false;
};

class OfflineRewardsScript : public engine::Component,
                             public OfflineRewardsScriptSettings,
                             public engine::FreshOnCopy<OfflineRewardsScriptState>,
                             private engine::FreshOnCopy<OfflineRewardsScriptOwnState> {
  public:
    static constexpr double kMaxMinutes = 1200.0;

    OfflineRewardsScript() = default;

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
};

}  // namespace vantrel
