#pragma once
// A short message on top of everything, on its own canvas. It runs on unscaled time, so a
// toast shown while the game is paused (time scale 0 during a rewarded advert) still goes.
// A new toast replaces the one on screen at once: the game's toasts answer the player's
// last action, and a queue would show stale refusals after the fact. It is never a raycast
// target, so it never blocks a tap.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class World;
}

namespace engine::ui {

class Text;

// What a copy of ToastView carries.
struct ToastViewSettings {
    ObjectRef panel;
    Ref<Text> label;
};

// ToastView's own run-time bookkeeping; a copy starts from these values.
struct ToastViewOwnState {
    double hideAt_ = 0.0;
};

// Lives on the toast canvas; hides the toast when its time is up.
class ToastView : public engine::Component,
                  public ToastViewSettings,
                  private engine::FreshOnCopy<ToastViewOwnState> {
  public:
    ToastView() = default;

    void Show(std::string text, float seconds);
    // The text on screen, or empty when none is shown.
    std::string current() const;

    void Update() override;

  private:
};

constexpr int kToastSortOrder = 30000;

void ShowToast(World& world, std::string text, float seconds);
// The text of the toast on screen, or empty.
std::string CurrentToast(const World& world);

}  // namespace engine::ui
