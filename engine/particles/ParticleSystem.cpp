/*
 * Emits, moves and collides particles in world space, then tells the components on the system's
 * object what was hit. OnEnable registers the system with ParticleWorld, whose AfterUpdate calls
 * Simulate; OnDisable or the destructor takes it off again. Simulate emits first, then ages and
 * moves the particles while filling hits_, and only then calls the handlers, which read the hits
 * back through GetCollisionEvents. hits_ stands until the next Simulate.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kRoomAtOnce = 256;

bool Alive(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->destroyRequested();
}
}  // namespace

ParticleSystem::~ParticleSystem() {
    Unregister();
}

void ParticleSystem::Reserve(size_t atLeast) {
    // With maxParticles 1000 the first call makes room for 256, and EmitOne later asks for 512 and
    // then 1024 as the list fills. The other two lists get the same room because a particle adds
    // at most one hit per step.
    const size_t room = std::max(
        atLeast, std::min(static_cast<size_t>(std::max(main.maxParticles, 0)), kRoomAtOnce));
    particles_.reserve(room);
    hits_.reserve(room);
    touched_.reserve(room);
}

void ParticleSystem::OnEnable() {
    // Room for the most the system may hold (up to kRoomAtOnce) when it wakes, and for its
    // hits' receivers, so neither its first burst nor a new busiest moment grows the lists
    // mid-game.
    Reserve(0);
    receivers_.reserve(std::max<size_t>(16, gameObject().components().size()));
    if (auto* pw = world().GetSystem<ParticleWorld>()) {
        pw->Add(this);
        registered_ = true;
    } else {
        static bool told = false;
        if (!told) {
            told = true;
            log::Dev().warn("ParticleSystem on '{}' does not run: the world has no ParticleWorld",
                            gameObject().name());
        }
    }
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    Unregister();
}

void ParticleSystem::Unregister() {
    // OnDisable and the destructor both come here, so a second call must do nothing.
    if (!registered_) return;
    registered_ = false;
    if (World* w = World::Current())
        if (auto* pw = w->GetSystem<ParticleWorld>()) pw->Remove(this);
}

void ParticleSystem::Play() {
    // A system that has stopped emitting but still has live particles passes this check: it starts
    // a new cycle and keeps those particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    rateCarry_ = 0.0f;
}

// Without clear, the remaining particles still age and move, because Simulate checks playing_ only
// for emission.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles beyond the limit are dropped, not held back for a later step.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    if (particles_.size() == particles_.capacity()) Reserve(particles_.size() * 2);
    Random& rnd = world().random();
    const Transform& t = transform();
    const float cosMax = std::cos(glm::radians(std::clamp(shape.angle, 0.0f, 180.0f)));
    // Picking the cosine evenly between cosMax and 1 spreads the directions evenly over the cone's
    // cap; picking the angle evenly would crowd them around the axis. For 25 degrees cosMax is
    // about 0.906.
    const float cosT = 1.0f - rnd.Value() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = rnd.Value() * glm::two_pi<float>();
    const glm::vec3 localDir(sinT * std::cos(phi), sinT * std::sin(phi), cosT);
    // The square root spreads the starting points evenly over the disc's area. phi is shared with
    // the direction, so a particle heads outward from the side it starts on.
    const float r = shape.radius * std::sqrt(rnd.Value());
    const glm::vec3 localOffset(r * std::cos(phi), r * std::sin(phi), 0.0f);
    const glm::quat rot = t.rotation();

    Particle p;
    p.position = t.position() + rot * localOffset;
    p.velocity = rot * localDir * main.startSpeed;
    p.size = main.startSize;
    p.rotation = main.startRotation;
    p.color = main.startColor;
    p.lifetime = main.startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Cleared before the dt check, so a step with no time in it does not leave the previous hits
    // to be read again.
    hits_.clear();
    if (!(dt > 0.0f)) return;

    if (playing_ && emitting_) {
        const float prev = cycleTime_;
        float now = prev + dt;
        int toEmit = 0;
        // The window includes prev and excludes now, so a burst that falls on a step boundary is
        // counted in one step, not two.
        for (const ParticleBurst& b : emission.bursts)
            if (b.time >= prev && b.time < now) toEmit += b.count;
        // The fraction is carried over: at 10 per second and dt 0.016 each step adds 0.16, the
        // seventh reaches 1.12, emits one particle and keeps 0.12.
        rateCarry_ += std::max(emission.rateOverTime, 0.0f) * dt;
        const int fromRate = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(fromRate);
        toEmit += fromRate;
        if (now >= main.duration) {
            if (main.loop && main.duration > 0.0f) {
                // With duration 5, going from 4.9 by 0.3 gives 5.2, which wraps to 0.2. The bursts
                // before 0.2 in the new cycle are then due in this same step.
                now = std::fmod(now - main.duration, main.duration);
                for (const ParticleBurst& b : emission.bursts)
                    if (b.time < now) toEmit += b.count;
            } else {
                emitting_ = false;
                now = main.duration;
            }
        }
        cycleTime_ = now;
        Emit(toEmit);
    }

    PhysicsWorld* physics = collision.enabled ? world().GetSystem<PhysicsWorld>() : nullptr;
    // Done once for the whole step, so the cast for each particle can be the one that does not
    // sync.
    if (physics) physics->SyncTransforms();
    const glm::vec3 gravity =
        (physics ? physics->gravity() : glm::vec3(0.0f, -9.81f, 0.0f)) * main.gravityModifier;

    // Survivors are packed towards the front in their old order. keep never passes i, so no unread
    // particle is overwritten, and the resize cuts off the rest.
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        const glm::vec3 step = p.velocity * dt;
        RaycastHit hit;
        if (physics && physics->RaycastNoSync(p.position, step, hit, glm::length(step),
                                              collision.collidesWith, QueryTriggers::Ignore)) {
            // Recorded before the kill check, so a particle that dies on impact still reports its
            // hit. The velocity is the one before the bounce.
            hits_.push_back(
                {hit.gameObject->handle(), {hit.point, hit.normal, p.velocity, hit.collider}});
            if (collision.killOnCollision) continue;
            // Only the part along the normal is turned round. Velocity (3, -4, 0) on normal (0, 1,
            // 0) with bounce 0.5 and dampen 0.1 becomes (3, 2, 0) * 0.9 = (2.7, 1.8, 0).
            const glm::vec3 vn = glm::dot(p.velocity, hit.normal) * hit.normal;
            p.velocity = ((p.velocity - vn) - vn * collision.bounce) * (1.0f - collision.dampen);
            // Placed just off the surface so the next ray does not start on it. The rest of this
            // step's travel is given up.
            p.position = hit.point + hit.normal * 1e-3f;
        } else {
            p.position += step;
        }
        particles_[keep++] = p;
    }
    particles_.resize(keep);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;

    if (hits_.empty()) return;
    touched_.clear();
    for (const Hit& h : hits_)
        if (std::find(touched_.begin(), touched_.end(), h.object) == touched_.end())
            touched_.push_back(h.object);
    World& w = world();
    const Handle self = gameObject().handle();
    for (Handle other : touched_) {
        // The receivers of this object's hits as they are now: a handler may add or remove
        // components.
        receivers_.clear();
        for (const auto& c : gameObject().components()) receivers_.push_back(c->handle());
        for (Handle ch : receivers_) {
            GameObject* me = w.ResolveObject(self);
            GameObject* o = w.ResolveObject(other);
            // A handler may destroy or switch off either object, so both are looked up again
            // before each call. The break goes on to the next touched object.
            if (!Alive(me) || !Alive(o)) break;
            Component* c = w.ResolveComponent(ch);
            if (!c || !c->isActiveAndEnabled()) continue;
            w.SafeCall(*c, "OnParticleCollision", [&] { c->OnParticleCollision(*o); });
        }
    }
}

int ParticleSystem::GetCollisionEvents(GameObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const Hit& h : hits_)
        if (h.object == other.handle()) out.push_back(h.event);
    return static_cast<int>(out.size());
}

// ------------------------------------------------------------------------------ world

void ParticleWorld::Add(ParticleSystem* ps) {
    if (std::find(systems_.begin(), systems_.end(), ps) == systems_.end()) systems_.push_back(ps);
}

void ParticleWorld::Remove(ParticleSystem* ps) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), ps), systems_.end());
}

void ParticleWorld::AfterUpdate() {
    World* w = World::Current();
    if (!w) return;
    const float dt = w->time().deltaTime;
    // Callbacks may start or stop systems: walk handles, not the live list. A system is still
    // on the list while it is registered.
    walk_.clear();
    for (ParticleSystem* ps : systems_) walk_.push_back(ps->handle());
    for (Handle h : walk_) {
        auto* ps = static_cast<ParticleSystem*>(w->ResolveComponent(h));
        // An earlier system's handler may have destroyed or switched off this one. A system added
        // during the walk waits for the next frame.
        if (!ps || !ps->registered_) continue;
        ps->Simulate(dt);
    }
}

}  // namespace engine
