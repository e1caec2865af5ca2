/*
 * Builds the weapon models and the soldier from box, cylinder, sphere and capsule parts. A model
 * number is split into a family and a step: the family picks the builder function and base colour,
 * and the step adds parts and brightens the colour. Each gun builder hangs its parts under the
 * given parent, pointing along +Z, and returns where the gun begins, ends and fires from.
 * BuildWeaponModel runs that path twice, once for the gun in hand and once for the board, and uses
 * the returned span to place the muzzle and to centre and size the board copy.
 */
#include "content/board/WeaponArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::MeshShape;
using glm::vec3;
using glm::vec4;

constexpr vec4 kMetal{0.24f, 0.26f, 0.3f, 1.0f};
constexpr vec4 kWood{0.5f, 0.31f, 0.16f, 1.0f};
// Gold marks the top step: each family brings it in at step 4, and the board pips use it too.
constexpr vec4 kGold{0.98f, 0.8f, 0.25f, 1.0f};
constexpr vec4 kSkin{0.92f, 0.76f, 0.6f, 1.0f};

// Indexed by WeaponFamily, so the order must match the cases in BuildGun. WeaponFamily clamps to
// 0-5, which keeps the index inside the array.
constexpr std::array<vec4, 6> kFamilyColour = {{
    {0.78f, 0.8f, 0.86f, 1.0f},   // pistol: bright steel
    {0.38f, 0.56f, 0.3f, 1.0f},   // rifle: olive
    {0.7f, 0.3f, 0.22f, 1.0f},    // shotgun: brick
    {0.3f, 0.48f, 0.8f, 1.0f},    // minigun: blue steel
    {0.92f, 0.55f, 0.15f, 1.0f},  // rocket launcher: orange
    {0.68f, 0.32f, 0.95f, 1.0f},  // energy cannon: violet
}};

// One part of a model: a shape placed in its parent, optionally unlit (glowing bits).
GameObject* Part(engine::World& world, GameObject& parent, MeshShape shape, vec4 colour, vec3 pos,
                 vec3 scale, vec3 euler = vec3(0.0f), bool lit = true) {
    GameObject* obj = world.CreateObject("part", &parent);
    obj->transform().SetLocalPosition(pos);
    obj->transform().SetLocalEulerAngles(euler);
    auto* mesh = obj->AddComponent<MeshRenderer>(shape, colour);
    // The size goes on the mesh and not on the transform, so the object itself keeps a local scale
    // of one.
    mesh->SetMeshScale(scale);
    mesh->SetLit(lit);
    return obj;
}

// A cylinder lying along Z from z0 to z1 at (x, y).
GameObject* Rod(engine::World& world, GameObject& parent, vec4 colour, float x, float y, float z0,
                float z1, float diameter, bool lit = true) {
    // The quarter turn about X lays the cylinder's own Y axis along Z, which is why the length
    // goes in the Y scale. It is halved because the cylinder mesh is two units tall. The pistol's
    // barrel from 0.3 to 0.42 gets its centre at 0.36 and a Y scale of 0.06.
    return Part(world, parent, MeshShape::Cylinder, colour, {x, y, (z0 + z1) * 0.5f},
                {diameter, (z1 - z0) * 0.5f, diameter}, {90.0f, 0.0f, 0.0f}, lit);
}

GameObject* Block(engine::World& world, GameObject& parent, vec4 colour, vec3 pos, vec3 size,
                  vec3 euler = vec3(0.0f)) {
    return Part(world, parent, MeshShape::Box, colour, pos, size, euler);
}

GameObject* Ball(engine::World& world, GameObject& parent, vec4 colour, vec3 pos, vec3 size,
                 bool lit = true) {
    return Part(world, parent, MeshShape::Sphere, colour, pos, size, vec3(0.0f), lit);
}

