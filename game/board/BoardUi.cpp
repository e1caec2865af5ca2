/*
 * Fetches the UI linked to a world and asks it for one part; null stands both for no UI installed
 * and for an absent part, so callers need a single check.
 */
#include "game/board/BoardUi.h"

#include "game/core/WorldLink.h"

namespace vantrel {

namespace {

template <class Part>
Part* PartOf(const engine::World& world, Part* (BoardUi::*part)()) {
    BoardUi* ui = WorldLink<BoardUi>::Of(world);
    return ui ? (ui->*part)() : nullptr;
}

}  // namespace

BoardHud* HudOf(const engine::World& world) {
    return PartOf(world, &BoardUi::Hud);
}
BoardPanels* PanelsOf(const engine::World& world) {
    return PartOf(world, &BoardUi::Panels);
}
BoardCounters* CountersOf(const engine::World& world) {
    return PartOf(world, &BoardUi::Counters);
}
BoardFloats* FloatsOf(const engine::World& world) {
    return PartOf(world, &BoardUi::Floats);
}

}  // namespace vantrel
