#pragma once
// The settings panel ("UI/Settings", behind the HUD's gear): music and effects volume, each
// with its mute; notifications with quiet hours; whether the game keeps playing while its
// window is hidden; the window mode; and the way to the statistics. Every change applies at
// once and is saved in settings.json (a slider when it is let go).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>

namespace engine {
struct PlayerChoices;
namespace ui {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace vantrel {

// What a copy of SettingsSprite carries.
struct SettingsSpriteSettings {
    engine::Ref<engine::ui::Slider> music;
    engine::Ref<engine::ui::Toggle> musicMute;
    engine::Ref<engine::ui::Slider> effects;
    engine::Ref<engine::ui::Toggle> effectsMute;
    engine::Ref<engine::ui::Toggle> notifications;
    engine::Ref<engine::ui::Toggle> quietHours;
    engine::Ref<engine::ui::Text> quietFrom;  // "22:00"
    engine::Ref<engine::ui::Text> quietTo;
    engine::Ref<engine::ui::Toggle> keepPlaying;
    engine::Ref<engine::ui::Text> windowMode;  // "WINDOW" or "FULLSCREEN"
    engine::Ref<engine::ui::Text> musicValue;  // "80%"
    engine::Ref<engine::ui::Text> effectsValue;
    engine::Ref<engine::ui::Button> fromEarlier, fromLater, toEarlier, toLater;
    engine::Ref<engine::ui::Button> windowButton;
    engine::Ref<engine::ui::Button> statsButton;
    engine::Ref<engine::ui::Button> closeButton;
};

class SettingsSprite : public engine::Component, public SettingsSpriteSettings {
  public:
    SettingsSprite() = default;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- buttons
    void ShiftQuietFrom(int hours);
    void ShiftQuietTo(int hours);
    void ToggleWindowMode();
    void ShowStatistics();
    void CloseWindows();

  private:
    void Change(const std::function<void(engine::PlayerChoices&)>& edit, bool write = true);
    void Show();
};

}  // namespace vantrel
