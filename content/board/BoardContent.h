#pragma once
// The merge board as a player sees it on a portrait screen, the camera behind and above the
// board looking down the road (+Z): two rows of five merge slots ("1"-"5" in front, "6"-"10"
// behind) at the bottom of the screen, the seven firing positions ("11"-"17") in a line in
// front of them, and the road (the drag surface) running away up the screen. Everything sits
// under the controller object so it survives level loads with it. Also registers the box,
// soldier and speed-up templates under "board/" and the weapon models "wuqi/<TuXiang>".
namespace engine {
class World;
}

namespace vantrel::content {

// The board controller with its slots, hint objects and drag surface; nothing when a
// controller already exists (the level scenes are reloaded under the surviving board).
void BuildBoard(engine::World& world);
// The main camera (tag "MainCamera") looking down the road; nothing when one exists.
void BuildCamera(engine::World& world);
// Templates the board needs; safe to call more than once.
void RegisterBoardTemplates(engine::World& world);

}  // namespace vantrel::content
