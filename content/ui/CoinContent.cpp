// The coin of the kill bursts and the pool that throws it.
#include "content/ui/HudContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameLayer.h"
#include "game/ui/JinBiJump.h"
#include "game/ui/JinBiPool.h"

namespace vantrel::content {

using engine::GameObject;

void RegisterCoinTemplate(engine::World& world) {
    if (world.resources().Exists("JinBi/coin")) return;
    world.resources().RegisterTemplate("JinBi/coin", [](GameObject& root) {
        // Stood on its edge so the spinning face shows: a dark rim, a bright face, a stamp.
        auto* rim = root.AddComponent<engine::MeshRenderer>(engine::MeshShape::Cylinder,
                                                            glm::vec4{0.8f, 0.55f, 0.1f, 1.0f});
        rim->SetMeshScale({0.9f, 0.09f, 0.9f});
        rim->SetMeshEulerAngles({90.0f, 0.0f, 0.0f});
        rim->SetMeshOffset({0.0f, 0.5f, 0.0f});
        engine::GameObject* face = root.world().CreateObject("face", &root);
        auto* faceMesh = face->AddComponent<engine::MeshRenderer>(
            engine::MeshShape::Cylinder, glm::vec4{1.0f, 0.88f, 0.3f, 1.0f});
        faceMesh->SetMeshScale({0.7f, 0.1f, 0.7f});
        faceMesh->SetMeshEulerAngles({90.0f, 0.0f, 0.0f});
        faceMesh->SetMeshOffset({0.0f, 0.5f, 0.0f});
        engine::GameObject* stamp = root.world().CreateObject("stamp", &root);
        auto* stampMesh = stamp->AddComponent<engine::MeshRenderer>(
            engine::MeshShape::Box, glm::vec4{0.85f, 0.6f, 0.12f, 1.0f});
        stampMesh->SetMeshScale({0.12f, 0.4f, 0.24f});
        stampMesh->SetMeshOffset({0.0f, 0.5f, 0.0f});
        auto* trail = root.AddComponent<engine::TrailRenderer>();
        trail->emitting = false;
        trail->time = 0.3f;
        trail->startWidth = 0.5f;
        trail->startColor = {1.0f, 0.9f, 0.4f, 1.0f};
        auto* jump = root.AddComponent<JinBiJump>();
        jump->trail = engine::Ref<engine::TrailRenderer>(trail);
    });
}

void BuildCoinPool(engine::World& world) {
    RegisterCoinTemplate(world);
    // A wide, unseen ground on the road's layer under the whole view: the coins' final ray
    // through the gold counter's screen point lands on it, far up the field, so the coins fly
    // towards the counter rather than to the world's origin.
    GameObject* catcher = world.CreateObject("CoinGround");
    catcher->SetLayer(GameLayer::Road);
    catcher->transform().SetPosition({0.0f, -0.6f, 100.0f});
    catcher->AddComponent<engine::BoxCollider>()->SetSize({600.0f, 0.2f, 400.0f});

    GameObject* obj = world.CreateObject("JinBiPool");
    auto* pool = obj->AddComponent<JinBiPool>();
    pool->jinbi = world.resources().LoadTemplate("JinBi/coin");
}

}  // namespace vantrel::content