// A box from a to b (its long axis), `thick` across.
GameObject* Limb(engine::World& world, GameObject& parent, vec4 colour, vec3 a, vec3 b,
                 float thick) {
    GameObject* obj = world.CreateObject("limb", &parent);
    obj->transform().SetLocalPosition((a + b) * 0.5f);
    // The two ends must differ, since a zero-length vector has no direction to normalise.
    const vec3 d = glm::normalize(b - a);
    const vec3 z(0.0f, 0.0f, 1.0f);
    // For unit vectors the cross product's length is the sine of the angle between them and the
    // dot product is the cosine, so atan2 gives the full angle from 0 to 180 degrees. A rifle
    // bipod leg running (0.08, -0.26, 0.06) is about 0.28 long and turns about 78 degrees away
    // from +Z.
    const vec3 axis = glm::cross(z, d);
    const float s = glm::length(axis);
    // When the limb already runs along Z the axis has no length, and dividing by it would give
    // NaN. Leaving the rotation alone is right there even for -Z, because a box looks the same
    // from either end.
    if (s > 1e-5f)
        obj->transform().SetLocalRotation(glm::angleAxis(std::atan2(s, glm::dot(z, d)), axis / s));
    obj->AddComponent<MeshRenderer>(MeshShape::Box, colour)
        ->SetMeshScale({thick, thick, glm::length(b - a)});
    return obj;
}

vec4 Shade(vec4 c, float k) {
    // Factors above one brighten, and a channel that would pass 1 stops there while the others
    // keep growing, so strong shading drifts towards white. Alpha is left as it was.
    return {glm::min(vec3(c) * k, vec3(1.0f)), c.a};
}

// Where the gun ends: the stand centres it and the soldier's shots leave from the muzzle.
struct GunSpan {
    // These are figures written by hand in each builder, not measured from the parts, so a part
    // that lengthens a gun needs its span changed as well. The board copy is fitted from back and
    // front, and the held gun uses the muzzle point.
    float back = 0.0f;
    float front = 0.0f;
    vec3 muzzle{0.0f};
};

GunSpan Pistol(engine::World& w, GameObject& g, vec4 c, int step) {
    Block(w, g, kMetal, {0, 0.0f, 0.1f}, {0.09f, 0.07f, 0.3f});
    Block(w, g, c, {0, 0.08f, 0.12f}, {0.1f, 0.1f, 0.38f});
    Rod(w, g, kMetal, 0, 0.08f, 0.3f, 0.42f, 0.05f);
    Block(w, g, Shade(kMetal, 1.3f), {0, -0.12f, -0.03f}, {0.08f, 0.22f, 0.11f}, {-15, 0, 0});
    float front = 0.42f;
    // The step tests are cumulative, not exclusive: step 3 also gets the parts of steps 1 and 2.
    // The other builders follow the same scheme.
    if (step >= 1) {
        Block(w, g, kMetal, {0, 0.145f, -0.04f}, {0.06f, 0.03f, 0.03f});
        Block(w, g, kMetal, {0, 0.145f, 0.28f}, {0.025f, 0.03f, 0.025f});
    }
    // The block at the barrel's end reaches past the old tip at 0.42, so the front, and with it
    // the muzzle point, moves out to 0.5.
    if (step >= 2) {
        Block(w, g, Shade(c, 0.7f), {0, 0.08f, 0.46f}, {0.12f, 0.12f, 0.09f});
        front = 0.5f;
    }
    if (step >= 3) {
        Block(w, g, kMetal, {0, -0.01f, 0.3f}, {0.05f, 0.05f, 0.16f});
        Ball(w, g, {1.0f, 0.2f, 0.15f, 1}, {0, -0.01f, 0.39f}, vec3(0.045f), false);
    }
    if (step >= 4) {
        Block(w, g, kGold, {0, -0.27f, -0.07f}, {0.07f, 0.12f, 0.09f}, {-15, 0, 0});
        Block(w, g, kGold, {0.052f, 0.08f, 0.12f}, {0.01f, 0.03f, 0.3f});
        Block(w, g, kGold, {-0.052f, 0.08f, 0.12f}, {0.01f, 0.03f, 0.3f});
    }
    return {-0.1f, front, {0, 0.08f, front}};
}

