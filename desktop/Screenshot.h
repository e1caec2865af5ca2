#pragma once
// F12: the window as a PNG in the pictures folder, named by the local date and time.
#include <ctime>
#include <filesystem>
#include <string>

namespace engine::desktop {

// "vantrel-2026-12-24-03-41-07.png" in dir; "-2", "-3" ... when that name is taken.
std::filesystem::path ScreenshotPath(const std::filesystem::path& dir, std::time_t when);

}  // namespace engine::desktop
