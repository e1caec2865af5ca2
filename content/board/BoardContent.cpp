/*
 * Builds the merge board, the main camera and the object templates in code. RegisterBoardTemplates
 * stores a builder callback under each resource path; BuildBoard calls it, hands the templates to
 * the controller, and then creates the hints, road, merge slots and firing line where BoardLayout
 * puts them. Slots and firing line carry an Animator set up by Looks, whose state serves as a
 * signal: FloorLook turns it into a colour and RunForward into movement. The camera is created
 * apart from the board and does not hang under the controller.
 */
#include "content/board/BoardContent.h"

#include "content/board/WeaponArt.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/board/BoardLayout.h"
#include "game/board/BoardLinks.h"
#include "game/board/CombineController.h"
#include "game/board/DropHighlight.h"
#include "game/board/PlayerPlatform.h"
#include "game/board/PlayerWeapon.h"
#include "game/board/WeaponsPlatform.h"
#include "game/combat/FireSystem.h"
#include "game/core/GameLayer.h"
#include "game/data/GameAllData.h"
#include "game/services/ScreenAdaptation.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::MeshShape;

constexpr float kRunSpeed = 6.0f;  // firing line speed in the boss-win run, units per second

// Tints a slot's floor picture after its animator's look ("show", "select", "equip").
class FloorLook : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<MeshRenderer> mesh;
    // The slot's resting colour, to which the tint returns; SlotObject sets it to the colour the
    // mesh was made with.
    glm::vec4 colour{1.0f};
    void LateUpdate() override {
        engine::Animator* a = animator.Get();
        MeshRenderer* m = mesh.Get();
        // Without both an animator and a mesh the colour is left as it is.
        if (!a || !m) return;
        const std::string& look = a->CurrentState();
        // "select" is the same yellow on each slot, while "equip" darkens the slot's own colour.
        // The factor scales all four channels, so {0.55, 0.6, 0.65, 1} becomes about {0.25, 0.27,
        // 0.29, 0.45}. States other than these two show the resting colour.
        if (look == "select")
            m->SetColor({0.95f, 0.85f, 0.25f, 1.0f});
        else if (look == "equip")
            m->SetColor(colour * 0.45f);
        else
            m->SetColor(colour);
    }
};

// Moves the firing line forward while its animator runs and puts it back on "zero".
class RunForward : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    // Only local z changes, and the firing positions move along because they are children of this
    // object. At 60 frames a second a run adds 0.1 units per frame. Any state but "run" snaps z
    // back to 0, so the line must rest at z 0.
    void Update() override {
        engine::Animator* a = animator.Get();
        if (!a) return;
        glm::vec3 p = transform().localPosition();
        if (a->IsInState("run"))
            p.z += kRunSpeed * world().time().deltaTime;
        else
            p.z = 0.0f;
        transform().SetLocalPosition(p);
    }
};

// Each state gets a transition from kAnyState under its own name, so a look can be reached from
// whichever one is showing. The animator is returned for the caller to hand to the component or
// controller that needs it.
engine::Animator* Looks(GameObject& obj, std::initializer_list<const char*> states) {
    auto* a = obj.AddComponent<engine::Animator>();
    for (const char* state : states) {
        a->AddState(state, 1.0f, true);
        a->AddTransition(engine::Animator::kAnyState, state, state);
    }
    return a;
}

// The size goes to the renderer's mesh scale and not to the transform, so objects or colliders
// added to the part are not scaled by it and need sizes of their own.
GameObject* Part(engine::World& world, GameObject& parent, const std::string& name, MeshShape shape,
                 glm::vec4 colour, glm::vec3 position, glm::vec3 scale) {
    GameObject* obj = world.CreateObject(name, &parent);
    obj->transform().SetLocalPosition(position);
    auto* mesh = obj->AddComponent<MeshRenderer>(shape, colour);
    mesh->SetMeshScale(scale);
    return obj;
}

