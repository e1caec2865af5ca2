// The panel layer and the airdrop box (SpritesManager).
#include "content/ui/HudContent.h"

#include "content/panels/WeaponPanels.h"
#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameLayer.h"
#include "game/ui/KTXMove.h"
#include "game/ui/SpritesManager.h"

namespace vantrel::content {

using engine::GameObject;

void BuildPanelManager(engine::World& world, bool isTest) {
    if (SpritesManager::instance) return;
    world.Build([&] {
        GameObject* box = world.CreateObject("KTX");
        // Marked here: the box starts switched off, so a keep-alive component on it would not
        // wake before the first scene load destroys it.
        box->DontDestroyOnLoad();
        box->SetLayer(GameLayer::Obstacle);
        box->transform().SetPosition({0.0f, 1.0f, 14.0f});
        box->AddComponent<engine::MeshRenderer>(engine::MeshShape::Box,
                                                glm::vec4{0.2f, 0.55f, 0.25f, 1.0f})
            ->SetMeshScale({2.0f, 2.0f, 2.0f});
        box->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f});
        auto* ktx = box->AddComponent<KTXMove>();
        box->SetActive(false);

        GameObject* root = kit::AdaptedCanvas(world, "SpritesManager", kPanelsOrder, nullptr);
        auto* panels = root->AddComponent<SpritesManager>();
        panels->ktx = ktx;
        panels->isTest = isTest;
        engine::Resources& res = world.resources();
        if (res.Exists(kArsenalPanel)) panels->arsenal = res.LoadTemplate(kArsenalPanel)->ref();
        if (res.Exists(kCompoundWeaponsPanel))
            panels->compoundWeapons = res.LoadTemplate(kCompoundWeaponsPanel)->ref();
    });
}

}  // namespace vantrel::content
