#pragma once
// Pooled objects that react to being handed out and taken back. Only the first component of
// an object that implements it is told.
#include "engine/core/Component.h"

namespace vantrel {

class IReusable {
  public:
    virtual ~IReusable() = default;
    // After the object was activated; before the caller places and configures it.
    virtual void Spawn() = 0;
    // Before the object is deactivated.
    virtual void UnSpawn() = 0;
};

class ReusableObject : public engine::Component, public IReusable {
  public:
    void Spawn() override = 0;
    void UnSpawn() override = 0;

  protected:
    ReusableObject() = default;
    ReusableObject(const ReusableObject& other) = default;
};

// Gives a template a ready-made return to the pool 3 s after each spawn.
class BulletReusable : public ReusableObject {
  public:
    void Spawn() override;
    void UnSpawn() override;
    void DelayDestroy();
};

}  // namespace vantrel