// boxLevel must be 1 to 6: it indexes the table below less one, without a bounds check, so the
// order of the rows is the order of the levels.
void BuildBox(engine::World& world, GameObject& root, int boxLevel) {
    struct Look {
        MeshShape shape;
        glm::vec4 colour;
        glm::vec3 scale;
    };
    static const std::array<Look, 6> kLooks = {{
        {MeshShape::Box, {0.55f, 0.36f, 0.17f, 1}, {1.1f, 0.8f, 1.1f}},       // timed
        {MeshShape::Box, {0.2f, 0.45f, 0.85f, 1}, {1.2f, 0.9f, 0.9f}},        // bought
        {MeshShape::Cylinder, {0.2f, 0.75f, 0.35f, 1}, {1.0f, 0.45f, 1.0f}},  // advert
        {MeshShape::Capsule, {0.6f, 0.3f, 0.85f, 1}, {0.9f, 0.5f, 0.9f}},     // diamonds
        {MeshShape::Box, {0.9f, 0.12f, 0.12f, 1}, {1.3f, 1.0f, 1.3f}},        // red box
        {MeshShape::Sphere, {0.95f, 0.55f, 0.1f, 1}, {1.0f, 1.0f, 1.0f}},     // red contents
    }};
    const Look& look = kLooks[boxLevel - 1];
    // Raised by half its scaled height to stand on the root: a shell 0.8 high has its centre at
    // 0.4.
    Part(world, root, "shell", look.shape, look.colour, {0, 0.5f * look.scale.y, 0}, look.scale);
    // 2% larger than the shell in height and depth, so the faces of the two do not lie in the same
    // plane and flicker.
    Part(world, root, "band", MeshShape::Box, {0.95f, 0.85f, 0.3f, 1}, {0, 0.5f * look.scale.y, 0},
         {0.2f, look.scale.y * 1.02f, look.scale.z * 1.02f});
}

// kind is 0 to 2 and indexes the uniforms directly, while the template paths count from 1.
void BuildSoldier(engine::World& world, GameObject& root, int kind) {
    static const std::array<glm::vec4, 3> kUniforms = {
        {{0.3f, 0.45f, 0.25f, 1}, {0.25f, 0.3f, 0.5f, 1}, {0.5f, 0.4f, 0.3f, 1}}};
    BuildSoldierBody(world, root, kUniforms[static_cast<size_t>(kind)]);
    GameObject* hand = world.CreateObject("hand", &root);
    hand->transform().SetLocalPosition({0.25f, 1.1f, 0.35f});
    GameObject* rope = Part(world, root, "shenzi", MeshShape::Cylinder, {0.8f, 0.7f, 0.5f, 1},
                            {0, 9.0f, 0}, {0.05f, 4.5f, 0.05f});
    // Starts hidden; the soldier component receives a reference to it below and can show it.
    rope->SetActive(false);
    auto* anim = root.AddComponent<engine::Animator>();
    // "daiji" and "xingzou" loop, while "gongji" and "tiaoyue" play once and fall back to "daiji".
    // The end of "tiaoyue" also raises the event "TiaoYueOver", so a listener depends on that
    // exact spelling.
    anim->AddState("daiji", 1.0f, true);
    anim->AddState("gongji", 0.25f, false, "daiji");
    anim->AddState("tiaoyue", 0.5f, false, "daiji");
    anim->AddEndEvent("tiaoyue", "TiaoYueOver");
    anim->AddState("xingzou", 0.8f, true);
    for (const char* state : {"daiji", "gongji", "tiaoyue", "xingzou"})
        anim->AddTransition(engine::Animator::kAnyState, state, state);
    GameObject* muzzle = world.CreateObject("Muzzle", &root);
    muzzle->transform().SetLocalPosition({0.25f, 1.15f, 1.0f});
    root.AddComponent<FireSystem>()->muzzle = muzzle->ref();
    auto* soldier = root.AddComponent<PlayerWeapon>();
    soldier->weaponParent = hand->ref();
    soldier->shenzi = rope->ref();
}

void BuildFireUp(engine::World& world, GameObject& root) {
    Part(world, root, "glow", MeshShape::Cylinder, {1.0f, 0.5f, 0.1f, 1}, {0, 0.05f, 0},
         {2.4f, 0.05f, 2.4f});
}

