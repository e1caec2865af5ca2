#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

struct ShapeCase {
    MeshShape shape;
    glm::vec3 min, max;
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, HaveTheUnitSizeOutwardNormalsAndWindingAtEveryDetail) {
    const ShapeCase& c = GetParam();
    // Closed shapes are convex around their centre, so a normal never points inwards.
    const bool closed = IsClosed(c.shape);
    EXPECT_EQ(closed, c.shape != MeshShape::Plane && c.shape != MeshShape::Quad);
    for (int detail = 0; detail < kMeshDetailLevels; ++detail) {
        SCOPED_TRACE(detail);
        const MeshData mesh = BuildMesh(c.shape, detail);
        ASSERT_FALSE(mesh.vertices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());

        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            if (closed) {
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
            }
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << MeshShapeName(c.shape) << " axis " << a;
            EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << MeshShapeName(c.shape) << " axis " << a;
        }
        // Counter-clockwise seen from outside: a renderer that skips back faces keeps them all.
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[t]];
            const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[t + 2]];
            const glm::vec3 facing = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(facing) < 1e-7f) continue;  // the degenerate ones at a pole
            EXPECT_GT(glm::dot(facing, a.normal + b.normal + d.normal), 0.0f)
                << MeshShapeName(c.shape) << " triangle " << t / 3;
        }
    }
}

