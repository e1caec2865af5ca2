/*
 * Shows during a drag what letting go would do. LateUpdate takes the selected slot from the
 * controller, finds what lies under the pointer and lets PreviewDrop judge it, then places the
 * marker or swells the sell area. Without a held drag both go back to rest.
 */
#include "game/board/DropHighlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/board/BoardLinks.h"
#include "game/board/BoardUi.h"
#include "game/board/CombineController.h"
#include "game/board/WeaponsPlatform.h"
#include "game/data/Prefs.h"

#include <cmath>

namespace vantrel {

namespace {
constexpr glm::vec4 kMergeGlow{1.0f, 0.85f, 0.2f, 0.75f};
constexpr glm::vec4 kMoveGlow{0.55f, 0.85f, 1.0f, 0.6f};
}  // namespace

void DropHighlight::LightBin(bool on) {
    // Scale and colour are written only when the state flips, not in each frame of a hover.
    if (on == binLit_) return;
    binLit_ = on;
    BoardHud* hud = HudOf(world());
    engine::GameObject* bin = hud ? hud->SellArea() : nullptr;
    if (!bin) return;
    bin->transform().SetLocalScale(glm::vec3(on ? 1.18f : 1.0f));
    if (auto* image = bin->GetComponent<engine::ui::Image>())
        image->SetColor(on ? glm::vec4(1.0f, 0.55f, 0.45f, 1.0f) : glm::vec4(1.0f));
}

void DropHighlight::LateUpdate() {
    CombineController* ctl = CombineController::instance.Get();
    WeaponsPlatform* sel = ctl ? ctl->selectTransform.Get() : nullptr;
    engine::GameObject* glow = marker.Get();
    DropTake take = DropTake::None;
    WeaponsPlatform* goal = nullptr;
    bool overBin = false;
    if (sel && world().input().PointerHeld()) {
        // The sell area lies over the board on screen; the pointer on it means a sale.
        if (board::PointerUIName(world()).find("delect") != std::string::npos) {
            // Up to guide step 2 the sell area stays unlit, and no slot lights either, since this
            // branch skips the ray.
            overBin = Prefs::Guide() > 2;
        } else if (auto hit = board::PointerRay(world(), board::kCombineMask)) {
            // The ray may hit a child of the slot, so the search climbs the parents until it finds
            // a WeaponsPlatform or runs out.
            for (engine::GameObject* o = hit->object; o && !goal; o = o->transform().parent())
                goal = o->GetComponent<WeaponsPlatform>();
            if (goal) take = PreviewDrop(*sel, *goal, Prefs::Guide());
        }
    }
    LightBin(overBin);
    shown_ = take;
    if (!glow) return;
    // Past this return goal is not null, because only PreviewDrop on a found slot gives anything
    // but None.
    if (take == DropTake::None) {
        if (glow->activeSelf()) glow->SetActive(false);
        return;
    }
    // Unscaled time keeps the glow pulsing when game time is slowed or stopped. The scale swings
    // between 0.94 and 1.06, about once in 0.7 seconds.
    pulse_ += world().time().unscaledDeltaTime;
    glow->SetActive(true);
    glow->transform().SetPosition(goal->transform().position() + glm::vec3(0.0f, 0.04f, 0.0f));
    const float s = 1.0f + 0.06f * std::sin(pulse_ * 9.0f);
    glow->transform().SetLocalScale({s, 1.0f, s});
    if (auto* mesh = glow->GetComponent<engine::MeshRenderer>())
        mesh->SetColor(take == DropTake::Merge ? kMergeGlow : kMoveGlow);
}

}  // namespace vantrel
