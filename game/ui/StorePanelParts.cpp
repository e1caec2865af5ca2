/*
 * Small helpers for panel code; ButtonOn() and SetShown() accept null, so the object behind an
 * unset reference can be passed straight in.
 */
#include "game/ui/StorePanelParts.h"

#include "engine/core/GameObject.h"
#include "game/ui/PanelParts.h"

namespace vantrel::storepanels {

void PopIn(engine::GameObject* body) {
    PopInFrom(body, 0.0f, 0.3f);
}

engine::Ref<engine::ui::Button> ButtonOn(engine::GameObject* obj) {
    return engine::Ref<engine::ui::Button>(obj ? obj->GetComponent<engine::ui::Button>() : nullptr);
}

void SetShown(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

}  // namespace vantrel::storepanels
