#pragma once
// Names of keys as scripts and recordings write them: the desktop front end sends the
// platform's key names, so a recorded run replays and a misspelt key is refused up front.
#include <string_view>

namespace engine {

// A named key ("Escape", "Left Shift", "F5", "Keypad 5") or the one character a printable key
// types ("A", "7", "/").
bool IsKeyName(std::string_view name);

}  // namespace engine
