#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {
class World;
}

// The building blocks every panel and HUD template is laid out with. Widgets are placed by
// their centre, relative to the parent's centre, on the UI layer.
namespace vantrel::content::kit {

// The full-screen dim under a panel.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};

// A widget filling its parent.
engine::GameObject* Stretched(engine::GameObject& parent, const std::string& name);
engine::GameObject* Widget(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                           glm::vec2 pos = {});

// Where a widget is held on its parent: a screen is drawn on the 720 x 1280 reference canvas,
// and each widget keeps its distance from the parent's horizontal centre and from the edge it
// belongs to, so the screen keeps together on any window shape (a wide one gets empty room at
// the sides, a tall one more road in the middle). offset is the centre's distance.
enum class Pin { Bottom, Middle, Top };
engine::GameObject* Pinned(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                           Pin pin, glm::vec2 offset);

// A screen canvas that follows the window's shape; with `top`, also a container "top" over it
// that keeps below the advert banner's strip, for what sits along the top edge.
engine::GameObject* AdaptedCanvas(engine::World& world, const std::string& name, int order,
                                  engine::GameObject** top = nullptr);

// An image on obj; without an atlas or a sprite name it stays a plain colour.
engine::ui::Image* Picture(engine::GameObject& obj, const engine::ui::SpriteAtlas* atlas,
                           const std::string& sprite, bool hit = false);
inline engine::ui::Image* Picture(engine::GameObject& obj, const engine::ui::SpriteAtlas& atlas,
                                  const std::string& sprite, bool hit = false) {
    return Picture(obj, &atlas, sprite, hit);
}

// A text that lets taps through.
engine::ui::Text* Label(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                        glm::vec2 pos, std::string text, int fontSize = 28);

// A pressable picture with its caption (none when empty) in a child "Text".
engine::ui::Button* Press(engine::GameObject& parent, const std::string& name,
                          const engine::ui::SpriteAtlas* atlas, const std::string& sprite,
                          glm::vec2 size, glm::vec2 pos, const std::string& caption,
                          int captionSize = 26);
inline engine::ui::Button* Press(engine::GameObject& parent, const std::string& name,
                                 const engine::ui::SpriteAtlas& atlas, const std::string& sprite,
                                 glm::vec2 size, glm::vec2 pos, const std::string& caption,
                                 int captionSize = 26) {
    return Press(parent, name, &atlas, sprite, size, pos, caption, captionSize);
}

// The video mark of a button that starts an advert, on its top-left corner.
void VideoMark(engine::ui::Button& button, const engine::ui::SpriteAtlas* atlas);
inline void VideoMark(const engine::Ref<engine::ui::Button>& button,
                      const engine::ui::SpriteAtlas* atlas) {
    if (engine::ui::Button* b = button.Get()) VideoMark(*b, atlas);
}
// A currency icon ("m_zuanshi", "m_jinbi") beside an amount, at pos in parent.
engine::GameObject* CurrencyIcon(engine::GameObject& parent, const engine::ui::SpriteAtlas* atlas,
                                 const std::string& sprite, glm::vec2 pos, float size = 44.0f);

// The panel root covers the screen with a dim that takes every tap, so nothing under the
// panel can be pressed through it.
void DimRoot(engine::GameObject& root);

// The panel body in the middle of root, with its title along the top edge.
engine::GameObject* Window(engine::GameObject& root, const std::string& name,
                           const engine::ui::SpriteAtlas* atlas, glm::vec2 size,
                           const std::string& title, float titleInset, int titleSize);

// The "X" in the window's top-right corner, inset from both edges.
engine::ui::Button* CloseButton(engine::GameObject& window, const engine::ui::SpriteAtlas* atlas,
                                glm::vec2 windowSize, float inset = 45.0f, int captionSize = 26);

// The named atlas, registering the game's atlases first if this world has none yet.
std::shared_ptr<engine::ui::SpriteAtlas> LoadAtlas(engine::World& world, const std::string& name);

}  // namespace vantrel::content::kit
