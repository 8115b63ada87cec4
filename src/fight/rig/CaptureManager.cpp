/*
 * Photographs fighter models and single parts on a stage of their own. SetCaptureInfo puts a
 * dressed model on the stage and has to come first, since the portrait and part pictures both work
 * from its rig. GetInGameAvatar and GetPartAvatar choose what is visible and which camera looks,
 * then both end in Capture, which renders the camera's target and copies it into a new texture.
 * Capture switches the stage on for the shot and off afterwards.
 */
#include "fight/rig/CaptureManager.h"

#include <filesystem>

#include "data/record/GameData.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/render/RenderTexture.h"
#include "fight/rig/FighterPuppet.h"
#include "framework/ExtensionMethods/SceneObjectExtensions.h"
#include "framework/helpers/TranformExtensions.h"
#include "framework/util/Utility.h"

KF_REGISTER_COMPONENT(CaptureManager)

namespace {

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

void SetCameraOn(const engine::Ref<engine::Camera>& camera, bool on) {
    if (engine::Camera* c = camera.Get()) {
        c->GetGameObject()->SetActive(on);
        c->SetEnabled(on);
    }
}


// A hero's intro-animation record, or the table's first (also when no name is given).
const AnimationCharacterInfoRecord* IntroRecord(const std::string& mappingName = {}) {
    const auto& table = ConfigDataManager::configIntroAnimationCharacter;
    // An empty table counts as a missing one, because there is no first record to fall back on;
    // callers must check for null.
    if (!table || table->records.empty()) return nullptr;
    if (!mappingName.empty())
        if (const AnimationCharacterInfoRecord* r = table->GetByCharacter(mappingName)) return r;
    return &table->records.front();
}

} // namespace

// The stage stays hidden until SetCaptureInfo or Capture needs it.
void CaptureManager::Start() { SetActive(content, false); }

// Follows a chain of three tables: the mapping id gives the fighter record, its key gives the
// character info, and the link in that gives the model template. A break in the chain logs which
// link failed and returns null.
CharacterTemplatePtr CaptureManager::ModelTemplate(int mappingId) {
    const ConfigFighterRecord* fighter =
        ConfigDataManager::configFighter ? ConfigDataManager::configFighter->GetByMappingId(mappingId) : nullptr;
    if (!fighter) {
        engine::Log::Error("CaptureManager: no fighter record for mapping id ", mappingId);
        return nullptr;
    }
    auto info = GameLoadData::allCharacterInfo.find(fighter->CharacterKey());
    // A key stored with an empty pointer is treated like a missing key.
    if (info == GameLoadData::allCharacterInfo.end() || !info->second) {
        engine::Log::Error("CaptureManager: no character info \"", fighter->CharacterKey(), "\"");
        return nullptr;
    }
    auto model = GameLoadData::allCharacterPrefabs.find(info->second->linkCharacterPrefab);
    if (model == GameLoadData::allCharacterPrefabs.end() || !model->second) {
        engine::Log::Error("CaptureManager: no model template \"", info->second->linkCharacterPrefab, "\"");
        return nullptr;
    }
    return model->second;
}

void CaptureManager::RemoveOldCharacter() {
    engine::GameObject* old = objCharacter.Get();
    if (!old) return;
    // Gone from the pictures at once; freed at the end of the frame.
    old->SetActive(false);
    if (engine::Engine* e = engine::Engine::Current()) e->Destroy(old);
    // The object lives on until the end of the frame, so the references are dropped here to keep
    // later steps off the old model.
    objCharacter.Reset();
    skinMapping.Reset();
}

void CaptureManager::SetCaptureInfo(CharacterPartsSave& build) {
    SetActive(content, true);
    // Done before the new model is looked up, so a failed lookup leaves no model on the stage
    // instead of the previous fighter.
    RemoveOldCharacter();
    CharacterTemplatePtr model = ModelTemplate(build.characterMappingId());
    if (!model) return;
    engine::GameObject* copy = model->Instantiate(content.Get());
    if (!copy) return;
    // Stored before the rig check, so that a model without a rig is still removed by the next
    // call.
    objCharacter.Reset(copy);
    skinMapping.Reset(copy->GetComponent<SkinMapping>());
    if (!skinMapping) {
        engine::Log::Error("CaptureManager: model ", copy->Name(), " has no parts rig");
        return;
    }
    skinMapping->SetCharacter(build, build.isWeaponPart, false);
    // Follows the dressing, so that anything it adds below the model gets the capture layer too.
    KFramework::ExtensionMethods::SceneObjectExtensions::SetLayerRecursively(copy, CaptureLayer);
    copy->GetTransform().SetEulerAngles({0.0f, CaptureYaw, 0.0f});
    if (const AnimationCharacterInfoRecord* intro = IntroRecord()) skinMapping->SetAnimOverrideUI_Npc(*intro);
    if (skinMapping->animator) skinMapping->animator->Play("idle");
}