GunSpan Rifle(engine::World& w, GameObject& g, vec4 c, int step) {
    Block(w, g, c, {0, 0.05f, 0.15f}, {0.11f, 0.14f, 0.5f});
    Rod(w, g, kMetal, 0, 0.07f, 0.4f, 0.88f, 0.05f);
    Block(w, g, Shade(c, 0.6f), {0, 0.0f, -0.24f}, {0.09f, 0.17f, 0.32f}, {-6, 0, 0});
    Block(w, g, kMetal, {0, -0.12f, 0.25f}, {0.07f, 0.2f, 0.1f}, {15, 0, 0});
    Block(w, g, kMetal, {0, -0.1f, 0.0f}, {0.07f, 0.16f, 0.08f}, {-15, 0, 0});
    float front = 0.88f;
    if (step >= 1) {
        Rod(w, g, kMetal, 0, 0.2f, 0.02f, 0.3f, 0.07f);
        Block(w, g, kMetal, {0, 0.15f, 0.16f}, {0.03f, 0.05f, 0.05f});
    }
    if (step >= 2) Block(w, g, Shade(c, 0.8f), {0, 0.07f, 0.56f}, {0.09f, 0.09f, 0.3f});
    if (step >= 3) {
        Limb(w, g, kMetal, {0.0f, 0.04f, 0.74f}, {0.08f, -0.22f, 0.8f}, 0.025f);
        Limb(w, g, kMetal, {0.0f, 0.04f, 0.74f}, {-0.08f, -0.22f, 0.8f}, 0.025f);
    }
    if (step >= 4) {
        // The block is centred at 0.93 and 0.1 deep, so it ends at 0.98, which becomes the new
        // front.
        Block(w, g, kGold, {0, 0.07f, 0.93f}, {0.09f, 0.09f, 0.1f});
        Ball(w, g, {0.5f, 0.9f, 1.0f, 1}, {0, 0.2f, 0.31f}, {0.06f, 0.06f, 0.02f}, false);
        front = 0.98f;
    }
    return {-0.4f, front, {0, 0.07f, front}};
}

GunSpan Shotgun(engine::World& w, GameObject& g, vec4 c, int step) {
    Block(w, g, c, {0, 0.04f, 0.12f}, {0.14f, 0.13f, 0.32f});
    Rod(w, g, kMetal, 0.037f, 0.08f, 0.25f, 0.95f, 0.065f);
    Rod(w, g, kMetal, -0.037f, 0.08f, 0.25f, 0.95f, 0.065f);
    Block(w, g, kWood, {0, 0.0f, 0.6f}, {0.12f, 0.07f, 0.26f});
    Block(w, g, kWood, {0, -0.04f, -0.25f}, {0.1f, 0.16f, 0.36f}, {-10, 0, 0});
    Block(w, g, kMetal, {0, -0.1f, 0.02f}, {0.07f, 0.15f, 0.08f}, {-15, 0, 0});
    // Three short rods stacked at heights -0.08, -0.03 and 0.02 on the right side of the stock.
    if (step >= 1)
        for (int i = 0; i < 3; ++i)
            Rod(w, g, {0.85f, 0.15f, 0.1f, 1}, 0.06f, -0.08f + 0.05f * static_cast<float>(i), -0.3f,
                -0.2f, 0.035f);
    if (step >= 2) Rod(w, g, kMetal, 0.0f, 0.14f, 0.25f, 0.9f, 0.055f);
    // Turned a quarter about Z, the cylinder lies across the gun, so its flat round faces look
    // left and right.
    if (step >= 3)
        Part(w, g, MeshShape::Cylinder, Shade(c, 0.7f), {0, -0.12f, 0.25f}, {0.2f, 0.05f, 0.2f},
             {0, 0, 90});
    if (step >= 4)
        for (float z : {0.45f, 0.8f}) Rod(w, g, kGold, 0.0f, 0.09f, z, z + 0.04f, 0.17f);
    // No step adds anything beyond the twin barrels, so the span is fixed. The muzzle sits at x 0,
    // between the barrels at 0.037 either side.
    return {-0.43f, 0.95f, {0, 0.08f, 0.95f}};
}

