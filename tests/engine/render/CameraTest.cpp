/*
 * Checks how a camera turns world points into screen and viewport points and back, and how cameras
 * are found, ordered and limited to layers. The projection tests run once per CameraCase and need
 * no expected pixels, since they go out and return to the same point. The basic tests use simple
 * cameras whose results can be worked out by hand. The screen size is shared static state, so
 * tests that expect exact pixels set it first. Screen points start at the bottom left, and their z
 * is the distance in front of the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "support/CaseNames.h"

using namespace engine;

namespace {

using kftest::operator<<; // cases print as their names

// Compares each axis by itself, so a failure shows which one is off, with what naming the case.
void ExpectVecNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One camera setup. The viewport holds x, y, width and height as fractions of the screen: {0.5,
// 0.25, 0.5, 0.5} on 1280x720 starts at (640, 180) and covers 640x360.
struct CameraCase {
    const char* label;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec4 viewport;
};

class CameraProjection : public rendertest::RenderTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    // Sets both the orthographic size and the field of view, as the flag decides which of them
    // counts.
    Camera* Make(const CameraCase& c) {
        GameObject* o = GameObject::Create("Cam");
        o->GetTransform().SetPosition(c.position);
        o->GetTransform().SetEulerAngles(c.euler);
        Camera* cam = o->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->orthographicSize = 4.0f;
        cam->fieldOfView = 50.0f;
        cam->rect = c.viewport;
        return cam;
    }
};

TEST_P(CameraProjection, WorldToScreenAndBackIsTheSamePoint) {
    Screen::SetSize(1280, 720);
    Camera* cam = Make(GetParam());
    // All of these lie in front of every camera in the table. A point in the plane of a
    // perspective camera would have no screen position, as it means dividing by zero.
    const glm::vec3 points[] = {{0, 0, 0}, {2.5f, -1.0f, 0}, {-3, 2, 4}, {1, 1, 10}};
    for (const glm::vec3& p : points) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        // s keeps its z from the first conversion. Without that depth a screen position stands for
        // a whole line of points, not one.
        ExpectVecNear(cam->ScreenToWorldPoint(s), p, 1e-3f, GetParam().label);
        glm::vec3 v = cam->WorldToViewportPoint(p);
        ExpectVecNear(cam->ViewportToWorldPoint(v), p, 1e-3f, GetParam().label);
    }
}

TEST_P(CameraProjection, ARayFromAScreenPointPassesThroughWhatIsThere) {
    Camera* cam = Make(GetParam());
    const glm::vec3 target{1.5f, -0.5f, 2.0f};
    glm::vec3 s = cam->WorldToScreenPoint(target);
    // Only x and y go in, so the depth is lost and the result is a line through the pixel.
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane and reaches the target.
    EXPECT_NEAR(cam->WorldToCameraPoint(ray.origin).z, cam->nearClipPlane, 1e-4f);
    // The distance along the ray to the point nearest the target, which holds only for a direction
    // of length 1. GetPoint(along) equals the target only if the ray really passes through it.
    float along = glm::dot(target - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    ExpectVecNear(ray.GetPoint(along), target, 1e-3f, GetParam().label);
    if (GetParam().orthographic)
        ExpectVecNear(ray.direction, cam->GetTransform().Forward(), 1e-5f, "orthographic rays run straight ahead");
}

// The turned cases bring in rotation and the half viewport an offset and a scale. Labels become
// test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraProjection,
                         ::testing::Values(CameraCase{"ortho", true, {0, 1, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                                           CameraCase{"ortho_turned", true, {3, 0, -10}, {0, 20, 5}, {0, 0, 1, 1}},
                                           CameraCase{"perspective", false, {0, 2, -20}, {0, 0, 0}, {0, 0, 1, 1}},
                                           CameraCase{"perspective_turned", false, {-2, 3, -15}, {10, -15, 0}, {0, 0, 1, 1}},
                                           CameraCase{"half_viewport", false, {0, 0, -10}, {0, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.label); });

using CameraBasics = rendertest::RenderTest;

TEST_F(CameraBasics, OrthographicSizeIsHalfTheHeight) {
    Screen::SetSize(1280, 720);
    GameObject* o = GameObject::Create("Cam");
    o->GetTransform().SetPosition({0, 0, -10});
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 5.0f;
    // 720 pixels cover 10 units, so one unit is 72 pixels. The origin lies mid-screen, and its z
    // of 10 is the distance from the camera at -10.
    ExpectVecNear(cam->WorldToScreenPoint({0, 0, 0}), {640, 360, 10}, 1e-3f, "centre");
    ExpectVecNear(cam->WorldToScreenPoint({0, 5, 0}), {640, 720, 10}, 1e-3f, "top edge");
    // The width follows from the screen's shape: about 8.89 units to each side, times 72 is 640
    // pixels, so -halfWidth lands on x = 0. The z of 13 is 3 - (-10).
    float halfWidth = 5.0f * 1280.0f / 720.0f;
    ExpectVecNear(cam->WorldToScreenPoint({-halfWidth, -5, 3}), {0, 0, 13}, 1e-2f, "bottom-left corner");
    EXPECT_NEAR(cam->Aspect(), 1280.0f / 720.0f, 1e-6f);
}

TEST_F(CameraBasics, PerspectiveShrinksWithDistance) {
    Screen::SetSize(1000, 1000);
    GameObject* o = GameObject::Create("Cam");
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 90.0f;
    // At distance d the half height is d * tan(45°) = d.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 2}).y, 1000.0f, 1e-2f);
    // At distance 4 the half height is 4, so y = 2 is halfway up the upper half: 500 + 250 = 750.
    // At distance 2 the same point sits on the top edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 2, 4}).y, 750.0f, 1e-2f);
}

TEST_F(CameraBasics, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
    GameObject* a = GameObject::Create("Other");
    a->AddComponent<Camera>();
    // An enabled camera without the tag is not used as a fallback.
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* b = GameObject::Create("Main");
    b->SetTag("MainCamera");
    Camera* main = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    // The answer follows the state at the time of the call, so a caller must be ready for null
    // once the camera is disabled.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraBasics, AllCamerasComeInDepthOrder) {
    Camera* a = GameObject::Create("A")->AddComponent<Camera>();
    Camera* b = GameObject::Create("B")->AddComponent<Camera>();
    Camera* c = GameObject::Create("C")->AddComponent<Camera>();
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    // The lowest depth comes first. a and c share depth 2 and keep the order in which they were
    // created.
    std::vector<Camera*> want{b, a, c};
    EXPECT_EQ(Camera::AllCameras(), want);
    // Deactivating the object is enough to take its camera off the list, though the component
    // itself stays enabled.
    c->GetGameObject()->SetActive(false);
    want = {b, a};
    EXPECT_EQ(Camera::AllCameras(), want);
}

TEST_F(CameraBasics, ATargetSizeOverridesTheScreen) {
    Screen::SetSize(1280, 720);
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->SetTargetSize(200, 100);
    EXPECT_EQ(cam->PixelWidth(), 200);
    // A point straight ahead is at 0.5 of the viewport, so at pixel 100 of 200. Were the screen's
    // width still in use it would be at 640.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 1}).x * 200.0f, cam->WorldToScreenPoint({0, 0, 1}).x, 1e-3f);
    cam->ClearTargetSize();
    EXPECT_EQ(cam->PixelWidth(), 1280);
}

TEST_F(CameraBasics, CullingMaskSelectsLayers) {
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // Bit n stands for layer n, so this camera sees layers 5 and 8 only.
    cam->cullingMask = (1u << 5) | (1u << 8);
    EXPECT_TRUE(cam->SeesLayer(5));
    EXPECT_TRUE(cam->SeesLayer(8));
    EXPECT_FALSE(cam->SeesLayer(0));
    EXPECT_FALSE(cam->SeesLayer(31));
    // A negative layer has no bit in the mask, and shifting by a negative count is undefined in
    // C++, so the answer here must not depend on such a shift.
    EXPECT_FALSE(cam->SeesLayer(-1));
}

} // namespace
