#pragma once
// Keep-alive components for scene objects that must outlive scene loads.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"

namespace vantrel {

// Keeps its object across scene loads.
class DonotDestroy : public engine::Component {
  public:
    void Awake() override;
};

// Keeps the first object that carries it; a copy that comes with a later load of the same
// scene removes itself.
class DonotDestroyOnLoad : public engine::Component {
  public:
    void Awake() override;

    static DonotDestroyOnLoad* Instance() { return instance.Get(); }

  private:
    inline static engine::WorldInstance<DonotDestroyOnLoad> instance;
};

}  // namespace vantrel
