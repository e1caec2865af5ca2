/*
 * Start caches the particle system, Fire plays it and zeroes timing, and Update stops it when
 * timing has passed DestroyTimeDelay.
 */
#include "game/combat/LightningBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace vantrel {

void LightningBullet::Start() {
    engine::ParticleSystem* ps = gameObject().GetComponent<engine::ParticleSystem>();
    theParticleSystem = engine::Ref<engine::ParticleSystem>(ps);
    if (!ps) return;
    mainModule = ps->main;
    // A negative maxParticles would turn into a huge unsigned size, hence the clamp to 0.
    particles.resize(static_cast<std::size_t>(std::max(0, ps->main.maxParticles)));
}

void LightningBullet::Update() {
    if (DestroyTimeDelay < timing) {
        if (engine::ParticleSystem* ps = theParticleSystem.Get()) ps->Stop();
        // Counting starts over, so Stop is repeated each period until Fire.
        timing = 0.0f;
    }
    timing += time().deltaTime;
}

void LightningBullet::Fire(engine::GameObject& fireTarget) {
    timing = 0.0f;
    target = fireTarget.ref();
    if (engine::ParticleSystem* ps = theParticleSystem.Get()) ps->Play();
}

}  // namespace vantrel
