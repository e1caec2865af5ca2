#include "desktop/UiDrawStream.h"

namespace engine::desktop {

void UiDrawStream::Clear() {
    vertices_.clear();
    draws_.clear();
    open_ = false;
}

void UiDrawStream::Begin(unsigned texture, const Scissor& scissor) {
    item_ = {texture, scissor, 0, 0};
    open_ = false;
}

void UiDrawStream::Add(glm::vec2 position, glm::vec2 uv, glm::vec4 color) {
    // The draw is chosen at the item's first vertex, so an item that draws nothing leaves no
    // empty draw between two that could have been one.
    if (!open_) {
        open_ = true;
        if (draws_.empty() || draws_.back().texture != item_.texture ||
            draws_.back().scissor != item_.scissor) {
            item_.first = static_cast<int>(vertices_.size());
            draws_.push_back(item_);
        }
    }
    vertices_.push_back({position, uv, color});
    ++draws_.back().count;
}

}  // namespace engine::desktop