GunSpan Minigun(engine::World& w, GameObject& g, vec4 c, int step) {
    // Four barrels at step 0 and eight at step 4, spaced evenly on a circle of radius 0.075. Even
    // with eight, neighbours are about 0.057 apart, more than their 0.036 diameter, so they don't
    // merge.
    const int barrels = 4 + step;
    for (int i = 0; i < barrels; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(barrels);
        Rod(w, g, kMetal, 0.075f * std::cos(a), 0.06f + 0.075f * std::sin(a), 0.2f, 0.92f, 0.036f);
    }
    // The clamps are 0.22 across, enough to enclose the barrel ring, whose outer edge measures
    // 0.075 * 2 + 0.036 = 0.186.
    const vec4 clamp = step >= 4 ? kGold : Shade(c, 0.8f);
    Rod(w, g, clamp, 0, 0.06f, 0.55f, 0.6f, 0.22f);
    Rod(w, g, clamp, 0, 0.06f, 0.84f, 0.88f, 0.22f);
    Rod(w, g, c, 0, 0.06f, -0.18f, 0.22f, 0.24f);
    Block(w, g, kMetal, {0, 0.22f, 0.02f}, {0.04f, 0.04f, 0.3f});
    Block(w, g, kMetal, {0, -0.1f, -0.02f}, {0.07f, 0.16f, 0.08f}, {-15, 0, 0});
    if (step >= 2) Block(w, g, Shade(c, 0.6f), {0.17f, 0.0f, 0.0f}, {0.12f, 0.18f, 0.22f});
    if (step >= 3)
        Limb(w, g, {0.85f, 0.7f, 0.3f, 1}, {0.12f, -0.05f, 0.05f}, {0.05f, 0.0f, 0.2f}, 0.05f);
    return {-0.2f, 0.92f, {0, 0.06f, 0.92f}};
}

GunSpan Rocket(engine::World& w, GameObject& g, vec4 c, int step) {
    std::array<float, 3> tubes = {0.0f, 0.24f, -0.24f};
    // One tube up to step 2, two at step 3, three at step 4. The centre tube comes first in the
    // list, so it is present at every step and the muzzle can stay on its axis.
    const int count = step >= 4 ? 3 : step >= 3 ? 2 : 1;
    const vec4 warhead = step >= 4 ? kGold : vec4{0.85f, 0.2f, 0.15f, 1};
    for (int i = 0; i < count; ++i) {
        const float x = tubes[static_cast<size_t>(i)];
        Rod(w, g, i == 0 ? c : Shade(c, 0.8f), x, 0.12f, -0.32f, 0.72f, 0.22f);
        Part(w, g, MeshShape::Capsule, warhead, {x, 0.12f, 0.8f}, {0.15f, 0.1f, 0.15f}, {90, 0, 0});
        if (step >= 1) Rod(w, g, kMetal, x, 0.12f, -0.38f, -0.3f, 0.28f);
    }
    Block(w, g, kMetal, {0, -0.08f, 0.05f}, {0.07f, 0.18f, 0.08f}, {-10, 0, 0});
    Block(w, g, kMetal, {0, -0.07f, 0.35f}, {0.06f, 0.14f, 0.07f});
    Block(w, g, kMetal, {0.14f, 0.2f, 0.25f}, {0.05f, 0.08f, 0.14f});
    if (step >= 2)
        for (int i = 0; i < 4; ++i)
            Part(w, g, MeshShape::Box, Shade(c, 0.6f), {0, 0.12f, 0.62f}, {0.34f, 0.02f, 0.1f},
                 {0, 0, 45.0f + 90.0f * static_cast<float>(i)});
    return {-0.38f, 0.9f, {0, 0.12f, 0.9f}};
}

