#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

// A size of 0 or less would make the renderer divide by zero when it fits lines.
void Text::SetFontSize(int size) {
    fontSize_ = std::max(1, size);
}

}  // namespace engine::ui
