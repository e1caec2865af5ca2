#pragma once
// The timed-task panel: four tasks, one running at a time, each paying diamonds once its time
// has passed; a collected task shows its done marker until the next calendar day. Starting a
// task schedules the "mission accomplished" notification unless the panel's toggle is off.
// The running task lives in the saved state, so the panel can be closed and reopened.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/core/CountDownManager.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class SpriteAtlas;
class Toggle;
}  // namespace engine::ui

namespace vantrel {

struct ZuanShiGouMai;

// What a copy of PushSprite carries.
struct PushSpriteSettings {
    // The four task rows, named "0" to "3", each with "go", "in", "get", "done" and "time".
    std::vector<engine::ObjectRef> temps;
    std::vector<engine::ObjectRef> actions;  // one animation object per task
    engine::Ref<engine::ui::Toggle> togglePush;
    engine::ObjectRef bg;  // the body that pops in
    engine::Ref<engine::ui::Button> closeButton;
};

// What PushSprite gathers while it runs; a copy starts from these values.
struct PushSpriteState {
    std::shared_ptr<engine::ui::SpriteAtlas> SpritesWuqi;
    const std::map<int, ZuanShiGouMai>* zuanShiGouMai = nullptr;
    std::unique_ptr<CountDownManager> countBuffTimemin;
};

// PushSprite's own run-time bookkeeping; a copy starts from these values.
struct PushSpriteOwnState {
    engine::tween::Sequence action_;
};

class PushSprite : public engine::Component,
                   public PushSpriteSettings,
                   public engine::FreshOnCopy<PushSpriteState>,
                   private engine::FreshOnCopy<PushSpriteOwnState> {
  public:
    static constexpr std::array<int, 4> TaskTime = {300, 600, 10800, 28800};
    static constexpr std::array<const char*, 4> TaskTimeString = {"05:00", "10:00", "03:00:00",
                                                                  "08:00:00"};
    static constexpr std::array<int, 4> TaskReward = {3, 5, 10, 20};
    // The notification comes this long before the task ends.
    static constexpr int kNotifyEarlySec = 5;

    PushSprite() = default;
    // Layout only: a copy starts without a countdown or animation.

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void InitButton();
    void StartTask(engine::GameObject& row);
    void GetTaskReward(engine::GameObject& row);
    void InitChallengeTime(int countTime);
    void CoutTimeCall();
    void OnToggleClick(bool isOn);
    void CloseWindows();
    void TaskAction();

    // Whether two tick stamps fall on different calendar days.
    static bool IsOtherDay(int64_t ticksA, int64_t ticksB);

  private:
    engine::GameObject* Row(int task) const;
    engine::GameObject* Part(int task, const char* name) const;
    void Show(int task, const char* name, bool shown) const;
    void SetGoClickable(bool clickable) const;
    // The row's task number from its name, or -1 (reported) when it is none.
    static int TaskOf(const engine::GameObject& row);
    // The running task from the saved state, or -1 (reported) when it is out of range.
    static int CurrentTask();
    void ResetDayMarks();
    void ActionLoop(int task);
    void ShowBestWeapon(engine::GameObject& child) const;
};

}  // namespace vantrel
