#pragma once
// The names the window gives keys in input events, recordings and scripts.
#include <string>
#include <vector>

namespace engine::desktop {

// The name of an SDL key code as the input events carry it.
std::string KeyNameOf(int keycode);
// Every name a key of the platform's default layout can have.
std::vector<std::string> AllKeyNames();

}  // namespace engine::desktop
