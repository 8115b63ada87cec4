/*
 * Exercises the stage that takes pictures of fighters and of single parts. For an avatar,
 * SetCaptureInfo first puts a model built from a set of parts on the stage, then GetInGameAvatar
 * renders it into a sprite and hides the stage again. The part tool is a coroutine instead: it
 * advances with the engine's ticks and writes its pictures as files below the save path. The tests
 * compare pixels, count live textures and list the files written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "RigTestEnv.h"
#include "engine/render/Texture2D.h"
#include "fight/FightServices.h"
#include "fight/rig/CaptureManager.h"
#include "framework/util/Utility.h"

namespace {

class CaptureManagerTest : public rigtest::RigTest {
protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can use root and
    // capture without checking them again.
    void SetUp() override {
        RigTest::SetUp();
        auto stage = engine::Template::Load("Prefabs/CaptureStage");
        ASSERT_TRUE(stage);
        root = stage->Instantiate();
        ASSERT_TRUE(root);
        capture = root->GetComponent<CaptureManager>();
        ASSERT_TRUE(capture);
        engine->Tick(); // Start hides the stage
    }
    engine::GameObject* root = nullptr;
    CaptureManager* capture = nullptr;
};

// Pixels of the texture as one list, top row first.
std::vector<glm::u8vec4> Mirror(const engine::Texture2D& t) {
    // Each row is read from its right end to its left, so a row a, b, c comes out as c, b, a. The
    // rows keep their order, which lets the list be compared directly with the Pixels() of a
    // flipped picture.
    std::vector<glm::u8vec4> out;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = t.Width() - 1; x >= 0; --x) out.push_back(t.GetPixel(x, y));
    return out;
}

int Opaque(const engine::Texture2D& t) {
    int n = 0;
    // Any alpha above zero counts, so a faint edge pixel weighs as much as a solid one.
    for (const auto& p : t.Pixels()) n += p.a > 0 ? 1 : 0;
    return n;
}

TEST_F(CaptureManagerTest, TheStageRestsHiddenOnItsOwnLayer) {
    EXPECT_FALSE(capture->content->ActiveSelf());
    // The mask holds one bit per layer. Equality with a single shifted bit means the camera draws
    // that layer and no other.
    EXPECT_EQ(capture->cameraCharacter->cullingMask, 1u << CaptureManager::CaptureLayer);
    EXPECT_EQ(capture->cameraPart->cullingMask, 1u << CaptureManager::CaptureLayer);
    EXPECT_EQ(capture->cameraCharacter->targetTextureSize, glm::ivec2(256, 256));
}

TEST_F(CaptureManagerTest, ALeftFacingAvatarIsTheRightFacingOneMirrored) {
    CharacterPartsSave build = FullSet(3);
    // One slot gets a part from another set, so the build is mixed and isFullPartChar is false
    // below.
    build.partsId[2] = FirstPart(9) + 2;
    capture->SetCaptureInfo(build);
    ASSERT_TRUE(capture->objCharacter);
    EXPECT_EQ(capture->objCharacter->Layer(), CaptureManager::CaptureLayer);
    EXPECT_FALSE(build.isFullPartChar());

    engine::SpritePtr right = capture->GetInGameAvatar("Player", true);
    engine::SpritePtr left = capture->GetInGameAvatar("Player", false);
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(right->pixelsPerUnit, 100.0f);
    EXPECT_EQ(right->rect, glm::vec4(0, 0, 256, 256));
    const engine::Texture2D& r = *right->texture;
    ASSERT_EQ(r.Width(), 256);
    EXPECT_GT(Opaque(r), 2000) << "the fighter fills a good part of the picture";
    // Of 65536 pixels, more than 2000 and fewer than 32768 must be opaque, which rules out both an
    // empty picture and a filled background.
    EXPECT_LT(Opaque(r), 256 * 256 / 2) << "around a see-through background";
    EXPECT_EQ(Mirror(r), left->texture->Pixels());
    // Without this, a picture that is its own mirror image would pass the check above even if the
    // facing were ignored.
    EXPECT_NE(r.Pixels(), left->texture->Pixels()) << "a fighter is not symmetric";
    EXPECT_FALSE(capture->content->ActiveSelf()) << "hidden again after the capture";
}

TEST_F(CaptureManagerTest, CapturesRestoreTheRenderTargetAndSeeOnlyTheirLayer) {
    CharacterPartsSave build = FullSet(5);
    capture->SetCaptureInfo(build);
    engine::SpritePtr plain = capture->GetInGameAvatar("a", true);
    // Something bright in front of the stage but on another layer stays out of the picture.
    engine::GameObject* intruder = engine::GameObject::Create("Intruder", root);
    intruder->GetTransform().SetLocalPosition({0, 1.0f, -2.0f});
    auto* shape = intruder->AddComponent<engine::ShapeRenderer>();
    shape->size = {4.0f, 4.0f};
    auto previous = std::make_shared<engine::RenderTexture>(8, 8);
    // An odd little target is made active first, so a capture that leaves its own target or none
    // behind is noticed.
    engine::RenderTexture::SetActive(previous);
    engine::SpritePtr again = capture->GetInGameAvatar("a", true);
    EXPECT_EQ(engine::RenderTexture::Active(), previous);
    // This also shows that repeating a capture gives identical pixels; otherwise the difference
    // expected below would prove nothing.
    EXPECT_EQ(plain->texture->Pixels(), again->texture->Pixels());
    // On the capture layer it shows.
    intruder->SetLayer(CaptureManager::CaptureLayer);
    EXPECT_NE(capture->GetInGameAvatar("a", true)->texture->Pixels(), plain->texture->Pixels());
}

TEST_F(CaptureManagerTest, BattleAvatarsAreFreedWhenTheyAreCleared) {
    // The count covers the live textures of the whole program, so the checks are made relative to
    // this starting value.
    const int before = engine::Texture2D::LiveCount();
    for (int battle = 0; battle < 3; ++battle) {
        CharacterPartsSave player = FullSet(battle), enemy = FullSet(battle + 4);
        capture->SetCaptureInfo(player);
        SpriteRef avatar1{"Player"};
        avatar1.runtime = capture->GetInGameAvatar("Player", true);
        // The local is still in scope when the count is checked at the bottom of the loop, so its
        // sprite has to be moved out. A reference left here would keep the texture alive after the
        // unload.
        FightServices::GameManager().SetInGameAvatar1(std::move(avatar1));
        capture->SetCaptureInfo(enemy);
        SpriteRef avatar2{"Enemy"};
        avatar2.runtime = capture->GetInGameAvatar("Enemy", false);
        FightServices::GameManager().SetInGameAvatar2(std::move(avatar2));
        // Exactly two more: the player's avatar outlives the change of model to the enemy, and the
        // captures leave no working texture behind.
        EXPECT_EQ(engine::Texture2D::LiveCount(), before + 2) << "battle " << battle;
        // The unload clears both.
        FightServices::GameManager().SetInGameAvatar1({});
        FightServices::GameManager().SetInGameAvatar2({});
        EXPECT_EQ(engine::Texture2D::LiveCount(), before) << "battle " << battle;
    }
}

TEST_F(CaptureManagerTest, ANewCaptureModelReplacesTheOld) {
    CharacterPartsSave a = FullSet(1), b = FullSet(2);
    capture->SetCaptureInfo(a);
    // Watched through a weak handle: the old model is freed by the frame below.
    const engine::Ref<engine::GameObject> first = capture->objCharacter;
    ASSERT_NE(first.Get(), nullptr);
    capture->SetCaptureInfo(b);
    ASSERT_NE(capture->objCharacter.Get(), nullptr);
    EXPECT_NE(capture->objCharacter.Get(), first.Get());
    ASSERT_NE(first.Get(), nullptr) << "still there until the end of the frame";
    EXPECT_FALSE(first->ActiveSelf()) << "the old one is out of the picture at once";
    engine->Tick();
    EXPECT_EQ(first.Get(), nullptr) << "and gone at the end of the frame";
}

TEST_F(CaptureManagerTest, PartImageNamesAndSafeFileNames) {
    // The offset from a set's first id picks the slot, here 4 for the right foot.
    ConfigPart part = Table().GetPartById(FirstPart(21) + 4);
    EXPECT_EQ(CaptureManager::PartImageName(part), "Grinner_R_Foot");
    EXPECT_EQ(CaptureManager::PartImageName(Table().GetPartById(114)), "Siegewright_Body");
    EXPECT_EQ(CaptureManager::PartImageName(Table().GetPartById(120)), "Siegewright_Gilded_Body_0")
        << "a second body of the hero does not take the first one's picture";
    // Without a hero to name the picture after, mappingName is used as it stands. The part is a
    // local copy, so the table keeps its own values.
    part.characterId = -1;
    part.mappingName = "Loose_Mask";
    EXPECT_EQ(CaptureManager::PartImageName(part), "Loose_Mask");
    struct Case {
        const char* in;
        const char* out;
    };
    // A pair of dots and a separator each become one underscore: "../../etc/passwd" gives four,
    // then "etc", one more and "passwd". A single dot inside a name stays, as in "v1.2", but a
    // name that is empty or just "." becomes "_".
    for (const Case c : {Case{"Corvin_Body", "Corvin_Body"}, Case{"../../etc/passwd", "____etc_passwd"},
                         Case{"a/b\\c", "a_b_c"}, Case{"tab\there", "tab_here"}, Case{"..", "_"}, Case{"", "_"},
                         Case{".", "_"}, Case{"v1.2", "v1.2"}})
        EXPECT_EQ(CaptureManager::SafeFileName(c.in), c.out) << c.in;
}

TEST_F(CaptureManagerTest, ThePartToolWritesEveryPartsPictureInsideItsFolder) {
    CharacterPartsSave build = FullSet(0);
    capture->SetCaptureInfo(build);
    // One heroless part whose name tries to leave the folder (its mesh on the rig carries that name too).
    ConfigCharacters& table = *ConfigDataManager::configCharacters;
    table.parts[7].characterId = -1;
    table.parts[7].mappingName = "../Talvok_Head";
    capture->skinMapping->characters[1].Head()->SetName("../Talvok_Head");
    engine::RoutineHandle run = capture->StartCoroutine(capture->CaptureAllParts());
    // The cap of 200 frames keeps a stuck coroutine from hanging the test; the check after the
    // loop tells a finished run from one that hit the cap.
    for (int frame = 0; frame < 200 && run.IsRunning(); ++frame) engine->Tick();
    EXPECT_FALSE(run.IsRunning());

    namespace fs = std::filesystem;
    const fs::path folder = fs::path(KFramework::Utility::GetSavePath()) / "App/Data/PartAvatars";
    std::set<std::string> files;
    // The scan starts at the save path, above the picture folder, while the names are taken
    // relative to that folder. A picture written one level too high would therefore be listed as
    // "../name.png" and fail the search for ".." below.
    for (const auto& f : fs::recursive_directory_iterator(fs::path(KFramework::Utility::GetSavePath())))
        if (f.is_regular_file()) files.insert(fs::relative(f.path(), folder).string());
    // The exact count also catches name clashes, since two parts sharing a name would overwrite
    // each other and leave one file fewer.
    EXPECT_EQ(files.size(), 161u);
    EXPECT_TRUE(files.count("Corvin_Body.png"));
    EXPECT_TRUE(files.count("Siegewright_Body.png"));
    EXPECT_TRUE(files.count("Kestra_L_Foot.png"));
    EXPECT_TRUE(files.count("Siegewright_Gilded_L_Foot_3.png"));
    EXPECT_TRUE(files.count("__Talvok_Head.png")) << "the heroless part's name stays inside the folder";
    for (const std::string& f : files) EXPECT_EQ(f.find(".."), std::string::npos) << f;
    // The pictures are real part images: the part's colour on a see-through ground.
    SDL_Surface* image = IMG_Load((folder / "Corvin_Head.png").string().c_str());
    ASSERT_TRUE(image);
    // In RGBA32 the bytes lie in memory as red, green, blue, alpha on every platform, which is why
    // the loop below finds alpha at offset 3.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is asserted, so a failed conversion does not leak the loaded image.
    SDL_FreeSurface(image);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, 256);
    int opaque = 0;
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    // Walks all rows as one run, which needs rows without padding: 256 pixels of four bytes make
    // 1024 bytes.
    for (int i = 0; i < rgba->w * rgba->h; ++i) opaque += px[i * 4 + 3] > 0 ? 1 : 0;
    SDL_FreeSurface(rgba);
    EXPECT_GT(opaque, 1000);
    EXPECT_LT(opaque, 256 * 256 * 3 / 4);
}

} // namespace
