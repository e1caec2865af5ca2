/*
 * Turns the saved guide step into one line of text and a hand that acts out the gesture. Once a
 * frame LateUpdate reads the step from Prefs and asks Target for the two screen points and the
 * kind of gesture. Target leaves its answer in from_, to_, taps_ and taking_, so it has to run
 * before the drawing part reads them. A step above 2, or one whose objects are not ready, hides
 * everything, and the next successful frame starts the animation afresh.
 */
#include "game/ui/GuideOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/CombineController.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/Prefs.h"
#include "game/ui/CompoundWeaponsSprite.h"
#include "game/ui/GameSprite.h"
#include "game/ui/SpritesManager.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Eases in and out, with no speed at either end: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives
// 0.5. The clamp lets a caller pass times before the start or past the end, which hold the hand
// still at that end.
float Smooth(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    return k * k * (3.0f - 2.0f * k);
}

}  // namespace

const char* GuideOverlay::StepText(int step) {
    switch (step) {
        case 0:
            return "Tap the button to begin";
        case 1:
            return "Drag a gun onto the same gun";
        case 2:
            return "Drag the new gun to your soldier";
        default:
            return "";
    }
}

const char* GuideOverlay::kTakeText = "Tap GET to take your new gun";

// Clearing text_ matters beyond the tests: it makes the text comparison in LateUpdate fail next
// time, so the strip is switched on and placed again.
void GuideOverlay::Hide() {
    if (engine::GameObject* h = hand.Get(); h && h->activeSelf()) h->SetActive(false);
    if (engine::GameObject* s = strip.Get(); s && s->activeSelf()) s->SetActive(false);
    text_.clear();
}

// Where the hand goes for `step`; false when the step's objects are not there yet (the
// board is still being restored, the soldier has not landed).
bool GuideOverlay::Target(int step) {
    // May be null here; screenOf uses it unchecked and is called only below the test that returns
    // without a camera.
    engine::Camera* cam = engine::Camera::Main(world());
    CombineController* board = CombineController::instance.Get();
    auto screenOf = [&](const engine::GameObject& obj) {
        const glm::vec3 s = cam->WorldToScreenPoint(obj.transform().position());
        return glm::vec2(s.x, s.y);
    };
    // Cleared before the start hint is handled, since that branch returns early and a leftover
    // true would show the wrong text.
    taking_ = false;
    if (step == 0) {
        GameSprite* hud = GameSprite::instance.Get();
        engine::GameObject* button = hud ? hud->gameObject().Find("guide1") : nullptr;
        if (!button || !button->activeInHierarchy()) return false;
        // The button already lives in screen space, so its position needs no camera, and step 0
        // works before the board exists.
        from_ = to_ = glm::vec2(button->transform().position());
        taps_ = true;
        return true;
    }
    if (!cam || !board || board->weaponsPlatforms.size() < 3 || board->playerPlatforms.empty())
        return false;
    // The first merge opens the new-weapon panel over the board: take the gun first.
    if (SpritesManager* panels = SpritesManager::instance.Get())
        if (auto* got = panels->gameObject().GetComponentInChildren<CompoundWeaponsSprite>())
            if (engine::ui::Button* get = got->getButton.Get()) {
                from_ = to_ = glm::vec2(get->transform().position());
                taps_ = true;
                taking_ = true;
                return true;
            }
    taking_ = false;
    // The list counts from 0, so entries 1 and 2 are slots 2 and 3; the size test above keeps both
    // in range.
    WeaponsPlatform* slot2 = board->weaponsPlatforms[1].Get();
    WeaponsPlatform* slot3 = board->weaponsPlatforms[2].Get();
    PlayerPlatform* first = board->playerPlatforms[0].Get();
    taps_ = false;
    if (step == 1) {
        if (!slot2 || !slot3 || !slot2->HoldsWeapon() || !slot3->HoldsWeapon()) return false;
        from_ = screenOf(slot2->gameObject());
        to_ = screenOf(slot3->gameObject());
        return true;
    }
    if (!slot3 || !first || !slot3->HoldsWeapon() || !first->isEquip) return false;
    from_ = screenOf(slot3->gameObject());
    to_ = screenOf(first->gameObject());
    return true;
}

void GuideOverlay::LateUpdate() {
    const int step = Prefs::Guide();
    if (step > 2 || !Target(step)) {
        Hide();
        // The -1 matches no step, so a hint that was interrupted comes back with its clock at
        // zero.
        shownStep_ = step > 2 ? step : -1;
        return;
    }
    const std::string wanted = taking_ ? kTakeText : StepText(step);
    // The text is compared as well as the step because the panel can open or close within one
    // step, which changes both the line and where the strip belongs.
    if (step != shownStep_ || wanted != text_) {
        shownStep_ = step;
        clock_ = 0.0f;
        text_ = wanted;
        if (engine::ui::Text* t = line.Get()) t->SetText(text_);
        if (engine::GameObject* s = strip.Get()) {
            s->SetActive(true);
            // Under the panel's button while a panel is open, above the board otherwise.
            if (auto* rect = s->GetComponent<engine::ui::RectTransform>())
                rect->anchoredPosition = {0.0f, taking_ ? -420.0f : 180.0f};
        }
    }
    engine::GameObject* h = hand.Get();
    if (!h) return;
    h->SetActive(true);
    // The remainder carries over, so the loop does not jump: with a 2.2 second cycle, 2.21 becomes
    // 0.01. cycleSec must stay above zero, as it divides here and below.
    clock_ = std::fmod(clock_ + world().time().unscaledDeltaTime, cycleSec);
    // A cycle: press at the start, carry to the target, let go, fade; a tap presses twice.
    const float k = clock_ / cycleSec;
    glm::vec2 at = from_;
    float press = 0.0f;
    float alpha = 1.0f;
    if (taps_) {
        // Two full sine waves a cycle, with the negative halves cut off: presses peak at k = 0.125
        // and 0.625, and the finger is up in between.
        press = std::max(0.0f, std::sin(k * 2.0f * 6.2831853f));
    } else {
        // Travel runs from k = 0.18 to 0.68, inside the press from 0.1 to 0.72, so the finger is
        // down before it moves and lifts after it arrives. The fade fills the last 0.15, hiding
        // the jump back to the start.
        at = from_ + (to_ - from_) * Smooth((k - 0.18f) / 0.5f);
        press = k > 0.1f && k < 0.72f ? 1.0f : 0.0f;
        alpha = k > 0.85f ? std::max(0.0f, 1.0f - (k - 0.85f) / 0.15f) : 1.0f;
    }
    // Offsets are given for a screen 1280 pixels high: at 1920 the scale is 1.5 and (-5, 37)
    // becomes (-7.5, 55.5). The offset also follows size, or the fingertip would slide as the hand
    // shrinks to 0.85.
    const float scale = static_cast<float>(world().screenSize().y) / 1280.0f;
    const float size = 1.0f - 0.15f * press;
    h->transform().SetLocalScale(glm::vec3(size));
    // The fingertip, not the picture's centre, sits on the point.
    const glm::vec2 centre = at - fingertipPx * scale * size;
    h->transform().SetPosition({centre.x, centre.y, 0.0f});
    if (auto* image = h->GetComponent<engine::ui::Image>()) image->SetAlpha(alpha);
}

}  // namespace vantrel
