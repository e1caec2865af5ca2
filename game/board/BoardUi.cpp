#include "game/board/BoardUi.h"

#include "game/core/WorldLink.h"

namespace vantrel {

BoardHud* HudOf(const engine::World& world) {
    BoardUi* ui = WorldLink<BoardUi>::Of(world);
    return ui ? ui->Hud() : nullptr;
}

BoardPanels* PanelsOf(const engine::World& world) {
    BoardUi* ui = WorldLink<BoardUi>::Of(world);
    return ui ? ui->Panels() : nullptr;
}

BoardCounters* CountersOf(const engine::World& world) {
    BoardUi* ui = WorldLink<BoardUi>::Of(world);
    return ui ? ui->Counters() : nullptr;
}

BoardFloats* FloatsOf(const engine::World& world) {
    BoardUi* ui = WorldLink<BoardUi>::Of(world);
    return ui ? ui->Floats() : nullptr;
}

}  // namespace vantrel
