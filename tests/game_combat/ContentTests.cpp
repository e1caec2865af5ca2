// The shipped combat tables against the shipped sounds and templates.
#include "content/audio/SoundBank.h"
#include "content/combat/RoadContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/WeaponInfo.h"
#include "game/core/EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

TEST(CombatContent, EveryFireRecordNamesARegisteredSoundAndALoadableShot) {
    EventManager::ResetForTests();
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

}  // namespace
}  // namespace vantrel
