#pragma once
// The generated art behind sprite picture ids ("shape:coin", "weapon12"): small vector
// drawings rasterised on the CPU into grey-scale pictures with alpha, which the UI pass
// tints with the sprite's colour. An id we have no drawing for is drawn as the plain colour.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

bool KnowsPicture(const std::string& pictureId);

// RGBA, top row first, width x height; empty when the id is unknown or the size is not
// positive. Shapes keep their proportions: they sit centred in the shorter side, except
// "shape:roundrect", which fills the whole picture.
std::vector<uint8_t> DrawPicture(const std::string& pictureId, int width, int height);

}  // namespace engine::desktop
