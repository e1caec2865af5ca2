// The shipped combat tables against the shipped sounds and templates.
#include "content/audio/SoundBank.h"
#include "content/combat/RoadContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/combat/ExplodeBullet.h"
#include "game/combat/LaserBullet.h"
#include "game/combat/NormalBullet.h"
#include "game/combat/WeaponInfo.h"
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

TEST(CombatContent, EveryFireRecordNamesARegisteredSoundAndALoadableShot) {
    engine::World world;
    content::RegisterCombatTemplates(world);
    const auto& names = content::SoundNames();
    const auto& table = LoadWeaponInfo();
    ASSERT_TRUE(table.count("1000"));
    for (const auto& [id, record] : table) {
        SCOPED_TRACE("weapon " + id);
        EXPECT_NE(std::find(names.begin(), names.end(), record.audio), names.end()) << record.audio;
        for (const std::string& shot : {record.bullet, record.bullet2}) {
            if (shot.empty()) continue;
            engine::GameObject* t = world.resources().LoadTemplate("bullet/" + shot);
            ASSERT_NE(t, nullptr) << shot;
            // Particle projectiles need their system, beams the line the desktop draws.
            if (t->GetComponent<NormalBullet>() || t->GetComponent<ExplodeBullet>()) {
                EXPECT_NE(t->GetComponent<engine::ParticleSystem>(), nullptr) << shot;
            }
            if (t->GetComponent<LaserBullet>()) {
                EXPECT_NE(t->GetComponent<engine::LineRenderer>(), nullptr) << shot;
            }
        }
    }
}

// What one shot strikes: a chain its first monster and three jumps, a swarm six missiles.
double StruckPerShot(const std::string& effect) {
    if (effect == "ShootEffect.LaserLightning") return 4.0;
    if (effect == "ShootEffect.Swarm") return 6.0;
    return 1.0;
}

// A higher weapon level must always hit harder, whatever its shot kind: the weapons are
// ordered by level through their ids (1000 + 50 per level).
TEST(CombatContent, DamagePerSecondRisesWithEveryWeaponLevel) {
    engine::World world;
    const auto& table = LoadWeaponInfo();
    double previous = 0.0;
    double previousBoosted = 0.0;
    for (int level = 1; level <= 30; ++level) {
        const auto it = table.find(std::to_string(1000 + 50 * (level - 1)));
        ASSERT_NE(it, table.end()) << level;
        const WeaponInfo& w = it->second;
        const double dps = w.damage * w.fireRate * StruckPerShot(w.effect);
        const double boosted = w.damage2 * w.fireRate2 * StruckPerShot(w.effect2);
        if (level > 1) {
            EXPECT_GT(dps, previous * 1.2) << "level " << level << " " << w.effect;
            EXPECT_LT(dps, previous * 2.5) << "level " << level << " " << w.effect;
        }
        EXPECT_GT(boosted, previousBoosted) << "boosted level " << level << " " << w.effect2;
        EXPECT_GT(boosted, dps) << "a speed-up must help at level " << level;
        previous = dps;
        previousBoosted = boosted;
    }
}

}  // namespace
}  // namespace vantrel
