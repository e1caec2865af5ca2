/*
 * Tracks each world's enabled canvases and works out canvas scale. Enabling appends a canvas with
 * a growing serial, disabling removes the entry by that serial, and Active filters the list to
 * top-level canvases and sorts them for drawing. The scaler's calculation is separate and reads
 * only its own settings and the screen size.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// A world's enabled canvases, in the order they were enabled.
struct CanvasRegistry {
    struct Registered {
        Ref<Canvas> canvas;
        uint64_t serial;
    };
    std::vector<Registered> list;
    uint64_t nextSerial = 1;
};

}  // namespace

void Canvas::OnEnable() {
    CanvasRegistry& registry = world().Get<CanvasRegistry>();
    enableSerial_ = registry.nextSerial++;
    registry.list.push_back({Ref<Canvas>(this), enableSerial_});
}

void Canvas::OnDisable() {
    CanvasRegistry& registry = world().Get<CanvasRegistry>();
    std::erase_if(registry.list,
                  [&](const CanvasRegistry::Registered& r) { return r.serial == enableSerial_; });
}

void Canvas::Active(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    CanvasRegistry* registry = world.Find<CanvasRegistry>();
    if (!registry) return;
    auto& list = registry->list;
    // Entries whose canvas is gone are dropped first, so the loop below can use each pointer.
    std::erase_if(list, [](const CanvasRegistry::Registered& r) { return !r.canvas.Get(); });
    for (const CanvasRegistry::Registered& r : list) {
        Canvas* c = r.canvas.Get();
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (GameObject* p = c->gameObject().transform().parent(); p && !nested;
             p = p->transform().parent()) {
            // An outer canvas that is disabled doesn't count, and the search goes on above it.
            if (Canvas* outer = p->GetComponent<Canvas>()) nested = outer->enabled();
        }
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    // A zero or negative size has no usable ratio or logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    // A 1440x5120 screen with a 720x1280 reference gives logs 1 and 2; at match 0.5 the scale is
    // 2^1.5, about 2.83.
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine::ui
