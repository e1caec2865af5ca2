/*
 * Assembles short visual effects from particle systems and a fading mesh. Registration hands the
 * world's resources one builder per effect, and a builder receives a root object to fill with
 * components. The plain bursts share a builder driven by a table row, while the merge effect has
 * its own because it puts a flash and its sparks on separate child objects. The flash also times
 * the removal of that whole effect.
 */
#include "content/effects/EffectContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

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

// A flash that swells and fades, then takes its effect object with it.
class FlashFade : public engine::Component {
  public:
    float lifeSec = 0.45f;
    float fromScale = 0.4f;
    float toScale = 2.6f;
    FlashFade() = default;
    FlashFade(const FlashFade& other) = default;
    void Update() override {
        age_ += world().time().deltaTime;
        // Clamping k at 1 holds the final size and zero alpha after the fade ends. Halfway, at
        // 0.225 s, k is 0.5, the scale is 0.4 + 2.2 x 0.5 = 1.5 and alpha is 0.425.
        const float k = std::min(age_ / lifeSec, 1.0f);
        transform().SetLocalScale(glm::vec3(fromScale + (toScale - fromScale) * k));
        if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) {
            glm::vec4 c = mesh->color();
            c.a = 0.85f * (1.0f - k);
            mesh->SetColor(c);
        }
        // The extra half second puts removal at 0.95 s, after the sparks' 0.7 s lifetime has run
        // out.
        if (age_ >= lifeSec + 0.5f) {
            // The component sits on the flash child, so it climbs to the topmost ancestor to take
            // the sparks along. This relies on the effect root having no parent.
            engine::GameObject* root = &gameObject();
            while (root->transform().parent()) root = root->transform().parent();
            Destroy(root);
        }
    }

  private:
    float age_ = 0.0f;
};

// Two merged weapons: a white-gold flash and a ring of sparks thrown up and out.
void MergeFlash(engine::GameObject& root) {
    engine::World& world = root.world();
    engine::GameObject* flash = world.CreateObject("flash", &root);
    auto* mesh = flash->AddComponent<engine::MeshRenderer>(engine::MeshShape::Sphere,
                                                           glm::vec4{1.0f, 0.95f, 0.7f, 0.85f});
    mesh->SetLit(false);
    flash->AddComponent<FlashFade>();
    engine::GameObject* sparks = world.CreateObject("sparks", &root);
    sparks->transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->main.startLifetime = 0.7f;
    ps->main.startSpeed = 8.0f;
    ps->main.startSize = 0.22f;
    ps->main.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    ps->main.gravityModifier = 1.2f;
    ps->main.maxParticles = 36;
    // With the rate at zero, the burst at time 0 is the sole source of sparks, and maxParticles
    // must be no lower than its count.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 36}};
    ps->shape.angle = 70.0f;
    ps->renderer.lengthScale = 0.025f;
}

}  // namespace

void RegisterEffectTemplates(engine::World& world) {
    world.resources().RegisterTemplate("Effect/MergeFlash", MergeFlash);
    for (const Burst& b : kBursts) {
        // The row is captured by value, so the stored builder does not depend on the loop
        // variable.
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
