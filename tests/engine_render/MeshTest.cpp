#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>

using namespace engine;

namespace {

struct ShapeCase {
    MeshShape shape;
    glm::vec3 min, max;
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, HaveTheUnitSizeAndOutwardNormals) {
    const ShapeCase& c = GetParam();
    const MeshData mesh = BuildMesh(c.shape);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());

    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // Closed shapes are convex around their centre, so a normal never points inwards.
        const bool closed = c.shape != MeshShape::Plane && c.shape != MeshShape::Quad;
        if (closed) {
            EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
        }
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-4f) << MeshShapeName(c.shape) << " axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 1e-4f) << MeshShapeName(c.shape) << " axis " << a;
    }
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

}  // namespace
