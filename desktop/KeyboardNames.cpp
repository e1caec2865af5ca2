#include "desktop/KeyboardNames.h"

#include <SDL.h>

namespace engine::desktop {

std::string KeyNameOf(int keycode) {
    return SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
}

std::vector<std::string> AllKeyNames() {
    std::vector<std::string> names;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        // Both forms: printable keys go by the character they type, the rest by their name.
        const SDL_Scancode scancode = static_cast<SDL_Scancode>(code);
        for (const std::string& name : {KeyNameOf(SDL_GetKeyFromScancode(scancode)),
                                        std::string(SDL_GetScancodeName(scancode))})
            if (!name.empty()) names.push_back(name);
    }
    return names;
}

}  // namespace engine::desktop
