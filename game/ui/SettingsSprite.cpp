/*
 * Ties the panel's controls to the engine's PlayerSettings, which holds the values; the panel
 * keeps no copy of its own. Every edit goes through Change(), which alters a copy of the choices,
 * hands it to Set() and redraws all controls through Show(). Toggles and buttons ask for the write
 * at once, while slider edits wait until Update() sees the pointer released.
 */
#include "game/ui/SettingsSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerSettings.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/SpritesManager.h"

#include <cmath>
#include <string>

namespace vantrel {
namespace {

// Splits a minute of the day and pads both parts to two digits: 485 gives h = 8 and m = 5, shown
// as "08:05".
std::string Clock(int minute) {
    const int h = minute / 60, m = minute % 60;
    return (h < 10 ? "0" : "") + std::to_string(h) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

// Rounds to the nearest whole percent instead of cutting off: 0.796 reads "80%", not "79%".
std::string Percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}

}  // namespace

void SettingsSprite::Start() {
    Show();
    // A slider writes when it is let go (Update), not on every step of the drag.
    if (auto* s = music.Get())
        s->onValueChanged.AddListener([this](float v) {
            Change([v](engine::PlayerChoices& c) { c.musicVolume = v; }, false);
        });
    if (auto* s = effects.Get())
        s->onValueChanged.AddListener([this](float v) {
            Change([v](engine::PlayerChoices& c) { c.effectsVolume = v; }, false);
        });
    // One binder serves all the on/off choices; the member pointer says which field a toggle
    // edits. The listener captures it by value because it runs long after Start() has returned. A
    // toggle missing from the layout is skipped.
    auto bind = [this](engine::Ref<engine::ui::Toggle>& ref, bool engine::PlayerChoices::*field) {
        if (auto* t = ref.Get())
            t->onValueChanged.AddListener([this, field](bool on) {
                Change([field, on](engine::PlayerChoices& c) { c.*field = on; });
            });
    };
    bind(musicMute, &engine::PlayerChoices::musicMuted);
    bind(effectsMute, &engine::PlayerChoices::effectsMuted);
    bind(notifications, &engine::PlayerChoices::notifications);
    bind(quietHours, &engine::PlayerChoices::quietHours);
    bind(keepPlaying, &engine::PlayerChoices::keepPlayingHidden);
    auto press = [](engine::Ref<engine::ui::Button>& ref, std::function<void()> fn) {
        if (auto* b = ref.Get()) b->onClick.AddListener(std::move(fn));
    };
    press(fromEarlier, [this] { ShiftQuietFrom(-1); });
    press(fromLater, [this] { ShiftQuietFrom(1); });
    press(toEarlier, [this] { ShiftQuietTo(-1); });
    press(toLater, [this] { ShiftQuietTo(1); });
    press(windowButton, [this] { ToggleWindowMode(); });
    press(statsButton, [this] { ShowStatistics(); });
    press(closeButton, [this] { CloseWindows(); });
}

void SettingsSprite::Update() {
    // Runs on every frame without a held pointer, not just on the release, so a slider change made
    // without dragging is written too.
    if (!world().input().PointerHeld()) engine::PlayerSettings::Of(world()).Write();
}

// CloseWindows() has already written by the time it destroys the panel; this covers a panel that
// goes away in another way, perhaps in the middle of a drag.
void SettingsSprite::OnDestroy() {
    engine::PlayerSettings::Of(world()).Write();
}

void SettingsSprite::Change(const std::function<void(engine::PlayerChoices&)>& edit, bool write) {
    engine::PlayerSettings& settings = engine::PlayerSettings::Of(world());
    // Works on a full copy, so the fields that `edit` leaves alone keep their values and Set()
    // receives one complete set of choices.
    engine::PlayerChoices c = settings.choices();
    edit(c);
    settings.Set(c, write);
    // Redraws from what the settings now hold, not from the edited copy, so the controls match the
    // stored state.
    Show();
}

void SettingsSprite::Show() {
    const engine::PlayerChoices& c = engine::PlayerSettings::Of(world()).choices();
    // Show() itself runs inside the change listeners by way of Change(). Setting a slider or
    // toggle here must therefore not raise onValueChanged, or the redraw could call back into
    // Change().
    if (auto* s = music.Get()) s->SetValue(c.musicVolume, false);
    if (auto* s = effects.Get()) s->SetValue(c.effectsVolume, false);
    // Muting replaces only the label; the slider stays at its volume, and the percentage returns
    // when the mute is lifted.
    if (auto* t = musicValue.Get()) t->SetText(c.musicMuted ? "OFF" : Percent(c.musicVolume));
    if (auto* t = effectsValue.Get()) t->SetText(c.effectsMuted ? "OFF" : Percent(c.effectsVolume));
    if (auto* t = musicMute.Get()) t->SetIsOn(c.musicMuted, false);
    if (auto* t = effectsMute.Get()) t->SetIsOn(c.effectsMuted, false);
    if (auto* t = notifications.Get()) t->SetIsOn(c.notifications, false);
    if (auto* t = quietHours.Get()) t->SetIsOn(c.quietHours, false);
    if (auto* t = keepPlaying.Get()) t->SetIsOn(c.keepPlayingHidden, false);
    if (auto* t = quietFrom.Get()) t->SetText(Clock(c.quietFromMinute));
    if (auto* t = quietTo.Get()) t->SetText(Clock(c.quietToMinute));
    if (auto* t = windowMode.Get()) t->SetText(c.fullscreen ? "FULLSCREEN" : "WINDOW");
}

void SettingsSprite::ShiftQuietFrom(int hours) {
    // The choice is kept in minutes, so one step is 60: from 1320 ("22:00"), -1 gives 1260
    // ("21:00").
    Change([hours](engine::PlayerChoices& c) { c.quietFromMinute += hours * 60; });
}

void SettingsSprite::ShiftQuietTo(int hours) {
    Change([hours](engine::PlayerChoices& c) { c.quietToMinute += hours * 60; });
}

void SettingsSprite::ToggleWindowMode() {
    Change([](engine::PlayerChoices& c) { c.fullscreen = !c.fullscreen; });
}

void SettingsSprite::ShowStatistics() {
    // The statistics open as a further panel; this one is not closed.
    if (SpritesManager* panels = SpritesManager::instance.Get()) panels->Statistics();
}

void SettingsSprite::CloseWindows() {
    engine::PlayerSettings::Of(world()).Write();
    world().Destroy(&gameObject());
}

}  // namespace vantrel
