/*
 * Fills a world with a small scene made in code that gives the mesh, particle, trail, line and UI
 * drawing something to show. BuildDemoScene makes the camera and the shapes first, then calls the
 * builders for the effects and the overlay. The effects step finds the turret by name, so the
 * turret has to exist by then. Afterwards two components keep the picture moving: DemoSpinner
 * turns and bobs the shapes, and DemoFill drives the dial.
 */
#include "desktop/DemoScene.h"

#include "engine/core/World.h"
#include "engine/lines/LineRenderer.h"
#include "engine/lines/TrailRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Widgets.h"

#include <cmath>

namespace engine::desktop {
namespace {

// Turns its object and bobs it up and down, so two frames of the demo never look the same.
class DemoSpinner : public Component {
  public:
    DemoSpinner() = default;
    DemoSpinner(const DemoSpinner&) = default;
    DemoSpinner(float degreesPerSec, float phase) : degreesPerSec_(degreesPerSec), phase_(phase) {}

    // The resting height is remembered because Update sets y from it instead of adding to the
    // current y, which would let the object drift.
    void Start() override { baseY_ = transform().localPosition().y; }
    void Update() override {
        // Scaled by the frame time, so the speed does not depend on the frame rate: 90 degrees a
        // second is 1.5 degrees in a frame of 1/60 s.
        transform().Rotate({0.0f, degreesPerSec_ * time().deltaTime, 0.0f});
        glm::vec3 p = transform().localPosition();
        // The swing is 0.4 units either way and repeats about every 3.14 s; an object resting at y
        // = 1 moves between 0.6 and 1.4. The phase keeps the shapes from bobbing in step.
        p.y = baseY_ + 0.4f * std::sin(static_cast<float>(time().time) * 2.0f + phase_);
        transform().SetLocalPosition(p);
    }

  private:
    float degreesPerSec_ = 90.0f;
    float phase_ = 0.0f;
    float baseY_ = 0.0f;
};

// Runs a radial fill round and round, to show filled images.
class DemoFill : public Component {
  public:
    DemoFill() = default;
    DemoFill(const DemoFill&) = default;
    void Update() override {
        // An object without an Image is left alone.
        if (auto* img = gameObject().GetComponent<ui::Image>())
            img->SetFillAmount(static_cast<float>(std::fmod(time().time * 0.4, 1.0)));
    }
};

void BuildDemoOverlay(World& world) {
    GameObject* canvas = ui::CreateCanvas(world, "demo canvas");
    // On the 1280-high canvas the top edge is 640 above the centre, so a bar 120 high centred at
    // 580 touches it.
    ui::Image* bar = ui::AddWidget<ui::Image>(world, "demo bar", canvas, {720, 120}, {0, 580});
    bar->SetColor({0.10f, 0.12f, 0.20f, 0.75f});
    bar->SetRaycastTarget(false);
    ui::Text* title =
        ui::AddWidget<ui::Text>(world, "demo title", &bar->gameObject(), {600, 100}, {-40, 0});
    title->SetText("Vantrel demo 1.5万 / 3亿");
    title->SetFontSize(44);
    title->SetAlignment(ui::TextAlign::MiddleLeft);
    title->SetRaycastTarget(false);
    ui::Image* dial =
        ui::AddWidget<ui::Image>(world, "demo dial", &bar->gameObject(), {80, 80}, {300, 0});
    // The fill amount that DemoFill writes shows only on an image of the Filled type.
    dial->type = ui::Image::Type::Filled;
    dial->fillMethod = ui::FillMethod::Radial360;
    dial->fillOrigin = ui::FillOrigin::Top;
    dial->SetColor({1.0f, 0.78f, 0.2f, 1.0f});
    dial->gameObject().AddComponent<DemoFill>();
}

GameObject* Shape(World& world, const char* name, MeshShape shape, glm::vec4 color,
                  glm::vec3 position, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent);
    // The position is local: relative to the parent when there is one, otherwise a place in the
    // world.
    o->transform().SetLocalPosition(position);
    o->AddComponent<MeshRenderer>(shape, color);
    return o;
}

// A fountain of particles, a trail behind the turret's muzzle and a line along the road, so the
// effect passes have something to draw.
void BuildDemoEffects(World& world) {
    // A world that already has the particle system keeps it and does not get a second one.
    if (!world.GetSystem<ParticleWorld>()) world.AddSystem<ParticleWorld>();
    GameObject* fountain = world.CreateObject("demo fountain");
    fountain->transform().SetPosition({-2.5f, 0.2f, 7.0f});
    fountain->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // +Z turned upwards
    auto* ps = fountain->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 1.6f;
    ps->main.startSpeed = 6.0f;
    ps->main.startSize = 0.35f;
    ps->main.startColor = {1.0f, 0.55f, 0.15f, 0.9f};
    ps->main.gravityModifier = 1.0f;
    // With 120 particles a second living 1.6 s each, about 192 are alive once the fountain is
    // running.
    ps->emission.rateOverTime = 120.0f;
    ps->shape.angle = 15.0f;

    // The turret's muzzle sweeps a circle as the turret turns.
    GameObject* muzzle = world.CreateObject("muzzle", world.Find("demo turret"));
    muzzle->transform().SetLocalPosition({0.0f, 0.2f, 1.7f});
    auto* trail = muzzle->AddComponent<TrailRenderer>();
    // The turret turns 45 degrees a second, so the trail covers about 36 degrees of the circle.
    // Its end colour has zero alpha, so it fades out instead of breaking off.
    trail->time = 0.8f;
    trail->startWidth = 0.35f;
    trail->startColor = {1.0f, 1.0f, 1.0f, 0.9f};
    trail->endColor = {0.9f, 0.3f, 0.25f, 0.0f};

    auto* line = world.CreateObject("demo line")->AddComponent<LineRenderer>();
    // Runs just inside the road's left edge at x = -1.5, and above its surface at y = 0.02, so the
    // road does not hide it.
    line->SetPositions({{-1.4f, 0.05f, 1.0f}, {-1.4f, 0.05f, 15.0f}});
    line->startWidth = line->endWidth = 0.12f;
    line->startColor = {1.0f, 0.9f, 0.2f, 1.0f};
    line->endColor = {1.0f, 0.9f, 0.2f, 0.2f};
}

}  // namespace

