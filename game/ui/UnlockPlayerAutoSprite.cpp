/*
 * Pops the notice in and closes it by timer or by a direct CloseWindows call, whichever comes
 * first.
 */
#include "game/ui/UnlockPlayerAutoSprite.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/ui/StorePanelParts.h"

namespace vantrel {

namespace tw = engine::tween;

void UnlockPlayerAutoSprite::Start() {
    storepanels::PopIn(bg.Get());
    Invoke("CloseWindows", kShowSec, [this] { CloseWindows(); });
}

void UnlockPlayerAutoSprite::CloseWindows() {
    CancelInvoke("CloseWindows");
    // A second call during the shrink would otherwise start another tween.
    if (closing_) return;
    closing_ = true;
    if (engine::GameObject* body = bg.Get())
        tw::Scale(body->transform(), 0.0f, kPopSec).SetEase(tw::Ease::InBack);
    // Waits as long as the tween lasts, so the shrink is seen.
    Invoke("Gone", kPopSec, [this] { Destroy(&gameObject()); });
}

}  // namespace vantrel
