#pragma once
// A sprite (or a plain colour when it has none) drawn over the widget's rectangle,
// optionally filled only in part (bars, radial timers).
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

#include <memory>

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where the fill starts. Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: any.
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };

    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // Looks the sprite up by name; a missing one is logged by the atlas and leaves the image
    // empty rather than showing the previous picture.
    void SetSprite(const SpriteAtlas& atlas, const std::string& spriteName);
    // Resizes the widget's RectTransform to the sprite's native size.
    void SetNativeSize();

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

  private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
