/*
 * Readies a world for the game and asks for its first scene. RegisterContent first makes config
 * text readable, then adds the engine systems the world lacks, and last registers templates,
 * sounds, atlases, scenes and panels. StartGame loads a scene by name, so it comes after that.
 */
#include "content/Content.h"

#include "content/audio/SoundBank.h"
#include "content/board/BoardContent.h"
#include "content/combat/RoadContent.h"
#include "content/effects/EffectContent.h"
#include "content/panels/ComfortPanels.h"
#include "content/panels/RewardPanels.h"
#include "content/panels/StorePanels.h"
#include "content/panels/TaskPanels.h"
#include "content/panels/WeaponPanels.h"
#include "content/scenes/Scenes.h"
#include "content/ui/Atlases.h"
#include "content/ui/HudContent.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "game/data/ContentDir.h"
#include "game/data/GameAllData.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::content {

void RegisterContent(engine::World& world) {
    world.resources().RegisterTextFolder("config", ContentDir() / "config");
    // The tables outlive any one world, so they read from whichever world is current.
    GameAllData::Instance().SetTextSource(
        [](const std::string& path) -> std::optional<std::string> {
            // The current world is looked up at each read, so a change of world needs no new
            // source; with none, the content folder is read directly.
            if (engine::World* current = engine::World::Current())
                return current->resources().LoadText(path);
            return GameAllData::ReadContentFile(path);
        });
    // A system the world already has is kept, so no second one is added.
    if (!world.GetSystem<engine::PhysicsWorld>()) world.AddSystem<engine::PhysicsWorld>();
    if (!world.GetSystem<engine::ParticleWorld>()) world.AddSystem<engine::ParticleWorld>();
    if (!world.GetSystem<engine::ui::EventSystem>())
        world.AddSystem<engine::ui::EventSystem>(world);

    // Reads a game table to name the weapon models, so the text source must be set before this.
    RegisterBoardTemplates(world);
    RegisterEffectTemplates(world);
    RegisterCombatTemplates(world);
    // Looks up the AudioSystem, which is not added here, so a world that is to prepare clips needs
    // it beforehand.
    RegisterSounds(world);
    RegisterCoinTemplate(world);
    RegisterAtlases(world);
    RegisterScenes(world);
    RegisterWeaponPanels(world);
    RegisterRewardPanels(world);
    RegisterStorePanels(world);
    RegisterTaskPanels(world);
    RegisterComfortPanels(world);
}

void StartGame(engine::World& world) {
    world.LoadScene("start");
}

}  // namespace vantrel::content