engine::SpritePtr CaptureManager::GetInGameAvatar(const std::string& avatarName, bool isFacingRight) {
    // Hides the part stage and its camera, which an earlier part picture may have left on.
    SetActive(partHolder, false);
    SetCameraOn(cameraPart, false);
    // Brings back the model that GetPartAvatar hides.
    if (skinMapping) skinMapping->GetGameObject()->SetActive(true);
    return GetAvatar(avatarName, isFacingRight, cameraCharacter.Get());
}

engine::SpritePtr CaptureManager::GetAvatar(const std::string& avatarName, bool isFacingRight, engine::Camera* captureCamera) {
    SetCameraOn(cameraCharacter, true);
    if (SkinMapping* rig = skinMapping.Get()) {
        engine::Transform& t = rig->GetTransform();
        glm::vec3 scale = t.LocalScale();
        // The sign of x decides the side, and the absolute value makes repeated calls harmless:
        // -1.5 becomes 1.5 for right and stays -1.5 for left.
        scale.x = isFacingRight ? std::abs(scale.x) : -std::abs(scale.x);
        t.SetLocalScale(scale);
    }
    // The facing is already in the rig's scale; Capture ignores its own facing argument.
    engine::TexturePtr texture = Capture(avatarName, false, captureCamera, false);
    if (!texture) return nullptr;
    // The size is read before the texture is moved into the sprite, as the pointer is empty after
    // the move.
    const glm::vec4 rect{0.0f, 0.0f, float(texture->Width()), float(texture->Height())};
    return engine::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f}, AvatarPixelsPerUnit);
}

engine::TexturePtr CaptureManager::GetPartAvatar(const std::string& avatarName, bool /*isFacingRight*/) {
    SetActive(partHolder, true);
    SetCameraOn(cameraPart, true);
    SetCameraOn(cameraCharacter, false);
    // The character stays hidden after this call, until GetInGameAvatar shows it again.
    SetActive(objCharacter, false);
    return Capture(avatarName, false, cameraPart.Get(), false);
}

engine::TexturePtr CaptureManager::Capture(const std::string& avatarName, bool /*isFacingRight*/, engine::Camera* camera,
                                           bool /*isSaveTest*/) {
    if (!camera) {
        engine::Log::Error("CaptureManager: no camera to capture ", avatarName, " with");
        return nullptr;
    }
    SetActive(content, true);
    // The models are posed for this very frame, not the last one.
    if (engine::GameObject* stage = content.Get())
        for (FighterPuppet* puppet : stage->GetComponentsInChildren<FighterPuppet>()) puppet->ApplyPose();
    // The active target is shared by other rendering, so it is remembered here and put back at the
    // end.
    const engine::RenderTexturePtr previous = engine::RenderTexture::Active();
    const engine::RenderTexturePtr target = camera->TargetTexture();
    engine::TexturePtr texture;
    if (target) {
        engine::RenderTexture::SetActive(target);
        // If rendering fails, `texture` stays null and the caller gets no picture.
        if (camera->Render()) {
            texture = std::make_shared<engine::Texture2D>(target->Width(), target->Height());
            texture->name = avatarName;
            // Copies the pixels out of the camera's target, so the next shot into the same target
            // leaves this picture unchanged.
            texture->ReadPixels(0, 0, target->Width(), target->Height(), 0, 0);
            texture->Apply();
        }
    } else {
        engine::Log::Error("CaptureManager: camera ", camera->GetGameObject()->Name(), " has no target texture");
    }
    // Reached after success and failure alike, so a failed shot also restores the target and hides
    // the stage.
    engine::RenderTexture::SetActive(previous);
    SetActive(content, false);
    return texture;
}

void CaptureManager::PlayIdleAnimNpc(SkinMapping* playerModel) {
    if (!playerModel) return;
    // Stays empty if the save, the opponent or its hero is missing, and IntroRecord then falls
    // back to the first record.
    std::string mappingName;
    if (GameData* data = GameData::I())
        if (const auto& enemy = data->CurrentEnemy())
            if (const ConfigCharacter* hero = ConfigDataManager::Characters().GetCharacterById(enemy->characterId()))
                mappingName = hero->mappingName;
    const AnimationCharacterInfoRecord* record = IntroRecord(mappingName);
    if (!record) return;
    playerModel->SetAnimOverrideUI_Npc(*record);
    // Plays the first listed animation; a record with an empty list gets its overrides but starts
    // nothing.
    if (playerModel->animator && !record->listAnimInfo.empty())
        playerModel->animator->Play(record->listAnimInfo.front().nameAnimBase);
}