// A path that is already registered keeps its first builder. That is why RegisterBoardTemplates
// can run from RegisterContent and again from BuildBoard.
void Register(engine::World& world, const std::string& path,
              std::function<void(engine::World&, GameObject&)> build) {
    if (world.resources().Exists(path)) return;
    // The builder is copied into the callback, but the world is held by reference, so the callback
    // must not be run once that world is gone.
    world.resources().RegisterTemplate(path,
                                       [&world, build](GameObject& root) { build(world, root); });
}

GameObject* SlotObject(engine::World& world, GameObject& parent, int number, glm::vec3 position,
                       glm::vec3 size, glm::vec4 colour) {
    GameObject* slot = world.CreateObject(std::to_string(number), &parent);
    slot->SetLayer(GameLayer::Combine);
    slot->transform().SetLocalPosition(position);
    GameObject* image = Part(world, *slot, "image", MeshShape::Box, colour, {0, -0.05f, 0}, size);
    auto* look = image->AddComponent<FloorLook>();
    look->animator = Looks(*image, {"show", "select", "equip"});
    look->mesh = image->GetComponent<MeshRenderer>();
    look->colour = colour;
    auto* hitBox = slot->AddComponent<engine::BoxCollider>();
    hitBox->SetSize({size.x, 0.6f, size.z});
    hitBox->SetCenter({0, 0.3f, 0});
    return slot;
}

}  // namespace

void RegisterBoardTemplates(engine::World& world) {
    // The level is captured by value because the builder runs later, when the loop variable is
    // gone.
    for (int b = 1; b <= 6; ++b)
        Register(world, "board/box" + std::to_string(b),
                 [b](engine::World& w, GameObject& root) { BuildBox(w, root, b); });
    for (int k = 0; k < 3; ++k)
        Register(world, "board/soldier" + std::to_string(k + 1),
                 [k](engine::World& w, GameObject& root) { BuildSoldier(w, root, k); });
    Register(world, "board/fireUp", BuildFireUp);
    // Model paths come from TuXiang and not from the row's key, so rows that share a TuXiang share
    // one template: Register skips the repeats. Only the number is captured, so the builder does
    // not depend on the row.
    for (const auto& [lv, row] : GameAllData::Instance().GetZuanShiGouMaiData()) {
        const int tuXiang = row.TuXiang;
        Register(
            world, "wuqi/" + std::to_string(tuXiang),
            [tuXiang](engine::World& w, GameObject& root) { BuildWeaponModel(w, root, tuXiang); });
    }
}

void BuildCamera(engine::World& world) {
    if (world.FindWithTag("MainCamera")) return;
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // From here the target is 19.5 units ahead and 15 down, which tilts the view about 38 degrees
    // below level.
    cam->transform().SetPosition({0.0f, 15.0f, -15.5f});
    cam->transform().LookAt({0.0f, 0.0f, 4.0f});
    cam->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
    // The view is framed by its vertical angle, so a wide window keeps the whole board at the
    // same size and only gains room at the sides: the wide-screen angle stays the same.
    cam->AddComponent<AdaptiveCamera>()->wideFieldOfView = 60.0f;
}

