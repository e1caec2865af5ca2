#pragma once
// Runs a level's waves: reads the saved level's rows, calls the spawner at a fixed cycle,
// pauses and resumes from the bus, and turns the spawner's events into level start and end.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <any>
#include <string>

namespace vantrel {

// What a copy of MonsterController carries.
struct MonsterControllerSettings {
    bool automatic = false;
    bool isStart = true;
    float cycle = 1.0f;
    int level = 0;
    float timing = 0.0f;
};

class MonsterController : public engine::Component, public MonsterControllerSettings {
  public:
    MonsterController() = default;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialized();
    void SetSpawnMonster(const std::string& eventName, const std::any& data);
    void AnewInitialized(const std::string& eventName, const std::any& data);
    void OnMonsterClear(int type);
    void OnKill(glm::vec3 killPosition);
    void OnKillBoss(int type, glm::vec3 killPosition);

  protected:
    // Listening, the delayed read and the game start shared with the balancing variant.
    void Wire();
    virtual void Step();
};

// Balancing variant: the same wiring, but its frame step only counts `number` down at the
// cycle instead of spawning.
class MonsterTest : public MonsterController {
  public:
    float speed = 1.0f;
    std::string hp;
    int number = 0;
    float fireRate = 0.0f;
    float damage = 0.0f;

    MonsterTest() = default;
    MonsterTest(const MonsterTest& other) = default;

    void Awake() override;
    void Start() override;

  protected:
    void Step() override;
};

// Clock of a balancing run: "{minutes}: {seconds}" while monsters live or the test counts.
class AddTimeCount : public engine::Component {
  public:
    float clock = 0.0f;
    std::string text;  // what the label shows

    void Update() override;
};

}  // namespace vantrel