// The coarser mesh chosen for a round shape of a given size on screen keeps its outline within
// a third of a pixel of the circle, measured on the mesh's own equator.
TEST(MeshDetail, CoarserMeshesOnlyWhereTheOutlineStaysWithinAThirdOfAPixel) {
    auto equatorGap = [](int detail) {
        // The nearest point of the equator's chords to the centre of the unit sphere.
        const MeshData m = BuildMesh(MeshShape::Sphere, detail);
        float nearest = 1.0f;
        for (size_t t = 0; t < m.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 p = m.vertices[m.indices[t + e]].position;
                const glm::vec3 q = m.vertices[m.indices[t + (e + 1) % 3]].position;
                if (std::abs(p.y) < 1e-5f && std::abs(q.y) < 1e-5f && p != q)
                    nearest = std::min(nearest, glm::length(0.5f * (p + q)));
            }
        return (0.5f - nearest) / 0.5f;  // a share of the radius
    };
    EXPECT_EQ(MeshDetailFor(1000.0f), 0);
    EXPECT_EQ(MeshDetailFor(1.0f), kMeshDetailLevels - 1);
    int previous = kMeshDetailLevels - 1;
    for (float radiusPx : {0.5f, 2.0f, 4.0f, 6.0f, 9.0f, 12.0f, 20.0f, 60.0f}) {
        SCOPED_TRACE(radiusPx);
        const int detail = MeshDetailFor(radiusPx);
        EXPECT_LE(detail, previous);  // larger never gets coarser
        previous = detail;
        if (detail > 0) {
            EXPECT_LE(radiusPx * equatorGap(detail), 1.0f / 3.0f + 0.01f);
        }
    }
    EXPECT_GT(equatorGap(kMeshDetailLevels - 1), equatorGap(0));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapes,
    ::testing::Values(ShapeCase{MeshShape::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      ShapeCase{MeshShape::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
                      ShapeCase{MeshShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{MeshShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{MeshShape::Plane, {-5, 0, -5}, {5, 0, 5}},
                      ShapeCase{MeshShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& param) { return std::string(MeshShapeName(param.param.shape)); });

TEST(RenderListTest, DrawsVisibleMeshesOpaqueFirstAndSeeThroughFarToNear) {
    World world;
    Camera* cam = world.CreateObject("cam")->AddComponent<Camera>();
    auto add = [&](const char* name, float z, float alpha, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition({0, 0, z});
        return o->AddComponent<MeshRenderer>(MeshShape::Box, glm::vec4(1, 1, 1, alpha));
    };
    add("farSolid", 20, 1);
    add("nearSolid", 5, 1);
    add("nearGlass", 6, 0.5f);
    add("farGlass", 30, 0.5f);
    add("invisible", 7, 0.0f);
    add("disabled", 8, 1)->SetEnabled(false);
    GameObject* hidden = world.CreateObject("hidden");
    add("underHidden", 9, 1, hidden);
    hidden->SetActive(false);
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetPosition({0, 0, 10});
    MeshRenderer* child = add("child", 12, 1, parent);
    child->SetMeshOffset({0, 0, 1});  // the shape sits 1 unit ahead of its object

    std::vector<MeshDrawItem> items;
    CollectMeshDraws(world, *cam, items);
    std::vector<float> depths;
    for (const MeshDrawItem& d : items) depths.push_back(d.depth);
    EXPECT_EQ(depths, (std::vector<float>{5, 13, 20, 30, 6}));
}

// What the order decides stays: opaque meshes join by mesh whatever their distance (the depth
// buffer sorts them out) and stay near to far within it; see-through ones keep their
// far-to-near order and join only their neighbours; mirrored and see-through shapes keep their
// back faces.
TEST(RenderListTest, BatchesOpaqueMeshesTogetherAndKeepsTheSeeThroughOrder) {
    const glm::mat4 one(1.0f);
    const glm::mat4 mirrored = glm::scale(one, {-1.0f, 1.0f, 1.0f});
    auto item = [](MeshShape shape, float depth, float alpha, int detail = 0,
                   glm::mat4 model = glm::mat4(1.0f)) {
        return MeshDrawItem{shape, model, {1, 1, 1, alpha}, true, depth, detail};
    };
    std::vector<MeshDrawItem> items = {
        // Opaque, near to far, as collected.
        item(MeshShape::Sphere, 1, 1), item(MeshShape::Box, 2, 1), item(MeshShape::Sphere, 3, 1, 2),
        item(MeshShape::Sphere, 4, 1), item(MeshShape::Box, 5, 1, 0, mirrored),
        item(MeshShape::Plane, 6, 1),
        // See-through, far to near.
        item(MeshShape::Box, 30, 0.5f), item(MeshShape::Box, 20, 0.5f),
        item(MeshShape::Sphere, 10, 0.5f), item(MeshShape::Box, 5, 0.5f)};
    std::vector<MeshBatch> batches;
    BatchMeshDraws(items, batches);

    struct Expected {
        MeshShape shape;
        int detail;
        bool seeThrough, cull;
        std::vector<float> depths;
    };
    const std::vector<Expected> expected = {
        {MeshShape::Box, 0, false, true, {2}},       {MeshShape::Box, 0, false, false, {5}},
        {MeshShape::Sphere, 0, false, true, {1, 4}}, {MeshShape::Sphere, 2, false, true, {3}},
        {MeshShape::Plane, 0, false, false, {6}},    {MeshShape::Box, 0, true, false, {30, 20}},
        {MeshShape::Sphere, 0, true, false, {10}},   {MeshShape::Box, 0, true, false, {5}}};
    ASSERT_EQ(batches.size(), expected.size());
    size_t next = 0;
    for (size_t b = 0; b < batches.size(); ++b) {
        SCOPED_TRACE(b);
        const MeshBatch& got = batches[b];
        EXPECT_EQ(got.shape, expected[b].shape);
        EXPECT_EQ(got.detail, expected[b].detail);
        EXPECT_EQ(got.seeThrough, expected[b].seeThrough);
        EXPECT_EQ(got.cullBackFaces, expected[b].cull);
        EXPECT_EQ(got.first, next);  // the batches tile the list
        std::vector<float> depths;
        for (size_t i = got.first; i < got.first + got.count; ++i) depths.push_back(items[i].depth);
        EXPECT_EQ(depths, expected[b].depths);
        next = got.first + got.count;
    }
    EXPECT_EQ(next, items.size());
}

// A sphere far down the road is drawn coarser than one in front of the camera.
TEST(RenderListTest, RoundShapesSmallOnScreenGetCoarserMeshes) {
    World world;
    Camera* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->gameObject().SetTag("MainCamera");
    auto add = [&](MeshShape shape, float z) {
        GameObject* o = world.CreateObject("m");
        o->transform().SetPosition({0, 0, z});
        o->AddComponent<MeshRenderer>(shape);
    };
    add(MeshShape::Sphere, 2.0f);
    add(MeshShape::Sphere, 200.0f);
    add(MeshShape::Box, 200.0f);
    std::vector<MeshDrawItem> items;
    CollectMeshDraws(world, *cam, items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].detail, 0);
    EXPECT_EQ(items[1].detail, kMeshDetailLevels - 1);
    EXPECT_EQ(items[2].detail, 0);  // a box has one mesh
}

}  // namespace