void BuildBoard(engine::World& world) {
    if (CombineController::instance) return;
    // Must come before the LoadTemplate calls below, which look these paths up.
    RegisterBoardTemplates(world);
    world.Build([&] {
        GameObject* root = world.CreateObject("CombineController");
        auto* ctl = root->AddComponent<CombineController>();
        // Pushed in order, so the template for box level b sits at index b - 1; the soldiers
        // follow the same pattern.
        for (int b = 1; b <= 6; ++b)
            ctl->box.push_back(world.resources().LoadTemplate("board/box" + std::to_string(b)));
        for (int k = 1; k <= 3; ++k)
            ctl->players.push_back(
                world.resources().LoadTemplate("board/soldier" + std::to_string(k)));
        GameObject* fireUp = world.resources().LoadTemplate("board/fireUp");

        // The tutorial's two steps: a merge in the front row, then onto the firing line.
        const BoardLayout layout = BoardLayout::Current();
        // Slot 0 of each kind is asked for only when both kinds exist; otherwise both hints stay
        // at z 0.
        const bool hasSlots = layout.MergeSlots() > 0 && layout.FiringPositions() > 0;
        const float frontRowZ = hasSlots ? layout.Place(SlotId::Merge(0)).z : 0.0f;
        const float firingLineZ = hasSlots ? layout.Place(SlotId::Firing(0)).z : 0.0f;
        // The sixth character of the name picks the row: '1' goes to the front merge row, anything
        // else to the firing line. Renaming a hint can therefore move it.
        for (const char* name : {"guide1", "guide2"}) {
            GameObject* hint =
                Part(world, *root, name, MeshShape::Box, {1.0f, 0.95f, 0.6f, 0.35f},
                     {0, 0.02f, name[5] == '1' ? frontRowZ : firingLineZ}, {10.0f, 0.02f, 0.12f});
            hint->SetActive(false);
        }

        // The glow under the pointer while a weapon is dragged.
        GameObject* marker = Part(world, *root, "dropGlow", MeshShape::Cylinder,
                                  {1.0f, 0.85f, 0.2f, 0.75f}, {0, 0, 0}, {1.95f, 0.03f, 1.95f});
        // Unlit, so scene lighting does not change the glow's colour.
        marker->GetComponent<MeshRenderer>()->SetLit(false);
        marker->SetActive(false);
        root->AddComponent<DropHighlight>()->marker = marker->ref();

        // Centred at z 25 with a length of 70, the road runs from -10 to 60. Its top lies at -0.1,
        // which is also the underside of the picture of a slot placed at height 0.
        GameObject* road = Part(world, *root, "Road", MeshShape::Box, {0.35f, 0.35f, 0.38f, 1},
                                {0, -0.2f, 25.0f}, {14.0f, 0.2f, 70.0f});
        road->SetLayer(GameLayer::Road);
        // Repeats the mesh size, because the mesh scale is not on the transform.
        road->AddComponent<engine::BoxCollider>()->SetSize({14.0f, 0.2f, 70.0f});

        GameObject* slots = world.CreateObject("Board", root);
        // Platforms are added in layout order, so index i in the controller's list is merge slot
        // i; the firing positions below are kept the same way.
        for (int i = 0; i < layout.MergeSlots(); ++i) {
            const SlotId id = SlotId::Merge(i);
            GameObject* slot = SlotObject(world, *slots, layout.Number(id), layout.Place(id),
                                          {1.8f, 0.1f, 1.8f}, {0.55f, 0.6f, 0.65f, 1});
            auto* wp = slot->AddComponent<WeaponsPlatform>();
            wp->imageAni = slot->Find("image")->GetComponent<engine::Animator>();
            ctl->weaponsPlatforms.emplace_back(wp);
        }

        // The firing positions get a parent of their own so that one movement carries them all
        // while the merge slots stay put. It starts at the controller's origin, so layout places
        // can serve as local positions.
        GameObject* line = world.CreateObject("FiringLine", root);
        auto* run = line->AddComponent<RunForward>();
        run->animator = Looks(*line, {"zero", "run"});
        // The controller holds the same animator that RunForward watches, so a state it sets there
        // moves the line.
        ctl->actionRun = run->animator;
        for (int i = 0; i < layout.FiringPositions(); ++i) {
            const SlotId id = SlotId::Firing(i);
            GameObject* pos = SlotObject(world, *line, layout.Number(id), layout.Place(id),
                                         {1.35f, 0.1f, 1.35f}, {0.45f, 0.5f, 0.35f, 1});
            auto* pp = pos->AddComponent<PlayerPlatform>();
            // All positions share this one template and do not get objects built from it here.
            pp->fireUpClone = fireUp;
            pp->imageAni = pos->Find("image")->GetComponent<engine::Animator>();
            ctl->playerPlatforms.emplace_back(pp);
        }
    });
}

}  // namespace vantrel::content
