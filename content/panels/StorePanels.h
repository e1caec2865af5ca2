#pragma once
// Templates of the store and boost panels: "UI/StoreSprite", "UI/Fire", "UI/UnlockPlay" and
// "UI/UnlockPlayAuto".
namespace engine {
class World;
}

namespace vantrel::content {

void RegisterStorePanels(engine::World& world);

}  // namespace vantrel::content
