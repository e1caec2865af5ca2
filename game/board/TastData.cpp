/*
 * Builds an EconomySimulator on the shared tables, prepares it at once and leaves the run to a
 * delayed call.
 */
#include "game/board/TastData.h"

#include "game/data/GameAllData.h"

namespace vantrel {

void TastData::Start() {
    GameAllData& data = GameAllData::Instance();
    const auto& weapons = data.GetZuanShiGouMaiData();
    const auto& progress = data.GetZuanShiQiangData();
    if (weapons.empty() || progress.empty()) return;
    simulator_ = std::make_unique<EconomySimulator>(weapons, progress, seed_);
    simulator_->commpenLv = commpenLv;
    simulator_->Start();
    // The simulator is a member, so it outlives Start and is there for the delayed call.
    Invoke("RunSimulation", 1.0f, [this] { simulator_->Run(); });
}

}  // namespace vantrel
