/*
 * Turns the laid-out UI into a flat list for a renderer. The layout's nodes already run back to
 * front, so items are appended in that order. Each item joins what the node worked out (alpha,
 * clip, corners, scale) with what the graphic itself holds, and graphics with no alpha or no fill
 * are dropped.
 */
#include "engine/ui/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

void CollectDrawList(World& world, std::vector<UiDrawItem>& out) {
    out.clear();
    // Laying out puts the tints on, so a control below the graphic it tints is no matter.
    const std::vector<UiNode>& nodes = LayoutCache::Of(world).Nodes();

    for (const UiNode& n : nodes) {
        // The node keeps just its first enabled graphic, which is enough to skip bare objects; the
        // loop below still looks at each component.
        if (!n.graphic) continue;
        for (const auto& c : n.object->components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            UiDrawItem item;
            item.object = n.object;
            item.canvasIndex = n.canvasIndex;
            item.sortOrder = n.canvas->sortOrder;
            item.corners = n.corners;
            if (n.rectTransform) {
                item.screenRect = n.rectTransform->screenRect();
            } else {
                // Without a RectTransform, the smallest upright rectangle round the four corners
                // serves instead.
                glm::vec2 lo = n.corners[0], hi = n.corners[0];
                for (const glm::vec2& p : n.corners) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                item.screenRect = {lo, hi - lo};
            }
            item.color = g->color() * g->tint();
            item.color.a *= n.alpha;
            // Colour alpha 0.8, tint 0.5 and group alpha 0.5 give 0.2, which is kept; a zero in
            // one of them drops the item.
            if (item.color.a <= 0.0f) continue;
            item.clipped = n.clipped;
            item.clipRect = n.clipRect;
            if (auto* img = dynamic_cast<const Image*>(g)) {
                item.kind = UiDrawItem::Kind::Image;
                item.sprite = img->sprite();
                item.imageType = img->type;
                item.fillMethod = img->fillMethod;
                item.fillOrigin = img->fillOrigin;
                item.fillClockwise = img->fillClockwise;
                // The stored fill amount counts only for Filled; a Simple image is passed on as
                // whole.
                item.fillAmount = img->type == Image::Type::Filled ? img->fillAmount() : 1.0f;
                if (item.imageType == Image::Type::Filled && item.fillAmount <= 0.0f) continue;
            } else if (auto* txt = dynamic_cast<const Text*>(g)) {
                item.kind = UiDrawItem::Kind::Text;
                item.text = txt->text();
                item.fontSize = txt->fontSize();
                item.pixelFontSize = static_cast<float>(txt->fontSize()) * n.scaleFactor;
                item.alignment = txt->alignment();
            } else {
                continue;
            }
            out.push_back(std::move(item));
        }
    }
}

}  // namespace engine::ui
