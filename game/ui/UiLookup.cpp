#include "game/ui/UiLookup.h"

#include "engine/ui/Text.h"

namespace vantrel::ui {

void SetChildText(const engine::GameObject* root, std::string_view path, std::string text) {
    if (auto* label = ChildComponent<engine::ui::Text>(root, path)) label->SetText(std::move(text));
}

}  // namespace vantrel::ui
