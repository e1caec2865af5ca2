#pragma once
// The game's generated art behind its sprite picture ids ("shape:coin", "weapon12"): one
// drawing per id, a distinct gun for each weapon level. Shapes keep their proportions: they sit
// centred in the shorter side, except "shape:roundrect", which fills the whole picture.
#include "engine/ui/PictureBook.h"

#include <memory>

namespace vantrel::content {

// Every drawing; RegisterAtlases puts it in the resources as "Pictures".
std::shared_ptr<engine::ui::PictureBook> MakeGamePictures();

}  // namespace vantrel::content
