#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::ui {

namespace {

struct Registered {
    Ref<Canvas> canvas;
    uint64_t serial;
};

// Keyed by world; entries of a world that is gone resolve to null (handles never resolve
// into another world) and are dropped on the next lookup.
std::map<const World*, std::vector<Registered>>& Registry() {
    static std::map<const World*, std::vector<Registered>> registry;
    return registry;
}

uint64_t nextSerial = 1;
uint64_t registryChanges = 0;

}  // namespace

uint64_t Canvas::RegistryChangeCount() {
    return registryChanges;
}

void Canvas::OnEnable() {
    ++registryChanges;
    enableSerial_ = nextSerial++;
    Registry()[&world()].push_back({Ref<Canvas>(this), enableSerial_});
}

void Canvas::OnDisable() {
    ++registryChanges;
    auto& list = Registry()[&world()];
    std::erase_if(list, [&](const Registered& r) { return r.serial == enableSerial_; });
}

void Canvas::Active(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    auto it = Registry().find(&world);
    if (it == Registry().end()) return;
    auto& list = it->second;
    std::erase_if(list, [](const Registered& r) { return !r.canvas.Get(); });
    for (const Registered& r : list) {
        Canvas* c = r.canvas.Get();
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;
        for (GameObject* p = c->gameObject().transform().parent(); p && !nested;
             p = p->transform().parent()) {
            if (Canvas* outer = p->GetComponent<Canvas>()) nested = outer->enabled();
        }
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logW = std::log2(screenSize.x / referenceResolution.x);
    const float logH = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine::ui
