/*
 * Passes the waves' start and end of a level on to the board controller. The controller is looked
 * up at each call, so a call with none present does nothing.
 */
#include "game/board/LevelBoardLink.h"

#include "game/board/CombineController.h"
#include "game/core/WorldLink.h"
#include "game/monsters/LevelEvents.h"

namespace vantrel {

namespace {

class BoardForWaves final : public LevelBoard {
  public:
    void GameStart() override {
        if (CombineController* board = CombineController::instance.Get()) board->GameStart();
    }
    void GameOver(int type) override {
        if (CombineController* board = CombineController::instance.Get()) board->GameOver(type);
    }
};

}  // namespace

void InstallLevelBoard(engine::World& world) {
    WorldLink<LevelBoard>::Install<BoardForWaves>(world);
}

}  // namespace vantrel
