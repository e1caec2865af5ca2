#pragma once
// Pieces the reward panels share: the weighted wheel draw and its turn, the firing line's gold
// output, diamond payments that fall back to the store, rewarded adverts and the closing
// interstitial.
#include "engine/core/Handle.h"
#include "game/core/GoldCount.h"
#include "game/data/ConfigRows.h"
#include "game/ui/PanelParts.h"

#include <array>
#include <functional>
#include <map>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vantrel {

inline constexpr int kWheelSegments = 6;
inline constexpr float kWheelTurnSec = 5.0f;
inline constexpr int kSpinPriceZS = 5;

using WheelWeights = std::array<int, kWheelSegments>;

// Gailu of rows 1..6; a missing row weighs 0 (logged, naming the table).
WheelWeights WeightsOf(const std::map<int, ZhuJieMian>& table);
WheelWeights WeightsOf(const std::map<int, Kongtouxiang>& table);

// r in 0..99: the first segment k whose running weight sum exceeds r, or `previous` when the
// weights add up to r or less.
int DrawWheelSegment(const WheelWeights& weights, int r, int previous);

// Where the wheel rests for segment k: slice 1 at 0 degrees, 60 degrees a slice.
float WheelRestAngle(int k);

// Twenty whole turns back from the rest angle of k over 5 s, easing out; onEnd runs when it
// stops (not when the wheel is destroyed first). Returns the tween's id (0 without a wheel).
uint64_t TurnWheel(engine::Transform& wheel, int k, std::function<void()> onEnd);
// Ends a turn now, as if its time were up (its onEnd runs).
void FinishTurn(uint64_t turnId);

// One wheel turn at a time. A spin asked for during a turn (paid for, or an advert that paid)
// follows it, so every spin pays out even when an earlier result closes the panel.
class WheelTurns {
  public:
    engine::ObjectRef wheel;       // the turning widget
    std::function<int()> draw;     // segment of the next spin
    std::function<bool(int)> pay;  // pays segment k; true when the panel closes afterwards
    std::function<void()> close;   // destroys the panel

    void Spin();
    // Pays the running and waiting spins at once (the panel is closing); close is not called.
    void FinishAll();
    bool turning() const { return turnId_ != 0; }
    int waiting() const { return waiting_; }

  private:
    void Ended(int k);

    uint64_t turnId_ = 0;
    int waiting_ = 0;
    bool closeAfter_ = false;
    bool finishing_ = false;
};

// Gold per second of the weapons on the firing positions (empty positions skipped).
GoldCount FiringLineOutput(const std::map<int, ZuanShiGouMai>& table);

// Weapon level of reward boxes: one below the top level gold buys, at least 1.
int RewardBoxLevel(const std::map<int, ZuanShiQiang>& table);
// Four boxes of the reward level drop onto the board.
void PayFourBoxes(const std::map<int, ZuanShiQiang>& table);

// Takes `price` diamonds; when they are short the store opens and nothing is taken.
bool TakeDiamonds(int price);

// A rewarded advert under the page label; `reward` runs only when the advert pays. Without
// the advert service nothing happens.
void ShowRewardAdvert(const std::string& page, std::function<void()> reward);

// A reward tip over the counters.
void RewardTip(const std::string& title, const std::string& sprite, const std::string& content);

}  // namespace vantrel
