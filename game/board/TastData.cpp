#include "game/board/TastData.h"

#include "game/data/GameAllData.h"

namespace vantrel {

bool TastData::Start() {
    GameAllData& data = GameAllData::Instance();
    const auto& weapons = data.GetZuanShiGouMaiData();
    const auto& progress = data.GetZuanShiQiangData();
    if (weapons.empty() || progress.empty()) return false;
    simulator_ = std::make_unique<EconomySimulator>(weapons, progress, seed_);
    simulator_->commpenLv = commpenLv;
    simulator_->Start();
    return true;
}

void TastData::Update(float deltaSec) {
    if (!simulator_ || done_) return;
    sinceStartSec_ += deltaSec;
    if (sinceStartSec_ < 1.0f) return;
    done_ = true;
    simulator_->Run();
}

}  // namespace vantrel
