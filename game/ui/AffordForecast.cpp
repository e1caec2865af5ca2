/*
 * Estimates how long the present income needs to cover a price and shows the wait on a label.
 * Update runs twice a second at most, takes the offered price from GameSprite and passes it to
 * AffordText, which combines the player's gold with IncomePerSecond and words the result. An empty
 * text clears the label.
 */
#include "game/ui/AffordForecast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/PlayerWeapon.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/data/WeaponGold.h"
#include "game/ui/GameSprite.h"

#include <cmath>

namespace vantrel {
namespace {

constexpr double kMaxDays = 999.0;

}  // namespace

GoldCount IncomePerSecond() {
    GoldCount income(0.0f, 0);
    const CombineController* board = CombineController::instance.Get();
    if (!board) return income;
    const auto& table = GameAllData::Instance().GetZuanShiGouMaiData();
    for (const auto& ref : board->playerPlatforms) {
        const PlayerPlatform* position = ref.Get();
        const PlayerWeapon* soldier = position ? position->playerWeapon.Get() : nullptr;
        if (!soldier || !soldier->IsFiring()) continue;
        const auto row = table.find(soldier->weaponLv);
        if (row == table.end()) continue;
        income = income + GoldPerSecond(row->second);
    }
    // Without a GameSprite the multiplier counts as 1.
    const GameSprite* hud = GameSprite::instance.Get();
    return income * static_cast<float>(hud ? hud->JBMultiple : 1);
}

std::optional<double> SecondsToAfford(const GoldCount& price, const GoldCount& gold,
                                      const GoldCount& incomePerSec) {
    if (gold.CompareGoldCount(price)) return 0.0;
    // Stops a division by zero income below.
    if (incomePerSec.number <= 0.0f) return std::nullopt;
    const GoldCount missing = price - gold;
    if (missing.number <= 0.0f) return 0.0;
    // Subtracting the logarithms divides the amounts: 600 missing at 5 per second gives about 120
    // seconds.
    return std::pow(10.0, Log10(missing) - Log10(incomePerSec));
}

std::string WaitText(double seconds) {
    // Rounded up, so a wait of 0.2 seconds reads "in 1s" and not "in 0s".
    const double whole = std::ceil(std::max(seconds, 0.0));
    // Capping before the cast keeps huge waits from overflowing long long.
    if (whole >= kMaxDays * 86400.0) return "in 999d+";
    const auto s = static_cast<long long>(whole);
    // 200000 seconds give d = 2 and h = 55 % 24 = 7, shown as "in 2d 7h".
    const long long d = s / 86400, h = s / 3600 % 24, m = s / 60 % 60, sec = s % 60;
    if (d > 0) return "in " + std::to_string(d) + "d " + std::to_string(h) + "h";
    if (h > 0) return "in " + std::to_string(h) + "h " + std::to_string(m) + "m";
    if (m > 0) return "in " + std::to_string(m) + "m " + std::to_string(sec) + "s";
    return "in " + std::to_string(sec) + "s";
}

std::string AffordText(const GoldCount& price) {
    const auto wait = SecondsToAfford(price, Prefs::UserJB(), IncomePerSecond());
    if (!wait || *wait <= 0.0) return {};
    return WaitText(*wait);
}

void AffordForecast::Update() {
    // Unscaled time keeps the label refreshing while the game's time scale is 0.
    sinceSec_ += time().unscaledDeltaTime;
    if (sinceSec_ < kRefreshSec) return;
    sinceSec_ = 0.0f;
    engine::ui::Text* text = label.Get();
    const GameSprite* hud = GameSprite::instance.Get();
    if (!text || !hud) return;
    const std::string wait = AffordText(hud->OfferedPrice());
    if (text->text() != wait) text->SetText(wait);
}

}  // namespace vantrel
