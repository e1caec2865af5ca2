#pragma once
// Particle systems simulated in world space by the ParticleWorld system, once per frame on
// scaled time. Particles may collide with the physics world (a ray along each particle's
// step against a layer mask); the components on the system's object then get
// OnParticleCollision(other) once per touched object and fetch that object's events with
// GetCollisionEvents. A copied system copies its settings and starts with no particles.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class Collider;

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 1.0f;
    float rotation = 0.0f;  // radians about the view axis
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

struct ParticleCollisionEvent {
    glm::vec3 intersection{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 velocity{0.0f};  // the particle's velocity when it hit
    Collider* colliderComponent = nullptr;
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 1;
};

// What a copy of ParticleSystem carries.
struct ParticleSystemSettings {
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        float startRotation = 0.0f;  // radians
        glm::vec4 startColor{1.0f};
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
    };
    struct EmissionModule {
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    // A cone around the object's forward (+Z) axis, from a disc of `radius`.
    struct ShapeModule {
        float angle = 25.0f;  // degrees from the axis
        float radius = 0.0f;
    };
    struct CollisionModule {
        bool enabled = false;
        uint32_t collidesWith = kAllLayers;
        bool killOnCollision = false;
        float bounce = 1.0f;  // share of the normal speed kept
        float dampen = 0.0f;  // share of the speed lost
    };
    // lengthScale 0 draws round billboards; above 0 each particle is a streak from its
    // position back along its velocity times lengthScale seconds, fading towards the tail.
    struct RendererModule {
        float lengthScale = 0.0f;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    CollisionModule collision;
    RendererModule renderer;
};

// ParticleSystem's own run-time bookkeeping; a copy starts from these values.
struct ParticleSystemOwnState {
    struct Hit {
        Handle object;
        ParticleCollisionEvent event;
    };
    std::vector<Particle> particles_;
    std::vector<Hit> hits_;
    // Kept between steps so a warm system delivers its hits without allocating.
    std::vector<Handle> touched_;
    std::vector<Handle> receivers_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool registered_ = false;
};

class ParticleSystem : public Component,
                       public ParticleSystemSettings,
                       private engine::FreshOnCopy<ParticleSystemOwnState> {
  public:
    ParticleSystem() = default;
    ~ParticleSystem() override;

    void Play();
    // Stops emitting; live particles run out their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return cycleTime_; }

    const std::vector<Particle>& particles() const { return particles_; }
    size_t particleCount() const { return particles_.size(); }

    // This step's collision events with `other` (valid inside OnParticleCollision).
    int GetCollisionEvents(GameObject& other, std::vector<ParticleCollisionEvent>& out) const;

    void OnEnable() override;
    void OnDisable() override;

    // Advances by dt seconds (the ParticleWorld calls this).
    void Simulate(float dt);

  private:
    void EmitOne();
    // Room in the lists for at least atLeast particles and the most the system may hold.
    void Reserve(size_t atLeast);
    void Unregister();
    friend class ParticleWorld;  // reads registered_
};

// Steps every active particle system once per frame after Update, on scaled time.
class ParticleWorld : public WorldSystem {
  public:
    void AfterUpdate() override;
    void Add(ParticleSystem* ps);
    void Remove(ParticleSystem* ps);
    size_t SystemCount() const { return systems_.size(); }

  private:
    std::vector<ParticleSystem*> systems_;
    std::vector<Handle> walk_;  // reused every step
};

}  // namespace engine