void BuildDemoScene(World& world) {
    world.Build([&] {
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0.0f, 9.0f, -11.0f});
        // Looking 38 degrees down from a height of 9, the middle of the view meets the ground
        // about 11.5 units ahead, near z = 0.5, close to the front row of shapes.
        cam->transform().SetEulerAngles({38.0f, 0.0f, 0.0f});
        Camera* camera = cam->AddComponent<Camera>();
        camera->SetFieldOfView(50.0f);
        camera->SetBackgroundColor({0.53f, 0.75f, 0.92f, 1.0f});

        GameObject* ground = Shape(world, "demo ground", MeshShape::Plane,
                                   {0.36f, 0.62f, 0.32f, 1.0f}, {0.0f, 0.0f, 4.0f});
        ground->transform().SetLocalScale({1.2f, 1.0f, 2.0f});
        // With a thickness of 0.02 and its centre at 0.01, the road's top lies just above the
        // ground plane, so the two surfaces do not flicker through each other.
        GameObject* road = Shape(world, "demo road", MeshShape::Box, {0.45f, 0.42f, 0.40f, 1.0f},
                                 {0.0f, 0.01f, 8.0f});
        road->transform().SetLocalScale({3.0f, 0.02f, 16.0f});
        road->GetComponent<MeshRenderer>()->SetLit(false);

        const struct {
            const char* name;
            MeshShape shape;
            glm::vec4 color;
            glm::vec3 position;
        } shapes[] = {
            {"demo box", MeshShape::Box, {0.90f, 0.30f, 0.25f, 1}, {-3.0f, 1.0f, 0.0f}},
            {"demo sphere", MeshShape::Sphere, {0.95f, 0.80f, 0.20f, 1}, {0.0f, 1.0f, 0.0f}},
            {"demo capsule", MeshShape::Capsule, {0.30f, 0.50f, 0.95f, 1}, {3.0f, 1.5f, 0.0f}},
            {"demo cylinder", MeshShape::Cylinder, {0.70f, 0.35f, 0.85f, 1}, {-1.5f, 1.5f, 5.0f}},
        };
        // Sets both the turning speed and the start of the bob: the four shapes turn at 60, 99,
        // 138 and 177 degrees a second.
        float phase = 0.0f;
        for (const auto& s : shapes) {
            GameObject* o = Shape(world, s.name, s.shape, s.color, s.position);
            o->AddComponent<DemoSpinner>(60.0f + 30.0f * phase, phase);
            phase += 1.3f;
        }
        // A two-part composite: a body with a barrel, made of child objects.
        GameObject* turret = Shape(world, "demo turret", MeshShape::Box, {0.25f, 0.70f, 0.55f, 1},
                                   {2.0f, 1.0f, 5.0f});
        MeshRenderer* barrel = Shape(world, "barrel", MeshShape::Cylinder, {0.15f, 0.15f, 0.18f, 1},
                                     {0, 0.2f, 0.0f}, turret)
                                   ->GetComponent<MeshRenderer>();
        // These calls change the mesh and leave the object's transform alone: the cylinder is laid
        // along z and pushed forward, while the object stays on the turret's axis.
        barrel->SetMeshEulerAngles({90.0f, 0.0f, 0.0f});
        barrel->SetMeshScale({0.3f, 0.5f, 0.3f});
        barrel->SetMeshOffset({0.0f, 0.0f, 0.8f});
        turret->AddComponent<DemoSpinner>(-45.0f, 2.0f);
        // Half-transparent and at z = -2, between the camera and the front row, so the shapes
        // behind it have to show through.
        Shape(world, "demo glass", MeshShape::Quad, {1.0f, 1.0f, 1.0f, 0.35f}, {0.0f, 2.0f, -2.0f})
            ->transform()
            .SetLocalScale({6.0f, 1.2f, 1.0f});
        BuildDemoEffects(world);
        BuildDemoOverlay(world);
    });
    ui::ShowToast(world, "这是演示场景 (demo scene)", 30.0f);
}

}  // namespace engine::desktop