std::string CaptureManager::PartImageName(const ConfigPart& part) {
    // A negative id marks a part that belongs to no hero.
    if (part.characterId < 0) return part.mappingName;
    // A hero's second part of a type (hero 19's extra parts) would overwrite the picture of its first: it is
    // named by its mapping name, like a part of no hero.
    for (const ConfigPart& p : ConfigDataManager::Characters().parts)
        if (p.characterId == part.characterId && p.partType == part.partType) {
            // The first part with this hero and type decides. If parts 7 and 90 share both and 7
            // is listed first, 7 gets the name built from hero and type, and 90 gets its mapping
            // name.
            if (p.partId != part.partId) return part.mappingName;
            break;
        }
    const ConfigCharacter* hero = ConfigDataManager::Characters().GetCharacterById(part.characterId);
    // A hero not in the table is named by number: id 42 with type 1 gives "42_Head".
    const std::string heroName = hero ? hero->characterName : std::to_string(part.characterId);
    // Indexed by the part type's number, so the order must follow that enum and there must be a
    // name for each value below PartSlotCount.
    static const char* const kTypes[] = {"Body", "Head", "R_Hand", "L_Hand", "R_Foot", "L_Foot"};
    const int t = static_cast<int>(part.partType);
    return heroName + "_" + (t >= 0 && t < PartSlotCount ? kTypes[t] : "Part");
}

std::string CaptureManager::SafeFileName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, don't turn negative and get
        // replaced as control characters.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A pair of dots becomes one underscore and both are consumed: "../a/b" turns into
        // "__a_b". Single dots stay.
        if (c == '.' && i + 1 < name.size() && name[i + 1] == '.') {
            out += '_';
            ++i;
            continue;
        }
        out += (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) ? '_' : static_cast<char>(c);
    }
    // Keeps the result from being empty or naming the current folder.
    if (out.empty() || out == ".") out = "_";
    return out;
}

std::string CaptureManager::CapturePart(const ConfigPart& part) {
    // The rig comes from SetCaptureInfo, so that call has to succeed before parts can be taken.
    SkinMapping* rig = skinMapping.Get();
    engine::SkinnedMeshRenderer* model = partModel.Get();
    if (!rig || !model) {
        engine::Log::Error("CaptureManager: the part stage needs a capture model and a part model");
        return {};
    }
    // The part's mesh: in its hero's rig entry by name; a part no entry lists (an extra part, a heroless one)
    // by name anywhere in the rig.
    engine::GameObject* node = nullptr;
    if (const ConfigCharacter* hero = ConfigDataManager::Characters().GetCharacterById(part.characterId))
        for (const CharacterMappingName& entry : rig->characters)
            if (entry.name == hero->characterName) {
                for (const auto& p : entry.parts)
                    if (p && p->Name() == part.mappingName) {
                        node = p.Get();
                        break;
                    }
                break;
            }
    // Runs when the hero's entry had no such part as well as when there was no entry.
    if (!node) node = TranformExtensions::FindDeepChild(rig->GetGameObject(), part.mappingName);
    engine::SkinnedMeshRenderer* mesh = node ? node->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    if (!mesh) {
        engine::Log::Error("CaptureManager: no mesh \"", part.mappingName, "\" for part ", part.partId);
        return {};
    }
    // The stage's single part model borrows the mesh and material of the rig's part, so the rig
    // itself isn't altered.
    model->SetSharedMesh(mesh->SharedMesh());
    engine::Transform& t = model->GetTransform();
    const auto& poses = ConfigDataManager::Characters().scaleAndRotates;
    const int type = static_cast<int>(part.partType);
    if (type >= 0 && type < static_cast<int>(poses.size())) {
        t.SetEulerAngles(poses[static_cast<size_t>(type)].rotate);
        // A table scale of 270 comes out as 1 (270 / 2.7 / 100).
        t.SetLocalScale(poses[static_cast<size_t>(type)].scale / 2.7f / 100.0f);
    }
    model->SetMaterial(mesh->SharedMaterial());
    // Comes after the mesh, rotation and scale, since all three affect where the model's centre
    // lies.
    ConfigDataManager::UpdateCenter(model->GetGameObject(), partHolder.Get());

    const std::string name = PartImageName(part);
    engine::TexturePtr texture = GetPartAvatar(name, true);
    if (!texture) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::path(KFramework::Utility::GetSavePath()) / PartAvatarFolder;
    // With an error code this doesn't throw; a folder that could not be made shows up as a failed
    // SavePng below.
    fs::create_directories(folder, ec);
    const fs::path file = folder / (SafeFileName(name) + ".png");
    // The name came from table text: make sure the file really lands in the folder.
    if (file.parent_path().lexically_normal() != folder.lexically_normal()) {
        engine::Log::Error("CaptureManager: refusing to write ", file.string());
        return {};
    }
    std::string error;
    if (!texture->SavePng(file.string(), &error)) {
        engine::Log::Error("CaptureManager: ", error);
        return {};
    }
    return file.string();
}

engine::Routine CaptureManager::CaptureAllParts() {
    if (!ConfigDataManager::configCharacters) co_return;
    // A copy held by the coroutine, so the loop's references stay good across the waits even if
    // the table is reloaded meanwhile.
    const std::vector<ConfigPart> parts = ConfigDataManager::configCharacters->parts;
    for (const ConfigPart& part : parts) {
        // The returned path is not needed here; a part that fails is passed over and the loop goes
        // on.
        CapturePart(part);
        // One part per frame, so the work is spread out instead of stalling a single frame.
        co_await engine::EndOfFrame();
    }
}
