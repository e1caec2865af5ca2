/*
 * Offers to open a red box at once in return for an advert. The opener passes its action through
 * InitData, and UnlockADS runs it when the advert is rewarded, then closes the panel. CloseWindows
 * leaves without running it.
 */
#include "game/ui/OpenRedBoxSprite.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/ServicesManager.h"
#include "game/ui/RewardPanelParts.h"

namespace vantrel {

void OpenRedBoxSprite::Awake() {
    const engine::Ref<OpenRedBoxSprite> self(this);
    auto wire = [&self](const engine::Ref<engine::ui::Button>& button,
                        void (OpenRedBoxSprite::*fn)()) {
        if (engine::ui::Button* b = button.Get())
            b->onClick.AddListener([self, fn] {
                if (OpenRedBoxSprite* panel = self.Get()) (panel->*fn)();
            });
    };
    wire(adsButton, &OpenRedBoxSprite::UnlockADS);
    wire(closeButton, &OpenRedBoxSprite::CloseWindows);
}

void OpenRedBoxSprite::Start() {
    PopIn(window.Get());
}

void OpenRedBoxSprite::InitData(int /*lv*/, std::function<void()> _onUp) {
    // The level is ignored. A later call replaces the action, and until one is set a rewarded
    // advert does nothing and the panel stays open.
    OnUp = std::move(_onUp);
}

void OpenRedBoxSprite::UnlockADS() {
    if (gameObject().destroyRequested()) return;
    ServicesManager* ads = ServicesManager::instance.Get();
    // With no advert service the tap has no effect and the panel stays up.
    if (!ads) return;
    const engine::Ref<OpenRedBoxSprite> self(this);
    ads->ShowAdmobRewarded("FreeUpGrade",
                           [self] {
                               OpenRedBoxSprite* panel = self.Get();
                               if (!panel || panel->gameObject().destroyRequested() || !panel->OnUp)
                                   return;
                               // Taken out first: the box opens once, however often the advert
                               // answers.
                               std::function<void()> onUp = std::move(panel->OnUp);
                               // A moved-from std::function is not guaranteed to be empty, so it
                               // is cleared explicitly for the check above to stop a second
                               // answer.
                               panel->OnUp = nullptr;
                               // Runs from the local copy, so the action stays alive for the whole
                               // call even though the panel no longer holds it.
                               onUp();
                               panel->Destroy(&panel->gameObject());
                           },
                           {});
}

void OpenRedBoxSprite::CloseWindows() {
    if (gameObject().destroyRequested()) return;
    Destroy(&gameObject());
}

}  // namespace vantrel
