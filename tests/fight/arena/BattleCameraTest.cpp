// The battle camera over a loaded battle: the orthographic follow and its clamps, the hold, the view edges in
// both projections, the perspective arithmetic and the ultimate backdrops.
#include "fight/arena/ArenaTestEnv.h"

#include <cmath>

#include "engine/render/RenderSettings.h"
#include "fight/BattleMenu.h"

namespace fighttest {
namespace {

// Loads map 1 with two heroes, puts the fighters at chosen positions and calls FollowStep by hand,
// so each call is one step of the camera. The checks read both the targets the step computed and
// the place where the camera really ended up. The loaded fighters are frozen, so they stay where
// Place puts them. The backdrops and the fog are driven differently, through BattleMenu's static
// events, and the fades need real frames.
class BattleCameraTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        battle = Battle(1);
        camera = Camera();
        ASSERT_NE(camera, nullptr);
        // FollowStep does nothing while this is false, so the tests switch the follow on
        // themselves.
        camera->isInitDone = true;
    }
    void Place(float p1x, float p2x) {
        battle->PlayerCharacter->GetTransform().SetPosition(glm::vec3(p1x, 0.0f, 0.0f));
        battle->EnemyCharacter->GetTransform().SetPosition(glm::vec3(p2x, 0.0f, 0.0f));
    }
    float Size() const { return camera->gameCam->orthographicSize; }
    glm::vec3 CameraAt() const { return camera->gameCam->GetTransform().Position(); }

    BattleManager* battle = nullptr;
    BattleCamera* camera = nullptr;
};

TEST_F(BattleCameraTest, FightersNoDistanceApartAimAtTheSmallestSize) {
    Place(0.0f, 0.0f);
    camera->FollowStep();
    EXPECT_FLOAT_EQ(camera->mTargetCamSize, camera->cameraOgraphicInfo.MinCamSize);
    // Far apart: the zoom term grows, up to orthoDelta above the smallest size.
    Place(-20.0f, 20.0f);
    camera->FollowStep();
    EXPECT_FLOAT_EQ(camera->mTargetCamSize, camera->cameraOgraphicInfo.MinCamSize + camera->cameraOgraphicInfo.orthoDelta);
}

TEST_F(BattleCameraTest, TheFollowStepsAtMostATenthOfTheTargetSizePerFrame) {
    // The midpoint, x = 9, is far enough from the camera for the step to hit its limit. A nearer
    // target would be reached with a shorter step.
    Place(8.0f, 10.0f);
    const glm::vec3 before = CameraAt();
    camera->FollowStep();
    const glm::vec3 after = CameraAt();
    EXPECT_NEAR(glm::length(after - before), 0.1f * camera->mTargetCamSize, 1e-4f);
    EXPECT_FLOAT_EQ(after.z, before.z);
    // The target height hangs on the map's lower edge plus an offset, not on where the fighters
    // stand.
    EXPECT_FLOAT_EQ(camera->mTargetCamPos.y, battle->currentMap->MapBound.Min().y +
                                                 camera->cameraOgraphicInfo.minGroundToCameraOffsetY);
}

TEST_F(BattleCameraTest, AnArenaNarrowerThanTheViewKeepsTheLeftClamp) {
    // The arena now runs from -3 to 3, too narrow for both clamps to hold at once. The left one
    // wins, so the target is -3 plus the orthographic size, with no aspect factor.
    battle->currentMap->MapBound.center = glm::vec3(0.0f, 4.0f, 0.0f);
    battle->currentMap->MapBound.size = glm::vec3(6.0f, 8.0f, 1.0f);
    Place(1.0f, 3.0f);
    camera->FollowStep();
    EXPECT_FLOAT_EQ(camera->mTargetCamPos.x, -3.0f + Size());
}

