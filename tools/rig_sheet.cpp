// Writes picture sheets of the parts rig through the headless software renderer, for people to look at:
//   rig_sheet OUTDIR
// rig-heroes.png   every hero in its full set (the full-set material on), hero order
// rig-builds.png   a mixed build, a weapon build, and one full set with the full-set check off and on
// rig-poses.png    one puppet in each slot family's pose
// rig-avatars.png  a build's two battle avatars, captured off screen as the battle screen shows them
// rig-views.png    part views and a whole-hero view as menu cells draw them
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/record/CharacterPartsSave.h"
#include "data/record/GlobalInfo.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Template.h"
#include "engine/physics/LayerSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessView.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "fight/rig/CaptureManager.h"
#include "fight/rig/FighterPuppet.h"
#include "fight/rig/ShowCharItem.h"
#include "fight/rig/ShowPartItem.h"
#include "fight/rig/SkinMapping.h"

using namespace engine;
namespace eui = engine::ui;

namespace {

// The view and the screen share this size. Its 16:9 shape also decides how wide each sheet's
// camera sees.
constexpr int kWidth = 1600, kHeight = 900;

// Part ids run in blocks of six per hero with a gap after hero 19: hero 19 has 114 to 119, hero 20
// starts at 125 and hero 21 at 131. Ids 120 to 124 thus belong to no block.
int FirstPart(int hero) { return hero < 20 ? 6 * hero : 125 + 6 * (hero - 20); }
// Slots 0 to 5 take six consecutive ids, so hero 3 gets 18 to 23. Going by the captions in Builds,
// the slots are body, head, two hands and two feet.
CharacterPartsSave FullSet(int hero, bool weapon = false) {
    const int f = FirstPart(hero);
    return CharacterPartsSave(std::array{f, f + 1, f + 2, f + 3, f + 4, f + 5}, weapon, false);
}

// Everything a sheet made goes before the next one.
void Clear(Engine& engine) {
    // The pointers are copied out first because destroying a root changes the list that the loop
    // would be walking.
    std::vector<GameObject*> roots;
    for (const auto& root : engine.ActiveScene()->Roots()) roots.push_back(root.get());
    for (GameObject* root : roots) engine.DestroyImmediate(root);
}

Camera* MakeCamera(glm::vec3 at, float halfHeight, glm::vec4 background) {
    GameObject* o = GameObject::Create("SheetCamera");
    o->GetTransform().SetPosition(at);
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = halfHeight;
    camera->backgroundColor = background;
    return camera;
}

// Callers pass z = -1, which lies between the cameras at z = -20 and the models at z = 0, so the
// text is in front of the models.
void Label(glm::vec3 at, const std::string& text, float size = 0.22f, glm::vec4 color = {1, 1, 1, 1}) {
    GameObject* o = GameObject::Create("Label " + text);
    o->GetTransform().SetPosition(at);
    auto* t = o->AddComponent<WorldText>();
    t->text = text;
    t->characterSize = size;
    t->color = color;
}

// A hero model standing at a point, dressed with a build, posed by a state at a normalised time.
SkinMapping* Model(glm::vec3 at, CharacterPartsSave build, bool checkEffect, const std::string& state = "idle",
                   float time = 0.0f, const std::string& link = "Char_Empty") {
    // Returns null when the template does not load, cannot be instantiated or has no SkinMapping,
    // so callers that use the rig must check it.
    auto t = Template::Load(ConfigDataManager::CharacterPrefabPath(link));
    GameObject* model = t ? t->Instantiate() : nullptr;
    if (!model) return nullptr;
    model->GetTransform().SetPosition(at);
    auto* rig = model->GetComponent<SkinMapping>();
    // Only the empty character is dressed from the build; with another link the build and the
    // effect check are ignored.
    if (rig && link == "Char_Empty") rig->SetCharacter(build, build.isWeaponPart, checkEffect);
    // The order matters: the parts go on first, then the animator is put at the state and time,
    // and ApplyPose then carries that onto the puppet.
    if (rig && rig->animator) rig->animator->PlayAt(state, time);
    if (auto* puppet = model->GetComponent<FighterPuppet>()) puppet->ApplyPose();
    return rig;
}

// Saves whatever scene is standing. A failure prints its reason and returns false, on which main
// ends the run.
bool Shoot(Engine& engine, HeadlessView& view, const std::filesystem::path& file) {
    engine.Tick(); // Start and LateUpdate pose every puppet
    std::string error;
    if (!view.Screenshot(file.string(), &error)) {
        std::fprintf(stderr, "rig_sheet: %s\n", error.c_str());
        return false;
    }
    std::printf("rig_sheet: wrote %s\n", file.string().c_str());
    return true;
}

void Heroes() {
    const auto& heroes = ConfigDataManager::configCharacters->characters;
    MakeCamera({6.6f, 4.05f, -20.0f}, 4.75f, {0.13f, 0.14f, 0.18f, 1});
    for (size_t i = 0; i < heroes.size(); ++i) {
        // Seven columns 2.2 apart, rows 2.3 apart going down: hero 9 is in column 2, row 1, at
        // (4.4, 4.6). The camera's lower edge is at 4.05 - 4.75 = -0.7, so four rows, or 28
        // heroes, fit; a fifth would stand at -2.3, below the picture.
        const float x = float(i % 7) * 2.2f, y = 6.9f - float(i / 7) * 2.3f;
        // The list index doubles as the hero number for FirstPart, so the table's order has to
        // match the part numbering.
        Model({x, y, 0}, FullSet(int(i)), true, "idle", 0.0f);
        Label({x, y - 0.3f, -1}, std::to_string(i) + " " + heroes[i].characterName, 0.2f);
    }
}

void Builds() {
    MakeCamera({6.0f, 0.8f, -20.0f}, 4.5f, {0.13f, 0.14f, 0.18f, 1});
    // Adding the slot number to each hero's first id keeps every part in its own slot. The ids
    // come out as 18, 49, 74, 9, 135 and 35.
    CharacterPartsSave mixed(std::array{FirstPart(3), FirstPart(8) + 1, FirstPart(12) + 2, FirstPart(1) + 3,
                                        FirstPart(21) + 4, FirstPart(5) + 5}, false, false);
    // Starts as hero 2's ids 12 to 17 with the weapon flag set; slots 2 and 3 are then replaced by
    // hero 16's hands, 98 and 99.
    CharacterPartsSave weapon = FullSet(2, true);
    weapon.partsId[2] = FirstPart(16) + 2;
    weapon.partsId[3] = FirstPart(16) + 3;
    struct Entry {
        CharacterPartsSave build;
        bool check;
        const char* state;
        const char* title;
        const char* detail;
    };
    // The last two rows differ only in the check flag, so a difference between those two pictures
    // comes from the full-set check. The captions are plain text and must be edited along with the
    // builds.
    const Entry entries[] = {
        {mixed, true, "idle", "mixed build", "body 3, head 8, hands 12/1, feet 21/5"},
        {weapon, true, "guard", "weapon build", "hero 2 with the hands of 16: both weapon arms"},
        {FullSet(11), false, "idle", "full set, check off", "hero 11: each part its own material"},
        {FullSet(11), true, "idle", "full set, check on", "hero 11: the full-set material"},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        // Models stand at x = 0, 4, 8 and 12 around the camera's x of 6, which sees from -2 to 14.
        const float x = float(i) * 4.0f;
        Model({x, 0, 0}, entries[i].build, entries[i].check, entries[i].state, 0.3f);
        Label({x, -0.3f, -1}, entries[i].title, 0.22f);
        Label({x, -0.62f, -1}, entries[i].detail, 0.13f, {0.75f, 0.78f, 0.85f, 1});
    }
}

void Poses() {
    struct Pose {
        const char* state;
        float time;
    };
    // Times are normalised, so 1.0 is the end of a state, as used for "dead". The names are lookup
    // keys handed to the animator as they are; respelling "skil" here would ask for a different
    // state.
    const Pose poses[] = {{"idle", 0.25f},           {"move_forward", 0.25f},   {"move_backward", 0.25f},
                          {"guard", 0.2f},          {"combat_01", 0.5f},       {"combat_03", 0.5f},
                          {"skil_01", 0.55f},       {"ultimate_01", 0.4f},     {"beaten_Normal_01", 0.4f},
                          {"beaten_Hard_01", 1.0f}, {"beaten_Skil_01", 0.45f}, {"beaten_Ultimate_01", 0.4f},
                          {"wakeUp_01", 0.5f},      {"dead", 1.0f},            {"custom_02", 0.3f}};
    MakeCamera({6.8f, 3.3f, -20.0f}, 4.6f, {0.13f, 0.14f, 0.18f, 1});
    for (size_t i = 0; i < std::size(poses); ++i) {
        // Fifteen poses fill five columns and three rows: entry 7 lands at (6.8, 2.7).
        const float x = float(i % 5) * 3.4f, y = 5.4f - float(i / 5) * 2.7f;
        SkinMapping* rig = Model({x, y, 0}, FullSet(9), false, poses[i].state, poses[i].time);
        int variant = 0;
        // The family is worked out from the state together with the clip the animator is on, so it
        // must be asked after Model has started the state. A missing rig gives an empty clip name.
        const ePuppetFamily family =
            PuppetPoses::FamilyOf(poses[i].state, rig ? rig->animator->CurrentClipName() : "", &variant);
        Label({x, y - 0.3f, -1}, PuppetPoses::FamilyName(family), 0.2f);
        Label({x, y - 0.56f, -1}, poses[i].state, 0.13f, {0.75f, 0.78f, 0.85f, 1});
    }
}

// The two battle avatars of a build against an opponent, in the battle screen's corners.
void Avatars() {
    auto stage = Template::Load("Prefabs/CaptureStage");
    GameObject* root = stage ? stage->Instantiate() : nullptr;
    // Each step passes null on, so a missing stage or component ends here, before a camera or
    // canvas is made.
    auto* capture = root ? root->GetComponent<CaptureManager>() : nullptr;
    if (!capture) return;
    // Hero 4 with hero 16's hands and the weapon flag set: ids 24, 25, 98, 99, 28 and 29.
    CharacterPartsSave player(std::array{FirstPart(4), FirstPart(4) + 1, FirstPart(16) + 2, FirstPart(16) + 3,
                                         FirstPart(4) + 4, FirstPart(4) + 5}, true, false);
    CharacterPartsSave enemy = FullSet(20);
    // One capture manager serves both fighters, so each avatar must be taken before the next build
    // is set; swapping these lines would give both sprites the same build.
    capture->SetCaptureInfo(player);
    SpritePtr one = capture->GetInGameAvatar("Player", true);
    capture->SetCaptureInfo(enemy);
    SpritePtr two = capture->GetInGameAvatar("Enemy", false);

    MakeCamera({0, 0, -20}, 5.0f, {0.2f, 0.22f, 0.3f, 1});
    eui::Canvas* canvas = eui::UIFactory::CreateCanvas("Hud", 0);
    GameObject* c = canvas->GetGameObject();
    // Builds one framed avatar: the 400 image is centred in a 420 backing, leaving a border of 10,
    // and the caption hangs from the backing's bottom edge. Image and caption are children of the
    // backing, so they move with it.
    const auto frame = [&](const char* name, SpritePtr sprite, glm::vec2 anchor, glm::vec2 at, const char* text) {
        eui::Image* back = eui::UIFactory::CreateImage(std::string(name) + "Frame", c, "", eui::Color(0.1f, 0.1f, 0.14f, 1), {420, 420});
        eui::UIFactory::Place(eui::RectTransform::Of(back->GetGameObject()), anchor, at, {420, 420});
        eui::Image* img = eui::UIFactory::CreateImage(name, back->GetGameObject(), "", eui::Color::White(), {400, 400});
        eui::UIFactory::Place(eui::RectTransform::Of(img->GetGameObject()), {0.5f, 0.5f}, {0, 0}, {400, 400});
        img->SetSprite(std::move(sprite));
        eui::Text* t = eui::UIFactory::CreateText(std::string(name) + "Label", back->GetGameObject(), text, 36, {420, 60});
        eui::UIFactory::Place(eui::RectTransform::Of(t->GetGameObject()), {0.5f, 0}, {0, -40}, {420, 60});
        t->color = eui::Color::White();
    };
    // The anchors are the two upper corners. The x offset changes sign so both frames move
    // inwards, and the negative y moves them down.
    frame("Avatar1", one, {0, 1}, {260, -260}, "InGameAvatar1 (facing right)");
    frame("Avatar2", two, {1, 1}, {-260, -260}, "InGameAvatar2 (facing left)");
}

// Menu cells: single parts and a whole hero, each a model drawn inside its rect.
void Views() {
    MakeCamera({0, 0, -20}, 5.0f, {0.2f, 0.22f, 0.3f, 1});
    eui::Canvas* canvas = eui::UIFactory::CreateCanvas("Menu", 0);
    GameObject* c = canvas->GetGameObject();
    // The ids are 0, 37, 98, 63, 147 and 122: one part from each of slots 0 to 4, then one from
    // the gap that no full set covers.
    const int parts[] = {FirstPart(0), FirstPart(6) + 1, FirstPart(16) + 2, FirstPart(10) + 3, FirstPart(23) + 4, 122};
    for (size_t i = 0; i < std::size(parts); ++i) {
        eui::Image* cell = eui::UIFactory::CreateImage("Cell" + std::to_string(i), c, "", eui::Color(0.12f, 0.13f, 0.18f, 1), {260, 260});
        // Cells are 260 wide and 290 apart, which leaves 30 between neighbours; the sixth is
        // placed at x = 1550.
        eui::UIFactory::Place(eui::RectTransform::Of(cell->GetGameObject()), {0, 1}, {100 + 290 * float(i), -120}, {260, 260});
        GameObject* holder = eui::UIFactory::CreateRect("HolderPart", cell->GetGameObject(), {260, 260})->GetGameObject();
        GameObject* rotate = eui::UIFactory::CreateRect("HolderRotate", holder, {260, 260})->GetGameObject();
        // The cell is switched off while the component is added and its holders are set, so it
        // first becomes active with both references in place. SetData waits until the cell is on
        // again.
        cell->GetGameObject()->SetActive(false);
        auto* item = cell->GetGameObject()->AddComponent<ShowPartItem>();
        item->holderPart.Reset(holder);
        item->holderRotate.Reset(rotate);
        cell->GetGameObject()->SetActive(true);
        item->SetData(parts[i], false);
        const ConfigPart& p = ConfigDataManager::configCharacters->GetPartById(parts[i]);
        eui::Text* t = eui::UIFactory::CreateText("Name", cell->GetGameObject(), p.mappingName, 24, {260, 40});
        eui::UIFactory::Place(eui::RectTransform::Of(t->GetGameObject()), {0.5f, 0}, {0, -44}, {260, 40});
        t->color = eui::Color::White();
    }
    eui::Image* big = eui::UIFactory::CreateImage("HeroCell", c, "", eui::Color(0.12f, 0.13f, 0.18f, 1), {420, 460});
    eui::UIFactory::Place(eui::RectTransform::Of(big->GetGameObject()), {0.5f, 0}, {0, 80}, {420, 460});
    GameObject* holder = eui::UIFactory::CreateRect("HolderChar", big->GetGameObject(), {420, 460})->GetGameObject();
    GameObject* rotate = eui::UIFactory::CreateRect("HolderRotate", holder, {420, 460})->GetGameObject();
    // Here the component sits on its own holder rather than on the cell. Both holders are set
    // before SetData, which takes a hero number, not a part id as above.
    auto* hero = holder->AddComponent<ShowCharItem>();
    hero->holderChar.Reset(holder);
    hero->holderRotate.Reset(rotate);
    hero->SetData(13);
    eui::Text* t = eui::UIFactory::CreateText("Name", big->GetGameObject(), "ShowCharItem: hero 13", 28, {420, 44});
    eui::UIFactory::Place(eui::RectTransform::Of(t->GetGameObject()), {0.5f, 0}, {0, -50}, {420, 44});
    t->color = eui::Color::White();
}

} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a failed setup or picture, 0 that all sheets were written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: rig_sheet OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // The error is not checked here; a folder that could not be made shows up when the first
    // picture fails to save.
    std::filesystem::create_directories(out, ec);

    EngineSettings settings;
    settings.headless = true;
    Engine engine(settings);
    // Platform data goes to a fixed folder under the system's temporary directory, which later
    // runs reuse.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "kfight-rig-sheet";
    PlatformOptions platform;
    platform.dataDir = data.string();
    platform.logToFile = false;
    std::string error;
    if (!PlatformServices::InstallDesktop(engine, platform, &error)) {
        std::fprintf(stderr, "rig_sheet: %s\n", error.c_str());
        return 1;
    }
    LayerSettings::Load();
    // The tables must be loaded before any sheet is built: Heroes and Views read the character
    // table and Model asks for prefab paths. Each load error is printed before giving up.
    const ConfigLoadResult loaded = ConfigDataManager::LoadAll();
    if (!loaded.ok) {
        for (const auto& e : loaded.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    auto view = HeadlessView::Create(kWidth, kHeight, &error);
    if (!view) {
        std::fprintf(stderr, "rig_sheet: %s\n", error.c_str());
        return 1;
    }
    // The screen is given the view's size so that canvases are laid out for the picture being
    // saved.
    Screen::SetSize(kWidth, kHeight);
    GameObject::Create("[GlobalInfo]")->AddComponent<GlobalInfo>();

    // Each row pairs a file name with a builder that takes no arguments and works on the active
    // scene. A new sheet needs its function and a row here.
    const std::pair<const char*, void (*)()> sheets[] = {
        {"rig-heroes.png", Heroes}, {"rig-builds.png", Builds}, {"rig-poses.png", Poses},
        {"rig-avatars.png", Avatars}, {"rig-views.png", Views}};
    for (const auto& [file, build] : sheets) {
        // The scene is emptied and ticked once before the builder runs, so each sheet starts
        // without the previous one's cameras and canvases. The first failed picture stops the run;
        // those already written stay.
        Clear(engine);
        engine.Tick();
        build();
        if (!Shoot(engine, *view, out / file)) return 1;
    }
    return 0;
}
