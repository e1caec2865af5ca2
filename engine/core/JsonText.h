#pragma once
// Outside JSON text (settings, scripts, answers) read without exceptions. Besides syntax
// errors, a number too large for a double ("1e400") is refused here rather than thrown later.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {

// False with a short reason ("number overflow parsing '1e400'" and where) on any fault.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& why);

}  // namespace engine
