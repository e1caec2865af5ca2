/*
 * Loads the atlas on waking; Show then fills whichever widgets are there and starts the timer that
 * destroys the tip's whole object.
 */
#include "game/ui/TipsSprite1.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace vantrel {

void TipsSprite1::Awake() {
    SpritesAtlas = world().resources().Load<engine::ui::SpriteAtlas>("Sprites");
}

void TipsSprite1::Show(const std::string& titleText, const std::string& spriteName,
                       const std::string& content) {
    if (auto* label = title.Get()) label->SetText(titleText);
    // Relies on Awake having run: without the atlas the icon is left as it was, while both texts
    // still change.
    if (auto* image = icon.Get(); image && SpritesAtlas)
        image->SetSprite(*SpritesAtlas, spriteName);
    if (auto* label = num.Get()) label->SetText(content);
    Invoke("Close", 3.0f, [this] { Destroy(&gameObject()); });
}

}  // namespace vantrel
