#pragma once
// Small pieces the store and boost panels share.
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace vantrel::storepanels {

// Scale 0, then to 1 in 0.3 s with an overshoot.
void PopIn(engine::GameObject* body);

// A click calls `fn` on the panel while it lives.
template <class Panel>
void Wire(const engine::Ref<engine::ui::Button>& button, Panel* panel, void (Panel::*fn)()) {
    engine::ui::Button* b = button.Get();
    if (!b) return;
    const engine::Ref<Panel> self(panel);
    b->onClick.AddListener([self, fn] {
        if (Panel* p = self.Get()) (p->*fn)();
    });
}

// The button on `obj`, or empty.
engine::Ref<engine::ui::Button> ButtonOn(engine::GameObject* obj);

void SetShown(engine::GameObject* obj, bool shown);

}  // namespace vantrel::storepanels
