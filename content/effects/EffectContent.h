#pragma once
// Visual-effect templates under "Effect/", copied by name through EffectManager.
namespace engine {
class World;
}

namespace vantrel::content {

void RegisterEffectTemplates(engine::World& world);

}  // namespace vantrel::content
