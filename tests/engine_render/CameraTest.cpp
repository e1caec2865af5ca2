/*
 * Checks that a camera maps world points to screen pixels and back, and that the world picks the
 * right camera as its main one. The parameterised fixture builds one posed camera per case inside
 * its own world. The first test pins down the direction of the screen axes, and the second goes
 * through WorldToScreenPoint and back through ScreenPointToRay. The remaining tests use plain
 * worlds with exact pixel values and with cameras being switched off.
 */
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct CameraCase {
    std::string name;
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
    float fov;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
  protected:
    World world;
    Camera* camera = nullptr;

    void SetUp() override {
        const CameraCase& c = GetParam();
        GameObject* o = world.CreateObject("cam");
        o->transform().SetPosition(c.position);
        o->transform().SetEulerAngles(c.euler);
        camera = o->AddComponent<Camera>();
        camera->SetOrthographic(c.orthographic);
        camera->SetFieldOfView(c.fov);
    }
    Transform& t() { return camera->transform(); }
};

TEST_P(CameraProjection, ScreenAxesFollowTheCamera) {
    // A point straight ahead lands in the middle; right and up of the camera land right of and
    // above the middle (a mirrored view would swap left and right).
    const glm::vec3 ahead = t().position() + t().forward() * 10.0f;
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
    // No case sets a screen size, so this is the middle of the default 720 by 1280 screen.
    EXPECT_NEAR(centre.x, 360.0f, 0.01f);
    EXPECT_NEAR(centre.y, 640.0f, 0.01f);
    // The z of a screen point is the depth along forward in world units, not a 0 to 1 depth value.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);

    const glm::vec3 right = camera->WorldToScreenPoint(ahead + t().right());
    const glm::vec3 up = camera->WorldToScreenPoint(ahead + t().up());
    EXPECT_GT(right.x, centre.x + 1.0f);
    EXPECT_NEAR(right.y, centre.y, 0.01f);
    EXPECT_GT(up.y, centre.y + 1.0f);
    EXPECT_NEAR(up.x, centre.x, 0.01f);
}

TEST_P(CameraProjection, RayThroughAScreenPointHitsTheWorldPoint) {
    // Offsets are in camera space with z ahead. With the 16 degree view, half the view height at
    // depth 12 is about 1.7, so y = -3 falls off screen and must still survive the round trip.
    for (glm::vec3 offset : {glm::vec3(0, 0, 5), glm::vec3(2, -3, 12), glm::vec3(-4, 6, 40)}) {
        const glm::vec3 p = t().TransformPoint(offset);
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
        // The ray starts on the near plane and runs away from the camera, through p.
        EXPECT_NEAR(glm::dot(ray.origin - t().position(), t().forward()), camera->nearClipPlane(),
                    1e-3f);
        // The direction has unit length, so this dot product is the distance along the ray to the
        // point nearest p.
        const float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        // The tolerance grows with distance, to about 0.04 at 40 units.
        EXPECT_LT(glm::length(ray.GetPoint(along) - p), 1e-3f * (1.0f + along)) << offset.z;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjection,
    ::testing::Values(CameraCase{"AtOrigin", {0, 0, 0}, {0, 0, 0}, false, 60},
                      CameraCase{"LookingDownOnTheBoard", {0, 12, -8}, {50, 0, 0}, false, 35},
                      CameraCase{"TurnedAndRolled", {3, 1, 2}, {10, 120, 15}, false, 75},
                      CameraCase{"LookingBack", {0, 2, 30}, {0, 180, 0}, false, 16},
                      CameraCase{"Orthographic", {1, 5, -3}, {30, 45, 0}, true, 60}),
    [](const auto& param) { return param.param.name; });

TEST(CameraProjectionTest, PerspectiveShrinksWithDistanceAndUsesTheScreenAspect) {
    World world;
    world.SetScreenSize(450, 800);
    Camera* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->SetFieldOfView(90.0f);
    // With a 90 degree vertical view, a point at height d and depth d is on the top edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 10, 10}).y, 800.0f, 0.01f);
    // Half of the top edge's height at the same depth: 400 + 0.5 * 400 = 600.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 10}).y, 600.0f, 0.01f);
    // Horizontally the half-width is aspect * depth.
    EXPECT_NEAR(cam->WorldToScreenPoint({10 * 450.0f / 800.0f, 0, 10}).x, 450.0f, 0.01f);
    // A negative depth is how a caller can tell that a point lies behind the camera.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST(CameraMainTest, PrefersAnEnabledMainCameraThenAnyEnabledCamera) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);

    Camera* plain = world.CreateObject("plain")->AddComponent<Camera>();
    GameObject* mainObj = world.CreateObject("main");
    mainObj->SetTag("MainCamera");
    Camera* tagged = mainObj->AddComponent<Camera>();
    // The tag wins even though the plain camera was created first.
    EXPECT_EQ(Camera::Main(world), tagged);

    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), plain);

    // Enabled again first, so that only the inactive object can rule this camera out.
    tagged->SetEnabled(true);
    mainObj->SetActive(false);
    EXPECT_EQ(Camera::Main(world), plain);

    plain->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
