#pragma once
// Templates of the settings panel ("UI/Settings") and the statistics panel ("UI/Statistics").
namespace engine {
class World;
}

namespace vantrel::content {

void RegisterComfortPanels(engine::World& world);

}  // namespace vantrel::content
