#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::desktop {

// RGBA pixels, top row first. False with the reason in `error`.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace engine::desktop
