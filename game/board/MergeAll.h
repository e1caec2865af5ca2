#pragma once
// "Merge all": merges every pair of equal weapons on the merge slots, one pair at a time, each
// as a dropped weapon would merge (sound, new-weapon panel, records). The firing positions are
// left alone. Free, and at most once a minute of game time.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vantrel {

class WeaponsPlatform;

// What a copy of MergeAll carries.
struct MergeAllSettings {
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Text> label;  // "MERGE ALL", or the wait
};

// MergeAll's own run-time bookkeeping; a copy starts from these values.
struct MergeAllOwnState {
    double readyAtSec_ = 0.0;
    bool running_ = false;
    int shownWait_ = -1;
};

class MergeAll : public engine::Component,
                 public MergeAllSettings,
                 private engine::FreshOnCopy<MergeAllOwnState> {
  public:
    static engine::WorldInstance<MergeAll> instance;
    static constexpr float kCooldownSec = 60.0f;
    static constexpr float kStepSec = 0.35f;

    MergeAll() = default;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Starts the merges; false (with a toast) while the minute has not passed or a run is on.
    bool Press();
    bool running() const { return running_; }
    // Game seconds until the button can be pressed again (0 when it can).
    float WaitLeft() const;

    // The next pair to merge: the lowest level held twice, as (goal, the one moved onto it);
    // nulls when there is none. The weapon being dragged is left alone.
    static std::pair<WeaponsPlatform*, WeaponsPlatform*> NextPair();

  private:
    engine::Routine Run();
};

}  // namespace vantrel
