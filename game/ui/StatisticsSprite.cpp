/*
 * Turns a statistics snapshot into texts and keeps the panel's labels current. Show() reads a new
 * snapshot and matches Rows() to the labels purely by position, so a row added or moved there
 * needs the same change in the layout's `values`.
 */
#include "game/ui/StatisticsSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/GameStats.h"

#include <cstdio>

namespace vantrel {

std::string StatisticsSprite::PlayTime(double seconds) {
    const auto s = static_cast<long long>(seconds);
    char text[48];
    // Hours do not roll over into days. 3725.9 s is cut to 3725: 3725 / 3600 = 1, 62 % 60 = 2 and
    // 3725 % 60 = 5, giving "1h 02m 05s".
    std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::vector<std::pair<std::string, std::string>> StatisticsSprite::Rows(const StatsSnapshot& s) {
    return {{"Play time", PlayTime(s.playSeconds)},
            {"Monsters killed", std::to_string(s.monstersKilled)},
            {"Bosses won", std::to_string(s.bossesWon)},
            {"Bosses lost", std::to_string(s.bossesLost)},
            {"Merges", std::to_string(s.merges)},
            {"Weapons bought", std::to_string(s.weaponsBought)},
            {"Weapons sold", std::to_string(s.weaponsSold)},
            {"Gold earned", s.goldEarned.ToShowString()},
            {"Best level", std::to_string(s.bestLevel)},
            {"Best weapon", "Lv " + std::to_string(s.bestWeapon)},
            {"Adverts watched", std::to_string(s.advertsWatched)}};
}

void StatisticsSprite::Start() {
    Show();
    if (auto* b = closeButton.Get()) b->onClick.AddListener([this] { CloseWindows(); });
}

void StatisticsSprite::Update() {
    // Unscaled time keeps the refresh going while game time is slowed or stopped.
    sinceSec_ += time().unscaledDeltaTime;
    if (sinceSec_ < kRefreshSec) return;
    sinceSec_ = 0.0f;
    Show();
}

void StatisticsSprite::Show() {
    const auto rows = Rows(GameStats::Read());
    // Stops at the shorter list, and an empty reference skips its row without shifting the others.
    for (size_t i = 0; i < rows.size() && i < values.size(); ++i)
        if (engine::ui::Text* t = values[i].Get()) t->SetText(rows[i].second);
}

void StatisticsSprite::CloseWindows() {
    world().Destroy(&gameObject());
}

}  // namespace vantrel
