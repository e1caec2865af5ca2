/*
 * Stores an image's sprite and fill amount and sizes its rectangle to the sprite.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Image::SetSprite(const SpriteAtlas& atlas, const std::string& spriteName) {
    sprite_ = atlas.GetSprite(spriteName);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    // This is the final size only while the anchors coincide; stretched anchors add their span of
    // the parent.
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>())
        rt->sizeDelta = sprite_->size;
}

void Image::SetFillAmount(float amount) {
    // NaN (a 0/0 health ratio) would otherwise reach the renderer.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine::ui