TEST_F(BattleCameraTest, AHoldOfFiftyMillisecondsAtTwentyMillisecondStepsLastsThreeFrames) {
    // The count below rests on this step: 0.02 and 0.04 are short of 0.05, and the third step
    // reaches 0.06.
    ASSERT_DOUBLE_EQ(engine::Time::FixedDeltaTime(), 0.02);
    Place(8.0f, 10.0f);
    camera->delayUpdateCameraAngle = 0.05f;
    const glm::vec3 start = CameraAt();
    camera->FollowStep();
    camera->FollowStep();
    EXPECT_GT(camera->delayUpdateCameraAngle, 0.0f);
    camera->FollowStep();
    EXPECT_EQ(camera->delayUpdateCameraAngle, 0.0f);
    EXPECT_EQ(camera->mRunDelTime, 0.0f);
    // The step that ends the hold does not move the camera yet; the next one does.
    EXPECT_EQ(CameraAt(), start);
    camera->FollowStep();
    EXPECT_NE(CameraAt(), start);
}

TEST_F(BattleCameraTest, WithoutTheFollowOrWithADeadFighterTheCameraStays) {
    Place(8.0f, 10.0f);
    const glm::vec3 start = CameraAt();
    // With the fighters at 8 and 10 a normal step would move the camera, so its standing still is
    // due to this switch, and further down to the inactive fighter.
    camera->isInitDone = false;
    camera->FollowStep();
    EXPECT_EQ(CameraAt(), start);
    camera->isInitDone = true;
    battle->EnemyCharacter->GetGameObject()->SetActive(false);
    camera->FollowStep();
    EXPECT_EQ(CameraAt(), start);
}

TEST_F(BattleCameraTest, TheViewEdgesInBothProjections) {
    // The view centre adds up two nodes: 2 from the container and 0.5 from the local offset of
    // cameraRotate, which gives the 2.5 below.
    engine::Transform& container = camera->cameraContainer->GetTransform();
    container.SetPosition(glm::vec3(2.0f, 2.5f, -10.0f));
    camera->cameraRotate->GetTransform().SetLocalPosition(glm::vec3(0.5f, 0.0f, 0.0f));
    const float aspect = camera->gameCam->Aspect();
    EXPECT_FLOAT_EQ(camera->GetLeft(), 2.5f - Size() * aspect);
    EXPECT_FLOAT_EQ(camera->GetRight(), Size() * aspect + 2.5f);

    camera->gameCam->orthographic = false;
    camera->cameraPerspectiveInfo.plusPosXColLeft = 0.5f;  // clamped up to 2
    camera->cameraPerspectiveInfo.plusPosXColRight = 500.0f; // clamped down to 100
    EXPECT_FLOAT_EQ(camera->GetLeft(), 2.5f - 2.0f * aspect);
    // GetLeft is no mere getter: it leaves the half-height it used in this field.
    EXPECT_FLOAT_EQ(camera->mHaftOfHeight, 2.0f);
    EXPECT_FLOAT_EQ(camera->GetRight(), 100.0f * aspect + 2.5f);
    // Gives a half-height of 5, between the limits of 2 and 100, so neither clamp acts.
    camera->cameraPerspectiveInfo.plusPosXColLeft = 4.0f;
    EXPECT_FLOAT_EQ(camera->GetLeft(), 2.5f - 5.0f * aspect);
}

