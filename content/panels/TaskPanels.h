#pragma once
// Template of the timed-task panel: "UI/PushSprite".
namespace engine {
class World;
}

namespace vantrel::content {

void RegisterTaskPanels(engine::World& world);

}  // namespace vantrel::content
