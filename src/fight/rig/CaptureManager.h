#pragma once
// The off-screen capture stage, alive for the whole run. Before a battle it dresses a capture model with a
// build and renders it, facing left or right, into the sprite the battle screen shows as a fighter's avatar;
// it also holds a stage for single parts and the part-picture tool.
//
// The stage's cameras see only layer 17 (the capture layer) and render into 256x256 targets. Captured
// textures are reference counted: a sprite keeps its texture alive and the last holder frees it.
#include <string>

#include "data/record/CharacterPartsSave.h"
#include "data/tables/ConfigPart.h"
#include "data/tables/GameLoadData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "fight/rig/SkinMapping.h"
#include "framework/singleton/ManualSingletonMono.h"

class CaptureManager : public KFramework::ManualSingletonMono<CaptureManager> {
public:
    static constexpr int CaptureLayer = 17;
    // The model's world angles on the stage.
    static constexpr float CaptureYaw = 140.0f;
    static constexpr float AvatarPixelsPerUnit = 100.0f;
    // Where the part tool writes, under the data folder.
    inline static const std::string PartAvatarFolder = "App/Data/PartAvatars";

    engine::Ref<engine::Camera> cameraCharacter;
    engine::Ref<engine::Camera> cameraPart;
    engine::Ref<SkinMapping> skinMapping;
    engine::Ref<engine::GameObject> objCharacter;
    engine::Ref<engine::GameObject> partHolder;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::SkinnedMeshRenderer> partModel;

    KF_FIELDS(CaptureManager, cameraCharacter, cameraPart, skinMapping, objCharacter, partHolder, content, partModel)

    // Makes the capture model of a build (the previous one goes).
    void SetCaptureInfo(CharacterPartsSave& characterPartsSave);
    // The battle avatar of the model set up last.
    engine::SpritePtr GetInGameAvatar(const std::string& avatarName, bool isFacingRight);
    // The hub's opponent model takes the current enemy's menu idle.
    static void PlayIdleAnimNpc(SkinMapping* playerModel);

    engine::SpritePtr GetAvatar(const std::string& avatarName, bool isFacingRight, engine::Camera* captureCamera);
    engine::TexturePtr GetPartAvatar(const std::string& avatarName, bool isFacingRight);
    // Renders the camera once into a new texture (its target's size).
    engine::TexturePtr Capture(const std::string& avatarName, bool isFacingRight, engine::Camera* camera,
                               bool isSaveTest);
    void RemoveOldCharacter();
    // The part-picture tool: every part of the parts table to <data>/App/Data/PartAvatars/<name>.png, one per
    // frame.
    engine::Routine CaptureAllParts();
    // One part's picture (the tool's step); returns the file written, or "" on failure (logged).
    std::string CapturePart(const ConfigPart& part);

    // The model template of a hero by mapping id (fighter record -> character key -> CharacterInfo's link);
    // null, logged, when a link is missing.
    static CharacterTemplatePtr ModelTemplate(int mappingId);

    // The picture name of a part: "<hero>_<slot>" for a hero's part of a type; its mappingName for a part of
    // no hero and for a hero's further parts of a type (so no picture overwrites another).
    static std::string PartImageName(const ConfigPart& part);
    // A file name from table text that stays inside its folder: path separators, ".." and control
    // characters become "_".
    static std::string SafeFileName(const std::string& name);

protected:
    void Start() override;
};