TEST_F(BattleCameraTest, ThePerspectiveFollowFramesByFieldOfViewDistanceAndTurn) {
    camera->gameCam->orthographic = false;
    BattleCameraPerspectiveInfo& p = camera->cameraPerspectiveInfo;
    // Factors of one: each value lands on its target in one step.
    p.lerpSizeSpeed = 50.0f;
    // 50 times the fixed step of 0.02 s is 1.
    p.cameMoveSpeed = 50.0f;
    p.speedRotate = 50.0f;
    // A wide z range keeps the depth limits from hiding the computed distance.
    p.minZ = -100.0f;
    p.maxZ = -1.0f;
    Place(-1.0f, 3.0f); // d = 4, centre x 1
    camera->mCenterScreenX = 1.0f;
    camera->FollowStep();
    const float aspect = camera->gameCam->Aspect();
    // The 2 is half the distance between the fighters. Dividing by the aspect turns the half-width
    // into a half-height.
    const float half = (2.0f + p.plusDistanceOnAreaLeftOrRight) / aspect;
    EXPECT_FLOAT_EQ(camera->mHaftOfHeight, half);
    const float fov = std::clamp((2.0f + p.plusDistanceOnAreaLeftOrRightForCamera + p.plusValueFieldOfView) * 10.0f -
                                     p.plusDistanceOnAreaLeftOrRightForCamera,
                                 p.minMaxFieldOfView.x, p.minMaxFieldOfView.y);
    EXPECT_NEAR(camera->gameCam->fieldOfView, fov, 1e-4f);
    // The right limit is applied first and the left one last, so the left wins again if both
    // cannot hold.
    const float x = std::max(std::min(1.0f, battle->currentMap->MapBound.Max().x - half),
                             battle->currentMap->MapBound.Min().x + half);
    EXPECT_NEAR(camera->cameraContainer->GetTransform().Position().x, x, 1e-4f);
    EXPECT_NEAR(camera->cameraContainer->GetTransform().Position().z, 0.0f, 1e-4f);
    // The distance at which the half-height just fills the view. At a field of view of 90 degrees
    // the tangent is 1 and the distance equals the half-height. It is negative because the camera
    // stands in front of the fighters' plane.
    const float z = std::clamp(0.0f - half / std::tan(glm::radians(camera->gameCam->fieldOfView) * 0.5f), p.minZ, p.maxZ);
    EXPECT_NEAR(camera->mBackupPosGameCameraPivotZ.z, z, 1e-4f);
    EXPECT_NEAR(camera->gameCameraPivotZ->GetTransform().LocalPosition().z, z, 1e-4f);
    // The fighters' midpoint right of the container: the turn angle is negated.
    camera->mCenterScreenX = x + 1.0f;
    camera->FollowStep();
    EXPECT_NEAR(camera->cameraAngleY, -std::abs(p.currentAngle), 1e-4f);
    // Within 0.05 of the container: back to 0.
    camera->mCenterScreenX = camera->cameraContainer->GetTransform().Position().x + 0.01f;
    // The turn back to the centre has a speed of its own, so this too must be set to a factor of
    // one.
    p.speedRotateCenter = 50.0f;
    camera->FollowStep();
    EXPECT_NEAR(camera->cameraAngleY, 0.0f, 1e-4f);
}

TEST_F(BattleCameraTest, TheSecondBackdropStopsAtHalfAndIsDrawnOnTop) {
    engine::SpriteRenderer* p1 = camera->CutScene_BG_P1.Get();
    engine::SpriteRenderer* p2 = camera->CutScene_BG_P2.Get();
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->color.a, 0.0f);
    BattleMenu::EventUpdateBlackSceenP1.Invoke(glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), true, nullptr);
    Frames(30);
    EXPECT_FLOAT_EQ(p1->color.a, 1.0f);
    EXPECT_FLOAT_EQ(p1->color.g, 0.5f);
    BattleMenu::EventUpdateBlackSceenP2.Invoke(glm::vec4(0.2f, 0.0f, 1.0f, 1.0f), true, nullptr);
    // The event asks for an alpha of 1, yet the second backdrop ends at 0.5, leaving the first one
    // visible through it.
    Frames(30);
    EXPECT_FLOAT_EQ(p2->color.a, 0.5f);
    EXPECT_EQ(p2->sortingOrder, -1);
    EXPECT_EQ(p1->sortingOrder, -2);
    EXPECT_GT(p2->GetGameObject()->SiblingIndex(), p1->GetGameObject()->SiblingIndex());
    // Lowering fades to nothing in half a second.
    BattleMenu::EventUpdateBlackSceenP2.Invoke(glm::vec4(0.5f), false, nullptr);
    // 15 frames are 0.25 s, the middle of the fade; the 20 after them bring it to 0.58 s, past its
    // end.
    Frames(15);
    EXPECT_GT(p2->color.a, 0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(p2->color.a, 0.0f);
}

TEST_F(BattleCameraTest, TheCinematicFogEventSwitchesTheSceneFog) {
    // The argument is the state of the fog itself, not whether a cut-scene is running.
    BattleMenu::EventUltimateCutSceneFog.Invoke(false);
    EXPECT_FALSE(engine::RenderSettings::Current().fog);
    BattleMenu::EventUltimateCutSceneFog.Invoke(true);
    EXPECT_TRUE(engine::RenderSettings::Current().fog);
}

} // namespace
} // namespace fighttest
