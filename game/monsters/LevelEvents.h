#pragma once
// What a level's waves tell the game above the monsters: the board starts and ends the level,
// the HUD pays out for kills. The board and the UI install their sides in the world (see
// WorldLink); a call whose side is not there does nothing, as when its object is missing.
#include <glm/vec3.hpp>

namespace vantrel {

class LevelBoard {
  public:
    virtual ~LevelBoard() = default;
    virtual void GameStart() = 0;
    virtual void GameOver(int type) = 0;
};

class KillRewards {
  public:
    virtual ~KillRewards() = default;
    virtual void CreateJinBi(glm::vec3 pos) = 0;
    virtual void KillBossRewards(int type, glm::vec3 pos) = 0;
};

}  // namespace vantrel