GunSpan Energy(engine::World& w, GameObject& g, vec4 c, int step) {
    const vec4 glow = Shade(c, 1.6f);
    Ball(w, g, c, {0, 0.06f, 0.0f}, vec3(0.3f));
    Rod(w, g, kMetal, 0, 0.06f, 0.1f, 0.82f, 0.08f);
    Block(w, g, kMetal, {0, -0.12f, -0.02f}, {0.07f, 0.17f, 0.08f}, {-15, 0, 0});
    Block(w, g, Shade(c, 0.6f), {0, 0.02f, -0.22f}, {0.1f, 0.14f, 0.2f});
    const int rings = 2 + step;
    for (int i = 0; i < rings; ++i) {
        // Dividing by the ring count and not by one less keeps the last ring short of 0.77: two
        // rings sit at 0.22 and 0.495. More rings pack closer along the same stretch of barrel.
        const float z = 0.22f + 0.55f * static_cast<float>(i) / static_cast<float>(rings);
        Rod(w, g, step >= 4 && i % 2 == 0 ? kGold : glow, 0, 0.06f, z, z + 0.035f, 0.2f, false);
    }
    // The glowing ball grows from 0.12 to 0.2 across with the step. Its centre stays at 0.86, so
    // the front and the muzzle are worked out from its radius, giving 0.92 at step 0 and 0.96 at
    // step 4.
    const float tip = 0.12f + 0.02f * static_cast<float>(step);
    Ball(w, g, glow, {0, 0.06f, 0.86f}, vec3(tip), false);
    if (step >= 3)
        for (float x : {0.12f, -0.12f}) Rod(w, g, glow, x, 0.06f, 0.05f, 0.5f, 0.04f, false);
    return {-0.32f, 0.86f + tip * 0.5f, {0, 0.06f, 0.86f + tip * 0.5f}};
}

// Adds the gun's parts straight under the parent and leaves the parent's own transform alone. The
// same number gives the same span on every call, which lets BuildWeaponModel reuse the first
// result for its second copy.
GunSpan BuildGun(engine::World& world, GameObject& parent, int tuXiang) {
    const vec4 c = WeaponColour(tuXiang);
    const int step = WeaponStep(tuXiang);
    switch (WeaponFamily(tuXiang)) {
        case 0:
            return Pistol(world, parent, c, step);
        case 1:
            return Rifle(world, parent, c, step);
        case 2:
            return Shotgun(world, parent, c, step);
        case 3:
            return Minigun(world, parent, c, step);
        case 4:
            return Rocket(world, parent, c, step);
        default:
            return Energy(world, parent, c, step);
    }
}

}  // namespace

int WeaponFamily(int tuXiang) {
    // Integer division groups the numbers in fives from 1: 5 gives 0, 6 gives 1 and 30 gives 5.
    // The clamp holds numbers below 1 in family 0 and those above 30 in family 5.
    return std::clamp((tuXiang - 1) / 5, 0, 5);
}

int WeaponStep(int tuXiang) {
    // Tested first because the remainder would wrap: 31 would otherwise come out as step 0.
    if (tuXiang > 30) return 4;
    // 13 gives 12 % 5 = 2. In C++ the remainder of a negative number is not positive, so the lower
    // clamp turns numbers below 1 into step 0.
    return std::clamp((tuXiang - 1) % 5, 0, 4);
}

vec4 WeaponColour(int tuXiang) {
    // The factor runs from 0.8 at step 0 to 1.12 at step 4, so the table's own colour falls
    // between steps 2 and 3.
    return Shade(kFamilyColour[static_cast<size_t>(WeaponFamily(tuXiang))],
                 0.8f + 0.08f * static_cast<float>(WeaponStep(tuXiang)));
}

