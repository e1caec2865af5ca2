#pragma once
// The merge board as a player sees it on a portrait screen, the camera behind and above the
// board looking down the road (+Z): the merge slots at the bottom of the screen, the firing
// positions in a line in front of them, where the board layout places them, and the road (the
// drag surface) running away up the screen. Everything sits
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
