#pragma once
// What comes next: how long the current income takes to afford a price ("in 2m 10s"). The
// income is what the firing soldiers earn each second, times the running earnings multiplier.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "game/core/GoldCount.h"

#include <optional>
#include <string>

namespace engine::ui {
class Text;
}

namespace vantrel {

// Gold per second of the firing line now.
GoldCount IncomePerSecond();
// Seconds until gold plus income x t reaches price: 0 when already affordable, nullopt without
// income.
std::optional<double> SecondsToAfford(const GoldCount& price, const GoldCount& gold,
                                      const GoldCount& incomePerSec);
// "in 45s", "in 2m 10s", "in 3h 5m", "in 2d 4h".
std::string WaitText(double seconds);
// The wait for price at the current gold and income; empty when it is affordable now or nothing
// earns.
std::string AffordText(const GoldCount& price);

// What a copy of AffordForecast carries.
struct AffordForecastSettings {
    static constexpr float kRefreshSec = 0.5f;
    engine::Ref<engine::ui::Text> label;
};

// AffordForecast's own run-time bookkeeping; a copy starts from these values.
struct AffordForecastOwnState {
    float sinceSec_ = AffordForecastSettings::kRefreshSec;
};

// Keeps a label beside the buy button on the wait for the offered weapon.
class AffordForecast : public engine::Component,
                       public AffordForecastSettings,
                       private engine::FreshOnCopy<AffordForecastOwnState> {
  public:
    AffordForecast() = default;

    void Update() override;
};

}  // namespace vantrel
