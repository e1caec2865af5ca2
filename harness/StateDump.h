#pragma once
// The state dump of a headless run: one JSON object with the board, the firing line, the
// HUD, the monsters and the open panels. Keys are a tester's interface: add, never rename.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace vantrel {

nlohmann::ordered_json DumpState(engine::World& world);

}  // namespace vantrel
