#pragma once
#include <filesystem>

namespace engine::desktop {

// The font for UI text: one that covers Chinese as well as Latin (the countdown's unit words),
// from the Debian fonts packages; $VANTREL_FONT overrides. Empty when none is installed.
std::filesystem::path FindUiFont();

}  // namespace engine::desktop