void BuildWeaponModel(engine::World& world, GameObject& root, int tuXiang) {
    // Created before "board" so that it becomes child 0, the order the header promises.
    GameObject* held = world.CreateObject("held", &root);
    const GunSpan span = BuildGun(world, *held, tuXiang);
    GameObject* muzzle = world.CreateObject("Wq_qk", held);
    muzzle->transform().SetLocalPosition(span.muzzle);

    // The pips hang from this object and not from the stand, so the gun's tilt and scale don't
    // reach them. They sit 0.2 apart and centred: three pips land at x -0.2, 0 and 0.2.
    GameObject* board = world.CreateObject("board", &root);
    // The gun lies side-on to the camera, tipped back towards it so its profile shows.
    GameObject* stand = world.CreateObject("gun", board);
    stand->transform().SetLocalPosition({0, 0.6f, 0.05f});
    // The right-hand turn applies first: it swings the barrel from +Z to +X, and the tilt about X
    // then rolls the gun about its own length, leaving the barrel level.
    stand->transform().SetLocalRotation(glm::angleAxis(glm::radians(40.0f), vec3(1, 0, 0)) *
                                        glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0)));
    const float length = span.front - span.back;
    // Guns are scaled to a length of 2.3, but never by more than 2.8. A rifle of step 0 is 1.28
    // long and gets about 1.8; a pistol of 0.52 would need 4.4 and is held at 2.8, so it still
    // looks small.
    stand->transform().SetLocalScale(vec3(std::min(2.8f, 2.3f / length)));
    GameObject* gun = world.CreateObject("shape", stand);
    // Shifts the gun so the middle of its span lies on the stand's origin, which is where it turns
    // and scales. The step 0 rifle spans -0.4 to 0.88, so it moves by -0.24 and ends up even on
    // both sides.
    gun->transform().SetLocalPosition({0, 0, -(span.front + span.back) * 0.5f});
    BuildGun(world, *gun, tuXiang);
    // One pip per step at the stand's front edge: the level within the family.
    const int pips = WeaponStep(tuXiang) + 1;
    // Small tipped cubes: a sphere costs fifty times the triangles of a box, and a full board
    // shows fifty pips.
    for (int i = 0; i < pips; ++i)
        Part(world, *board, MeshShape::Box, kGold,
             {(static_cast<float>(i) - (pips - 1) * 0.5f) * 0.2f, 0.1f, -0.55f}, vec3(0.11f),
             {0.0f, 45.0f, 0.0f}, false);
    // The board form is what a merge slot shows.
    held->SetActive(false);
}

void BuildSoldierBody(engine::World& world, GameObject& root, vec4 uniform) {
    const vec4 dark = Shade(uniform, 0.6f);
    // The legs are 0.6 tall and centred at 0.3, so the soles rest at the root's height of zero.
    Block(world, root, dark, {0.12f, 0.3f, 0}, {0.17f, 0.6f, 0.2f});
    Block(world, root, dark, {-0.12f, 0.3f, 0}, {0.17f, 0.6f, 0.2f});
    Part(world, root, MeshShape::Capsule, uniform, {0, 0.95f, 0}, {0.52f, 0.36f, 0.38f});
    Block(world, root, Shade(uniform, 0.45f), {0, 0.7f, 0}, {0.5f, 0.08f, 0.38f});
    Ball(world, root, kSkin, {0, 1.5f, 0.02f}, vec3(0.36f));
    // Wider and deeper than the 0.36 head and set higher, so it covers the crown and leaves the
    // face showing. The flat block that follows forms a brim towards +Z, the way the soldier
    // faces.
    Ball(world, root, Shade(uniform, 0.85f), {0, 1.6f, 0}, {0.42f, 0.26f, 0.44f});
    Block(world, root, Shade(uniform, 0.85f), {0, 1.57f, 0.15f}, {0.3f, 0.04f, 0.2f});
    // Right hand at the grip ("hand"), left hand under the front of the gun.
    const vec3 gripHand(0.25f, 1.1f, 0.35f), frontHand(0.1f, 1.08f, 0.62f);
    // Each arm ends at the centre of its hand block, so moving a hand point moves both together.
    Limb(world, root, uniform, {0.27f, 1.28f, 0.0f}, gripHand, 0.13f);
    Limb(world, root, uniform, {-0.27f, 1.28f, 0.0f}, frontHand, 0.13f);
    Block(world, root, kSkin, gripHand, vec3(0.11f));
    Block(world, root, kSkin, frontHand, vec3(0.11f));
}

}  // namespace vantrel::content
