#include "content/effects/EffectContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace vantrel::content {
namespace {

struct Burst {
    const char* name;
    glm::vec4 colour;
    int count;
    float speed, size, lifetime, gravity, coneDeg;
};

// One-shot bursts; their numbers are tuning, kept together here.
constexpr Burst kBursts[] = {
    {"Effect/Sparkle", {1.0f, 0.9f, 0.4f, 1.0f}, 24, 4.0f, 0.18f, 0.6f, 0.5f, 80.0f},
    {"Effect/Smoke", {0.55f, 0.55f, 0.6f, 0.7f}, 16, 1.2f, 0.6f, 1.4f, -0.1f, 35.0f},
    {"Effect/LevelUp", {0.4f, 0.9f, 1.0f, 1.0f}, 40, 6.0f, 0.22f, 0.8f, 0.8f, 90.0f},
};

}  // namespace

void RegisterEffectTemplates(engine::World& world) {
    for (const Burst& b : kBursts) {
        world.resources().RegisterTemplate(b.name, [b](engine::GameObject& root) {
            root.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // bursts rise
            auto* ps = root.AddComponent<engine::ParticleSystem>();
            ps->main.loop = false;
            ps->main.duration = b.lifetime;
            ps->main.startLifetime = b.lifetime;
            ps->main.startSpeed = b.speed;
            ps->main.startSize = b.size;
            ps->main.startColor = b.colour;
            ps->main.gravityModifier = b.gravity;
            ps->main.maxParticles = b.count;
            ps->emission.rateOverTime = 0.0f;
            ps->emission.bursts.push_back({0.0f, b.count});
            ps->shape.angle = b.coneDeg;
        });
    }
}

}  // namespace vantrel::content
