#include "data/tables/TableValidator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "data/tables/ConfigDataManager.h"
#include "data/tables/TextParse.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace {

const char* const kFighterController = "Animation/Controllers/Fighter";
const std::vector<std::string> kPackNames{"starterpack", "universalpack", "monterpack", "comicpack", "commonpack", "weaponpack"};
// The builds the game starts from: the first opponent, the first-run hero, the first story opponent and the
// new player's hero. Each is six consecutive parts of one hero in slot order.
const int32_t kPartBlocks[] = {0, 30, 125, 155};
const int32_t kNewPlayerBlock = 155;
const int32_t kFirstRunMappingId = 5;
const char* const kFirstBigBoss = "Murk Titan";
const size_t kBigBossMapId = 4;

std::string File(const std::string& resourcePath) { return engine::Resources::DisplayPath(resourcePath); }
std::string Idx(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }
std::string Q(const std::string& s) { return "'" + s + "'"; }
std::string TwoDigits(size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

struct Clip {
    float length = 0.0f;
    std::string file;
};

class Checker {
public:
    explicit Checker(std::vector<std::string>& errors) : mErrors(errors) {}

    void Error(const std::string& file, const std::string& path, const std::string& what) {
        mErrors.push_back(file + ": " + path + ": " + what);
    }
    size_t Count() const { return mErrors.size(); }

    // ---- animation index ----
    void LoadAnimation() {
        for (const auto& lib : engine::Resources::List("Animation/Clips")) {
            auto json = engine::Resources::LoadJson(lib);
            const std::string file = File(lib);
            if (!json || !json->is_object() || !json->contains("clips") || !(*json)["clips"].is_array()) {
                Error(file, "$", "a clip library needs a \"clips\" array");
                continue;
            }
            const auto& clips = (*json)["clips"];
            for (size_t i = 0; i < clips.size(); ++i) {
                const auto& c = clips[i];
                const std::string path = Idx("$.clips", i);
                if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) {
                    Error(file, path, "a clip needs a name");
                    continue;
                }
                std::string name = c["name"].get<std::string>();
                float length = c.contains("length") && c["length"].is_number() ? c["length"].get<float>() : -1.0f;
                if (length <= 0) Error(file, path + ".length", "clip " + Q(name) + " needs a length above 0");
                if (auto it = mClips.find(name); it != mClips.end()) {
                    Error(file, path + ".name", "clip " + Q(name) + " is also in " + it->second.file);
                    continue;
                }
                mClips[name] = Clip{length, file};
            }
        }
        for (const auto& ctrl : engine::Resources::List("Animation/Controllers")) {
            auto json = engine::Resources::LoadJson(ctrl);
            const std::string file = File(ctrl);
            if (!json || !json->is_object() || !json->contains("states") || !(*json)["states"].is_array()) {
                Error(file, "$", "a controller needs a \"states\" array");
                continue;
            }
            std::set<std::string> states;
            const auto& list = (*json)["states"];
            for (size_t i = 0; i < list.size(); ++i) {
                const auto& s = list[i];
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") || !s["clip"].is_string()) {
                    Error(file, Idx("$.states", i), "a state needs a name and a clip");
                    continue;
                }
                states.insert(s["name"].get<std::string>());
                ClipName(file, Idx("$.states", i) + ".clip", s["clip"].get<std::string>());
            }
            std::string def = json->value("defaultState", std::string());
            if (!def.empty() && !states.count(def)) Error(file, "$.defaultState", Q(def) + " is not one of its states");
            mControllers[ctrl.substr(ctrl.rfind('/') + 1)] = states;
        }
        if (!mControllers.count("Fighter")) Error(File(kFighterController), "$", "the fighter controller is missing");
        for (const auto& ov : engine::Resources::List("Animation/Overrides")) {
            auto json = engine::Resources::LoadJson(ov);
            const std::string file = File(ov);
            if (!json || !json->is_object() || !json->contains("overrides") || !(*json)["overrides"].is_array()) {
                Error(file, "$", "an override set needs an \"overrides\" array");
                continue;
            }
            std::string controller = json->value("controller", std::string());
            auto ctrl = mControllers.find(controller);
            if (ctrl == mControllers.end()) Error(file, "$.controller", "no controller named " + Q(controller));
            const auto& list = (*json)["overrides"];
            for (size_t i = 0; i < list.size(); ++i) {
                const auto& o = list[i];
                std::string base = o.value("base", std::string()), clip = o.value("clip", std::string());
                if (ctrl != mControllers.end() && !ctrl->second.count(base))
                    Error(file, Idx("$.overrides", i) + ".base", Q(base) + " is not a state of " + controller);
                ClipName(file, Idx("$.overrides", i) + ".clip", clip);
            }
        }
    }

    // A clip name that must be in a clip library; returns its length.
    std::optional<float> ClipName(const std::string& file, const std::string& path, const std::string& name) {
        auto it = mClips.find(name);
        if (it == mClips.end()) {
            Error(file, path, "clip " + Q(name) + " is in no clip library");
            return std::nullopt;
        }
        return it->second.length;
    }
    // A slot of the fighter controller.
    void Slot(const std::string& file, const std::string& path, const std::string& name) {
        auto it = mControllers.find("Fighter");
        if (it != mControllers.end() && !it->second.count(name))
            Error(file, path, Q(name) + " is not a state of the fighter controller");
    }

    // ---- sounds, pools, weights ----
    std::set<std::string> sounds;
    std::set<float> weights;

    void Sound(const std::string& file, const std::string& path, const std::string& name) {
        if (!sounds.count(name)) Error(file, path, "sound " + Q(name) + " is not in DataTable/ConfigSoundCharacter");
    }

    void Pool(const std::string& file, const std::string& path, const KFramework::IntPoolData& pool, bool optional = false) {
        if (pool.namePoolObject.empty()) {
            if (!optional) Error(file, path + ".namePoolObject", "a pool needs a name");
            return;
        }
        if (pool.templateLink.empty()) Error(file, path + ".templateLink", "pool " + Q(pool.namePoolObject) + " needs a template");
        if (pool.num < 1) Error(file, path + ".num", "pool " + Q(pool.namePoolObject) + " must make at least one copy");
        // Pools are found by name: one name, one template.
        auto [it, fresh] = mPools.emplace(pool.namePoolObject, std::make_pair(pool.templateLink, file + ": " + path));
        if (!fresh && it->second.first != pool.templateLink)
            Error(file, path + ".templateLink",
                  "pool " + Q(pool.namePoolObject) + " uses " + Q(pool.templateLink) + " but " + it->second.second +
                      " gives it " + Q(it->second.first));
    }

    void Forces(const std::string& file, const std::string& path, const std::vector<HitForceOnWeightInfo>& list) {
        for (float w : weights) {
            bool found = std::any_of(list.begin(), list.end(), [&](const auto& f) { return f.weight == w; });
            if (!found) Error(file, path, "no force for the weight class " + engine::FormatFloat(w));
        }
    }

private:
    std::vector<std::string>& mErrors;
    std::map<std::string, Clip> mClips;
    std::map<std::string, std::set<std::string>> mControllers;
    std::map<std::string, std::pair<std::string, std::string>> mPools;
};

// The reaction clip a slot gets from the attacker's lists; checked against what its hit records name.
using SlotClips = std::map<std::string, std::string>;

void CheckHittedAnim(Checker& c, const std::string& file, const std::string& path, const HittedAnimInfo& anim,
                     const SlotClips& owner) {
    c.ClipName(file, path + ".nameAnim", anim.nameAnim);
    c.Slot(file, path + ".nameAnimBase", anim.nameAnimBase);
    auto it = owner.find(anim.nameAnimBase);
    if (it != owner.end() && it->second != anim.nameAnim)
        c.Error(file, path + ".nameAnim", Q(anim.nameAnim) + " is timed, but slot " + Q(anim.nameAnimBase) + " plays " + Q(it->second));
    for (size_t i = 0; i < anim.listDurationCheckHitGround.size(); ++i)
        if (anim.listDurationCheckHitGround[i] < 0) c.Error(file, Idx(path + ".listDurationCheckHitGround", i), "a time below 0");
}

void CheckMove(Checker& c, const std::string& file, const std::string& path, const HitDataPtr& move,
               const std::string& expectedSlot, const SlotClips& owner) {
    if (!move) {
        c.Error(file, path, "an empty combat move");
        return;
    }
    c.ClipName(file, path + ".nameAnim", move->nameAnim);
    auto length = c.ClipName(file, path + ".nameAnimOriginal", move->nameAnimOriginal);
    c.Slot(file, path + ".nameAnimBase", move->nameAnimBase);
    if (!expectedSlot.empty() && move->nameAnimBase != expectedSlot)
        c.Error(file, path + ".nameAnimBase", "this step fills " + Q(expectedSlot) + " but plays " + Q(move->nameAnimBase));
    if (move->speedAnimOnStart <= 0) c.Error(file, path + ".speedAnimOnStart", "the speed must be above 0");
    const auto& w = move->checkEventHitted;
    if (w.x < 0 || w.y < w.x) c.Error(file, path + ".checkEventHitted", "the hit window must start at 0 or later and end after it starts");
    if (length && *length > 0) {
        const float slack = 1e-3f;
        if (w.y > *length + slack) c.Error(file, path + ".checkEventHitted", "the hit window ends after the clip");
        if (move->duationNextCombat > *length + slack || move->duationNextCombat < 0)
            c.Error(file, path + ".duationNextCombat", "the chain point lies outside the clip");
        if (move->duationNextCombatMiss > *length + slack || move->duationNextCombatMiss < 0)
            c.Error(file, path + ".duationNextCombatMiss", "the chain point lies outside the clip");
    }
    for (size_t i = 0; i < move->listNameSoundStart.size(); ++i)
        c.Sound(file, Idx(path + ".listNameSoundStart", i), move->listNameSoundStart[i]);
    for (size_t i = 0; i < move->listEffectAnim.size(); ++i) {
        const auto& e = move->listEffectAnim[i];
        c.Pool(file, Idx(path + ".listEffectAnim", i) + ".intPoolData", e.intPoolData);
        if (e.delayShow < 0) c.Error(file, Idx(path + ".listEffectAnim", i) + ".delayShow", "a delay below 0");
    }
    if (auto* combat = dynamic_cast<const ConfigHitDataCombat*>(move.get())) {
        const HitEvent& h = combat->hitEvent;
        const std::string hp = path + ".hitEvent";
        if (EnumName(h.hitIndex).empty()) c.Error(file, hp + ".hitIndex", "not a hit kind");
        c.Sound(file, hp + ".nameSoundHitted", h.nameSoundHitted);
        if (h.hitCollider.size.x <= 0 || h.hitCollider.size.y <= 0) c.Error(file, hp + ".hitCollider.size", "the hit box needs a size");
        c.Forces(file, hp + ".listHittedForceInfo", h.listHittedForceInfo);
        c.Forces(file, hp + ".listForceOnWall", h.listForceOnWall);
        CheckHittedAnim(c, file, hp + ".hitAnimNormal", h.hitAnimNormal, owner);
        CheckHittedAnim(c, file, hp + ".hitAnimOnWall", h.hitAnimOnWall, owner);
        CheckHittedAnim(c, file, hp + ".hitAnimDead", h.hitAnimDead, owner);
        CheckHittedAnim(c, file, hp + ".hitAnimDeadOnWall", h.hitAnimDeadOnWall, owner);
        c.ClipName(file, hp + ".wakeUpAnim", h.wakeUpAnim);
        c.Slot(file, hp + ".wakeUpAnimBase", h.wakeUpAnimBase);
        if (auto it = owner.find(h.wakeUpAnimBase); it != owner.end() && it->second != h.wakeUpAnim)
            c.Error(file, hp + ".wakeUpAnim", Q(h.wakeUpAnim) + " is timed, but slot " + Q(h.wakeUpAnimBase) + " plays " + Q(it->second));
        if (EnumName(h.hitType).empty()) c.Error(file, hp + ".hitType", "not a hit type");
        c.Pool(file, hp + ".effectHitData.intPoolData", h.effectHitData.intPoolData);
    } else if (auto* bullet = dynamic_cast<const ConfigHitDataBullet*>(move.get())) {
        if (bullet->listBulletData.empty()) c.Error(file, path + ".listBulletData", "a bullet move fires at least one bullet");
        for (size_t i = 0; i < bullet->listBulletData.size(); ++i)
            c.Pool(file, Idx(path + ".listBulletData", i), bullet->listBulletData[i]);
    } else {
        c.Error(file, path + ".type", "a move is ConfigHitDataCombat or ConfigHitDataBullet");
    }
}

void CheckNames(Checker& c, const std::string& file, const std::string& path, const std::vector<std::string>& names,
                size_t expected, const std::string& slotPrefix, SlotClips& slots) {
    if (names.size() != expected)
        c.Error(file, path, "holds " + std::to_string(names.size()) + " clips; the opponent has " + std::to_string(expected) + " slots");
    for (size_t i = 0; i < names.size(); ++i) {
        c.ClipName(file, Idx(path, i), names[i]);
        slots[slotPrefix + TwoDigits(i + 1)] = names[i];
    }
}

// ---- per table -------------------------------------------------------------------------------------------

void CheckRoster(Checker& c) {
    const auto& t = *ConfigDataManager::configCharacters;
    const std::string f = File("DataTable/ConfigCharacters");
    for (size_t i = 0; i < t.characters.size(); ++i) {
        const auto& h = t.characters[i];
        const std::string p = Idx("$.characters", i);
        if (h.characterId != static_cast<int32_t>(i)) c.Error(f, p + ".characterId", "a hero's id must be its position");
        if (h.mappingName.empty()) c.Error(f, p + ".mappingName", "a hero needs a mapping name");
        if (ConfigDataManager::configFighter && !ConfigDataManager::configFighter->GetByMappingId(h.mappingId))
            c.Error(f, p + ".mappingId", "no fighter record with mapping id " + std::to_string(h.mappingId));
        for (size_t j = 0; j < i; ++j)
            if (t.characters[j].mappingName == h.mappingName) c.Error(f, p + ".mappingName", Q(h.mappingName) + " is used twice");
    }
    const int32_t heroes = static_cast<int32_t>(t.characters.size());
    std::map<int32_t, std::set<int32_t>> typesOf;
    std::set<int32_t> commonTypes;
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const auto& part = t.parts[i];
        const std::string p = Idx("$.parts", i);
        if (part.partId != static_cast<int32_t>(i)) c.Error(f, p + ".partId", "a part's id must be its position");
        if (part.characterId < 0 || part.characterId >= heroes)
            c.Error(f, p + ".characterId", "no hero " + std::to_string(part.characterId) + " (the rig dresses every part from its hero)");
        int32_t type = static_cast<int32_t>(part.partType);
        if (type < 0 || type > 5) {
            c.Error(f, p + ".partType", "not a part slot");
            continue;
        }
        typesOf[part.characterId].insert(type);
        if (part.rarity == eRarity::Common) commonTypes.insert(type);
        if (!IsValidUnlockType(static_cast<int>(part.unlockType)) || part.unlockType == eUnlockType::None)
            c.Error(f, p + ".unlockType", "not an unlock type");
        if (!IsValidRarity(static_cast<int>(part.rarity)) || part.rarity == eRarity::None) c.Error(f, p + ".rarity", "not a rarity");
        if ((part.unlockType == eUnlockType::Coin || part.unlockType == eUnlockType::Ads) && part.unlockPrice <= 0)
            c.Error(f, p + ".unlockPrice", "a part bought with coins or ads needs a price above 0");
        if (part.unlockPrice < 0) c.Error(f, p + ".unlockPrice", "a price below 0");
        if (part.hp < 0 || part.dmg < 0 || part.energy < 0) c.Error(f, p, "stats below 0");
        if (part.bonusPercentHp < 0 || part.bonusPercentHp > 1 || part.bonusPercentDmg < 0 || part.bonusPercentDmg > 1)
            c.Error(f, p, "bonus shares lie between 0 and 1");
        if (part.isWeaponPart && part.partType != ePartType::R_Hand && part.partType != ePartType::L_Hand)
            c.Error(f, p + ".isWeaponPart", "only hands carry weapons");
        // A right hand or foot is followed by its left twin, which random builds and cheats rely on.
        if ((part.partType == ePartType::R_Hand || part.partType == ePartType::R_Foot) && part.rarity == eRarity::Common) {
            const ConfigPart* twin = i + 1 < t.parts.size() ? &t.parts[i + 1] : nullptr;
            if (!twin || twin->characterId != part.characterId || static_cast<int32_t>(twin->partType) != type + 1)
                c.Error(f, p, "a right part must be followed by the same hero's left part");
        }
    }
    for (int32_t h = 0; h < heroes; ++h)
        if (typesOf[h].size() != 6) c.Error(f, Idx("$.characters", static_cast<size_t>(h)), "the hero lacks parts of some slot");
    for (int32_t type = 0; type < 6; ++type)
        if (!commonTypes.count(type))
            c.Error(f, "$.parts", std::string("no Common part of slot ") + std::string(EnumName(static_cast<ePartType>(type))));
    for (int32_t start : kPartBlocks) {
        bool ok = start + 5 < static_cast<int32_t>(t.parts.size());
        for (int32_t k = 0; ok && k < 6; ++k) {
            const auto& part = t.parts[static_cast<size_t>(start + k)];
            ok = part.characterId == t.parts[static_cast<size_t>(start)].characterId && static_cast<int32_t>(part.partType) == k;
        }
        if (!ok)
            c.Error(f, Idx("$.parts", static_cast<size_t>(start)),
                    "parts " + std::to_string(start) + "-" + std::to_string(start + 5) + " must be one hero's six parts in slot order");
    }
    for (int32_t k = 0; k < 6 && kNewPlayerBlock + k < static_cast<int32_t>(t.parts.size()); ++k)
        if (t.parts[static_cast<size_t>(kNewPlayerBlock + k)].unlockType != eUnlockType::Free)
            c.Error(f, Idx("$.parts", static_cast<size_t>(kNewPlayerBlock + k)) + ".unlockType", "a new player's own part must be Free");
    if (t.scaleAndRotates.size() != 6) c.Error(f, "$.scaleAndRotates", "one pose per part slot (6)");
    for (size_t i = 0; i < t.scaleAndRotates.size(); ++i)
        if (static_cast<size_t>(t.scaleAndRotates[i].type) != i) c.Error(f, Idx("$.scaleAndRotates", i) + ".type", "entry i is slot i");
}

void CheckFighters(Checker& c) {
    const auto& t = *ConfigDataManager::configFighter;
    const std::string f = File("DataTable/ConfigFighter");
    std::set<std::string> keys;
    std::set<int32_t> ids;
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        const std::string key = r.CharacterKey();
        if (key.empty()) c.Error(f, p + ".levelData", "the first item must be a character key");
        if (!keys.insert(key).second) c.Error(f, p + ".levelData", "character key " + Q(key) + " is used twice");
        if (!ids.insert(r.mappingId).second) c.Error(f, p + ".mappingId", "mapping id " + std::to_string(r.mappingId) + " is used twice");
    }
    if (!t.GetByMappingId(kFirstRunMappingId)) c.Error(f, "$.records", "the first run needs a fighter with mapping id 5");
}

void CheckCharacter(Checker& c, const std::string& key, const CharacterInfo& info, const CharacterPower* power) {
    const std::string f = File(ConfigDataManager::CharacterInfoPath(key));
    c.ClipName(f, "$.idleAnim", info.idleAnim);
    c.ClipName(f, "$.moveForwardAnim", info.moveForwardAnim);
    c.ClipName(f, "$.moveBackwardAnim", info.moveBackwardAnim);
    c.ClipName(f, "$.blockAnim", info.blockAnim);
    if (!info.jumpUpAnim.empty()) c.ClipName(f, "$.jumpUpAnim", info.jumpUpAnim);
    if (info.linkCharacterPrefab.empty()) c.Error(f, "$.linkCharacterPrefab", "a fighter needs a model");
    SlotClips slots;
    CheckNames(c, f, "$.listNameAnimHittedNormal", info.listNameAnimHittedNormal, CharacterInfo::HittedNormalCount, "beaten_Normal_", slots);
    CheckNames(c, f, "$.listNameAnimHittedHard", info.listNameAnimHittedHard, CharacterInfo::HittedHardCount, "beaten_Hard_", slots);
    CheckNames(c, f, "$.listNameAnimHittedSkill", info.listNameAnimHittedSkill, CharacterInfo::HittedSkillCount, "beaten_Skil_", slots);
    CheckNames(c, f, "$.listNameAnimHittedUltimate", info.listNameAnimHittedUltimate, CharacterInfo::HittedUltimateCount,
               "beaten_Ultimate_", slots);
    CheckNames(c, f, "$.listNameAnimWakeUp", info.listNameAnimWakeUp, CharacterInfo::WakeUpCount, "wakeUp_", slots);
    if (info.listConfigCombat.empty() || info.listConfigCombat.size() > CharacterInfo::MaxComboSteps)
        c.Error(f, "$.listConfigCombat", "a fighter has 1 to 5 combo steps");
    for (size_t i = 0; i < info.listConfigCombat.size(); ++i) {
        const std::string slot = i < CharacterInfo::MaxComboSteps ? "combat_" + TwoDigits(i + 1) : std::string();
        CheckMove(c, f, Idx("$.listConfigCombat", i), info.listConfigCombat[i], slot, slots);
    }
    c.Pool(f, "$.skillData", info.skillData);
    c.Pool(f, "$.ultimateData", info.ultimateData);
    c.Pool(f, "$.blockEffect.intPoolData", info.blockEffect.intPoolData, true);
    for (const auto* cut : {&info.nameLinkUltimateCutSceneTimeLineData, &info.nameLinkUltimateCutSceneTimeLineBigBossData})
        if (!cut->empty() && !engine::Resources::Exists("UltimateCutSceneData/" + *cut))
            c.Error(f, cut == &info.nameLinkUltimateCutSceneTimeLineData ? "$.nameLinkUltimateCutSceneTimeLineData"
                                                                         : "$.nameLinkUltimateCutSceneTimeLineBigBossData",
                    "no cinematic UltimateCutSceneData/" + *cut);

    if (!power) return;
    const std::string pf = File(ConfigDataManager::CharacterPowerPath(key));
    try {
        power->GetRecordIndex(HitDataIndexName::NONE);
    } catch (const std::exception&) {
        c.Error(pf, "$.primaryKeyName", Q(power->primaryKeyName) + " is not a field of the power records");
    }
    for (size_t i = 0; i < power->records.size(); ++i) {
        const auto& r = power->records[i];
        if (EnumName(r.id).empty()) c.Error(pf, Idx("$.records", i) + ".id", "not a hit kind");
        if (r.dame < 0) c.Error(pf, Idx("$.records", i) + ".dame", "damage below 0");
        if (i > 0 && static_cast<int32_t>(power->records[i - 1].id) >= static_cast<int32_t>(r.id))
            c.Error(pf, Idx("$.records", i) + ".id", "power records are sorted by id, each id once");
    }
    for (HitDataIndexName needed : {HitDataIndexName::SKILL_MOVE, HitDataIndexName::ULTI_MOVE_SMALL, HitDataIndexName::ULTI_MOVE_BIG})
        if (!power->GetRecord(needed)) c.Error(pf, "$.records", std::string("no damage for ") + std::string(EnumName(needed)));
    if (power->weightCharacter <= 0) c.Error(pf, "$.weightCharacter", "a weight above 0");
    if (power->moveSpd.x <= 0 || power->backSpd.x <= 0) c.Error(pf, "$.moveSpd", "walking speeds above 0");
    if (power->NormalMoveCost <= 0 || power->UltimateMoveCost < power->NormalMoveCost || power->UltimateMoveCost > 100)
        c.Error(pf, "$.UltimateMoveCost", "skill costs above 0, the ultimate's at least the skill's and at most 100");
}

void CheckAI(Checker& c) {
    const auto& t = *ConfigDataManager::configAI;
    const std::string f = File("DataTable/ConfigAI");
    std::map<int32_t, int> perDifficulty;
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.id != static_cast<int32_t>(i)) c.Error(f, p + ".id", "an AI level's id must be its position");
        if (!IsValidGameDifficult(r.diffcult)) c.Error(f, p + ".diffcult", "not a difficulty");
        ++perDifficulty[r.diffcult];
        for (int32_t rate : {r.defend_rate, r.counter_atk_rate, r.counter_block_rate, r.block_counter_rate, r.melee_rate,
                             r.atk_combo_rate, r.stop_atk_rate, r.normal_skill_continue_rate, r.defend_ultimate_rate})
            if (rate < 0 || rate > 100) {
                c.Error(f, p, "rates are percentages 0 to 100");
                break;
            }
        if (r.melee_range <= 0 || r.think_delay <= 0 || r.action_delay < 0) c.Error(f, p, "ranges and delays above 0");
    }
    for (int32_t d = 0; d < GameDifficultCount; ++d)
        if (perDifficulty[d] < 3)
            c.Error(f, "$.records", std::string("difficulty ") + std::string(EnumName(static_cast<GameDifficult>(d))) + " needs at least 3 levels");
}

void CheckBigBosses(Checker& c) {
    const auto& info = *ConfigDataManager::configBigBossInfo;
    const std::string f = File("DataTable/ConfigBigBossInfo");
    if (!info.GetByName(kFirstBigBoss)) c.Error(f, "$.records", std::string("the first match needs the big boss \"") + kFirstBigBoss + "\"");
    for (size_t i = 0; i < info.records.size(); ++i) {
        const auto& b = info.records[i];
        const std::string p = Idx("$.records", i);
        if (b.hp <= 0 || b.dmgNormal <= 0 || b.dmgHard <= 0) c.Error(f, p, "health and damage above 0");
        if (b.nameLinkBigBossPrefab.empty()) c.Error(f, p + ".nameLinkBigBossPrefab", "a boss needs a model");
        for (const auto* list : {&info.listSpirteBigBossAvatar, &info.listSpirteBigBossEditHero, &info.listSpirteBigBossPopup})
            if (!ConfigBigBossInfo::FindSprite(*list, b.nameBigBoss)) {
                c.Error(f, p + ".nameBigBoss", "no picture of " + Q(b.nameBigBoss) + " in every sprite list");
                break;
            }
    }
    SlotClips onPlayer;
    auto swaps = [&](const char* name, const std::vector<BaseNameAnim>& list, size_t max, bool toPlayer) {
        if (list.size() > max) c.Error(f, std::string("$.") + name, "more entries than the slots they fill");
        for (size_t i = 0; i < list.size(); ++i) {
            c.ClipName(f, Idx(std::string("$.") + name, i) + ".animLink", list[i].animLink);
            c.Slot(f, Idx(std::string("$.") + name, i) + ".animBase", list[i].animBase);
            if (toPlayer) onPlayer[list[i].animBase] = list[i].animLink;
        }
    };
    swaps("arrayNameAnimBase", info.arrayNameAnimBase, 64, false);
    swaps("arrayNameAnimHittedNormal", info.arrayNameAnimHittedNormal, 7, true);
    swaps("arrayNameAnimHittedHard", info.arrayNameAnimHittedHard, 7, true);
    swaps("arrayNameAnimHittedSkill", info.arrayNameAnimHittedSkill, 2, true);
    swaps("arrayNameAnimHittedUltimate", info.arrayNameAnimHittedUltimate, 2, true);
    swaps("arrayNameAnimWakeUp", info.arrayNameAnimWakeUp, 2, true);
    std::set<std::string> moveNames;
    if (info.listConfigCombatType01.empty()) c.Error(f, "$.listConfigCombatType01", "a big boss needs moves");
    for (size_t i = 0; i < info.listConfigCombatType01.size(); ++i) {
        CheckMove(c, f, Idx("$.listConfigCombatType01", i), info.listConfigCombatType01[i], "", onPlayer);
        if (info.listConfigCombatType01[i]) moveNames.insert(info.listConfigCombatType01[i]->nameAnim);
    }

    const auto& ai = *ConfigDataManager::configBigBossAI;
    const std::string af = File("DataTable/ConfigBigBossAI");
    for (int32_t d = 0; d < GameDifficultCount; ++d)
        if (!ai.GetAiLevel(static_cast<GameDifficult>(d)))
            c.Error(af, "$.records", std::string("no record for ") + std::string(EnumName(static_cast<GameDifficult>(d))));
    for (size_t i = 0; i < ai.records.size(); ++i)
        if (ai.records[i].thinkDelayMin > ai.records[i].thinkDelayMax || ai.records[i].thinkDelayMin < 0)
            c.Error(af, Idx("$.records", i), "thinking pause: 0 <= min <= max");
    if (ai.arrayConfigAtk.empty()) c.Error(af, "$.arrayConfigAtk", "the boss needs distance bands");
    for (size_t i = 0; i < ai.arrayConfigAtk.size(); ++i) {
        const auto& band = ai.arrayConfigAtk[i];
        const std::string p = Idx("$.arrayConfigAtk", i);
        if (i > 0 && band.lengthDistance <= ai.arrayConfigAtk[i - 1].lengthDistance) c.Error(af, p, "bands by growing distance");
        if (band.arrayNameConfigCombat.empty()) c.Error(af, p + ".arrayNameConfigCombat", "a band needs moves");
        for (size_t k = 0; k < band.arrayNameConfigCombat.size(); ++k)
            if (!moveNames.count(band.arrayNameConfigCombat[k]))
                c.Error(af, Idx(p + ".arrayNameConfigCombat", k), "no boss move named " + Q(band.arrayNameConfigCombat[k]));
    }
    if (ai.nameLinkCutSceneBossIntro.empty()) c.Error(af, "$.nameLinkCutSceneBossIntro", "the boss needs an intro cinematic");
    if (ai.nameLinkCutSceneBossDead.empty()) c.Error(af, "$.nameLinkCutSceneBossDead", "the boss needs a death cinematic");
}

void CheckReward(Checker& c, const std::string& f, const std::string& p, const RewardData& r, bool allowNone) {
    if (r._Type == RewardType::None) {
        if (!allowNone) c.Error(f, p, "a reward is needed here");
        return;
    }
    if (!IsValidRewardType(static_cast<int>(r._Type))) {
        c.Error(f, p + "._Type", "not a reward type");
        return;
    }
    const auto& parts = ConfigDataManager::configCharacters->parts;
    const auto& heroes = ConfigDataManager::configCharacters->characters;
    if (r._Type == RewardType::PART && (r._Amount < 0 || static_cast<size_t>(r._Amount) >= parts.size()))
        c.Error(f, p + "._Amount", "no part " + std::to_string(r._Amount));
    else if (r._Type == RewardType::CHARACTER && (r._Amount < 0 || static_cast<size_t>(r._Amount) >= heroes.size()))
        c.Error(f, p + "._Amount", "no hero " + std::to_string(r._Amount));
    else if (r._Amount <= 0)
        c.Error(f, p + "._Amount", "an amount above 0");
}

// The substitute reward at `p` (may be None); a part reward needs one that is not a part, for players who own
// the part already.
void CheckAlternative(Checker& c, const std::string& f, const std::string& p, const RewardData& part, const RewardData& alt) {
    CheckReward(c, f, p, alt, true);
    if (part._Type == RewardType::PART && (alt._Type == RewardType::None || alt._Type == RewardType::PART))
        c.Error(f, p, "a part reward needs a substitute that is not a part");
}

void CheckStory(Checker& c) {
    const auto& t = *ConfigDataManager::configShowNpcOnMatch;
    const std::string f = File("DataTable/ConfigShowNpcOnMatch");
    const auto heroes = ConfigDataManager::configCharacters->characters.size();
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.id != static_cast<int32_t>(i) + 1) c.Error(f, p + ".id", "levels are numbered from 1 in order");
        if (r.characterId < 0 || static_cast<size_t>(r.characterId) >= heroes) c.Error(f, p + ".characterId", "no such hero");
        if (!ConfigDataManager::configAI->GetAiLevel(r.indexAI)) c.Error(f, p + ".indexAI", "no AI level " + std::to_string(r.indexAI));
        if (EnumName(r.bossType).empty()) c.Error(f, p + ".bossType", "not a level kind");
        if (r.forceNormal <= 0 || r.forceNormal > 1 || r.forceUltimate <= 0 || r.forceUltimate > 1)
            c.Error(f, p, "forcing thresholds are shares of health above 0 and at most 1");
        for (const auto* s : {&r.scaleValueEasy, &r.scaleValueMedium, &r.scaleValueHard})
            if (s->scaleDMG <= -1 || s->scaleHP <= -1) c.Error(f, p, "a scale must leave the opponent some health and damage");
        if (!IsValidUnlockType(static_cast<int>(r.unlockType))) c.Error(f, p + ".unlockType", "not an unlock type");
        CheckReward(c, f, p + ".reward", r.reward, false);
        CheckAlternative(c, f, p + ".alternativeReward", r.reward, r.alternativeReward);
    }
    if (t.records.empty()) c.Error(f, "$.records", "the story needs levels");
    // The first story opponent wears its hero's body with the parts that follow the first-level block.
    const auto& parts = ConfigDataManager::configCharacters->parts;
    if (!t.records.empty() && parts.size() > 125 && t.records[0].characterId != parts[125].characterId)
        c.Error(f, "$.records[0].characterId", "the first level's hero must own parts 125-130");
}

void CheckMapsAndSounds(Checker& c) {
    const auto& maps = *ConfigDataManager::configMap;
    const std::string f = File("DataTable/ConfigMap");
    for (size_t i = 0; i < maps.records.size(); ++i)
        if (maps.records[i].id != static_cast<int32_t>(i) + 1)
            c.Error(f, Idx("$.records", i) + ".id", "maps are numbered from 1 in order (the id is drawn and clamped)");
    if (maps.records.size() < kBigBossMapId) c.Error(f, "$.records", "map 4 is the big-boss map");
    // Map ids are scene build indices.
    std::optional<engine::Json> list;
    if (engine::Resources::Exists("Scenes/BuildList")) list = engine::Resources::LoadJson("Scenes/BuildList");
    if (list && list->contains("scenes") && (*list)["scenes"].is_array() && !(*list)["scenes"].empty()) {
        size_t scenes = (*list)["scenes"].size();
        for (size_t i = 0; i < maps.records.size(); ++i)
            if (maps.records[i].id < 0 || static_cast<size_t>(maps.records[i].id) >= scenes)
                c.Error(f, Idx("$.records", i) + ".id", "no scene with build index " + std::to_string(maps.records[i].id));
    }

    const auto& s = *ConfigDataManager::configSoundCharacter;
    const std::string sf = File("DataTable/ConfigSoundCharacter");
    for (size_t i = 0; i < s.listData.size(); ++i) {
        const auto& r = s.listData[i];
        if (!c.sounds.insert(r.nameSound).second) c.Error(sf, Idx("$.listData", i) + ".nameSound", Q(r.nameSound) + " is used twice");
        if (!s.GetSoundData(r.nameClip)) c.Error(sf, Idx("$.listData", i) + ".nameClip", "clip " + Q(r.nameClip) + " is not in listSoundClipsData");
    }
}

void CheckIntros(Checker& c) {
    const auto& t = *ConfigDataManager::configIntroAnimationCharacter;
    const std::string f = File("DataTable/ConfigIntroAnimationCharacter");
    for (const auto& h : ConfigDataManager::configCharacters->characters)
        if (!t.GetByCharacter(h.mappingName)) c.Error(f, "$.records", "no animations for hero " + Q(h.mappingName));
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.listAnimInfo.empty() || r.listAnimInfo.size() > 6) c.Error(f, p + ".listAnimInfo", "1 to 6 menu animations");
        if (r.listAnimIntroFightInfo.empty() || r.listAnimIntroFightInfo.size() > 5)
            c.Error(f, p + ".listAnimIntroFightInfo", "1 to 5 fight intros (the direct start waits for one)");
        for (size_t k = 0; k < r.listAnimInfo.size(); ++k) {
            c.ClipName(f, Idx(p + ".listAnimInfo", k) + ".nameAnim", r.listAnimInfo[k].nameAnim);
            c.Slot(f, Idx(p + ".listAnimInfo", k) + ".nameAnimBase", r.listAnimInfo[k].nameAnimBase);
        }
        for (size_t k = 0; k < r.listAnimIntroFightInfo.size(); ++k) {
            c.ClipName(f, Idx(p + ".listAnimIntroFightInfo", k) + ".nameAnim", r.listAnimIntroFightInfo[k].nameAnim);
            c.Slot(f, Idx(p + ".listAnimIntroFightInfo", k) + ".nameAnimBase", r.listAnimIntroFightInfo[k].nameAnimBase);
        }
    }
}

void CheckSmallTables(Checker& c) {
    {
        const auto& t = *ConfigDataManager::configUpLevelNpc;
        const std::string f = File("DataTable/ConfigUpLevelNpc");
        for (int r = 0; r <= static_cast<int>(eRarity::Mythical); ++r)
            for (int d = 0; d < GameDifficultCount; ++d)
                if (!t.Get(static_cast<eRarity>(r), static_cast<GameDifficult>(d)))
                    c.Error(f, "$.records", "no record for " + std::string(EnumName(static_cast<eRarity>(r))) + " on " +
                                                std::string(EnumName(static_cast<GameDifficult>(d))));
        for (size_t i = 0; i < t.records.size(); ++i)
            if (t.records[i].percentUpNpc < 1) c.Error(f, Idx("$.records", i) + ".percentUpNpc", "opponents never get weaker (at least 1)");
    }
    {
        const auto& t = *ConfigDataManager::configBooster;
        const std::string f = File("DataTable/ConfigBooster");
        if (t.records.size() != static_cast<size_t>(BoosterType::NUM)) c.Error(f, "$.records", "one booster per kind: HP, DMG, MP, JS");
        for (size_t i = 0; i < t.records.size(); ++i) {
            if (static_cast<size_t>(t.records[i].boosterType) != i) c.Error(f, Idx("$.records", i) + ".boosterType", "record i is booster kind i");
            if (t.records[i].arrayAmountPercent.empty()) c.Error(f, Idx("$.records", i) + ".arrayAmountPercent", "a booster needs a strength");
        }
    }
    {
        const auto& t = *ConfigDataManager::configDailyReward;
        const std::string f = File("DataTable/ConfigDailyReward");
        if (t.records.empty()) c.Error(f, "$.records", "at least one day");
        for (size_t i = 0; i < t.records.size(); ++i) {
            const auto& r = t.records[i];
            const std::string p = Idx("$.records", i);
            CheckReward(c, f, p + ".rewardGold", r.rewardGold, false);
            CheckReward(c, f, p + ".rewardPart", r.rewardPart, true);
            CheckAlternative(c, f, p + ".rewardAlternative", r.rewardPart, r.rewardAlternative);
        }
    }
    {
        const auto& t = *ConfigDataManager::configDailyTask;
        const std::string f = File("DataTable/ConfigDailyTask");
        if (t.records.size() != static_cast<size_t>(eDailyTaskType::Num)) c.Error(f, "$.records", "one task per task type");
        for (size_t i = 0; i < t.records.size(); ++i) {
            const auto& r = t.records[i];
            const std::string p = Idx("$.records", i);
            if (static_cast<size_t>(r.taskType) != i) c.Error(f, p + ".taskType", "row i is the task of type i");
            if (r.targetPointReward <= 0) c.Error(f, p + ".targetPointReward", "a target above 0");
            // A task grants its part or its coins, so a part task needs no coins.
            CheckReward(c, f, p + ".rewardGold", r.rewardGold, r.rewardPart._Type == RewardType::PART);
            CheckReward(c, f, p + ".rewardPart", r.rewardPart, true);
            CheckAlternative(c, f, p + ".rewardAlternative", r.rewardPart, r.rewardAlternative);
        }
    }
    {
        const auto& t = *ConfigDataManager::configFightGift;
        const std::string f = File("DataTable/ConfigFightGift");
        for (size_t i = 0; i < t.records.size(); ++i) {
            const auto& r = t.records[i];
            const std::string p = Idx("$.records", i);
            if (r.level < 1 || (i > 0 && r.level <= t.records[i - 1].level)) c.Error(f, p + ".level", "levels from 1, growing");
            CheckReward(c, f, p + ".rewardData", r.rewardData, false);
            CheckAlternative(c, f, p + ".rewardDataAlternative", r.rewardData, r.rewardDataAlternative);
        }
    }
    {
        const auto& t = *ConfigDataManager::configMoveCoin;
        const std::string f = File("DataTable/ConfigMoveCoin");
        if (t.records.empty() || t.records[0].targetAmount != 0) c.Error(f, "$.records", "the first record serves every amount from 0");
        size_t most = 0;
        for (size_t i = 0; i < t.records.size(); ++i) {
            const auto& r = t.records[i];
            const std::string p = Idx("$.records", i);
            if (i > 0 && r.targetAmount <= t.records[i - 1].targetAmount) c.Error(f, p + ".targetAmount", "amounts grow from record to record");
            for (const auto* range : {&r.areaRandomSpawnInitX, &r.areaRandomSpawnInitY, &r.areaRandomPosMiddleMoveX,
                                      &r.areaRandomPosMiddleMoveY, &r.randomPlusScale})
                if (range->x > range->y) c.Error(f, p, "a range runs from its x up to its y");
            if (r.listMoveCoinInfo.empty()) c.Error(f, p + ".listMoveCoinInfo", "at least one coin");
            most = std::max(most, r.listMoveCoinInfo.size());
        }
        if (t.lengthSpawnAwake < static_cast<int32_t>(most)) c.Error(f, "$.lengthSpawnAwake", "fewer coins made up front than a flight uses");
        if (t.durationCounterCurrency <= 0) c.Error(f, "$.durationCounterCurrency", "a duration above 0");
    }
    {
        const auto& t = *ConfigDataManager::configPosAndSizePartUI;
        const std::string f = File("DataTable/ConfigPosAndSizePartUI");
        for (int type = 0; type < 6; ++type)
            if (!t.GetPose(static_cast<ePartType>(type), false, false, false, false))
                c.Error(f, "$.records", std::string("no pose for slot ") + std::string(EnumName(static_cast<ePartType>(type))));
        const auto parts = ConfigDataManager::configCharacters->parts.size();
        for (size_t i = 0; i < t.specialParts.size(); ++i)
            if (t.specialParts[i].partId < 0 || static_cast<size_t>(t.specialParts[i].partId) >= parts)
                c.Error(f, Idx("$.specialParts", i) + ".partId", "no such part");
    }
}

void CheckBattlePass(Checker& c) {
    const auto& t = *ConfigDataManager::configBattlePassNew;
    const std::string f = File("DataTable/ConfigBattlePassNew");
    const auto& bosses = ConfigDataManager::configBigBossInfo->records;
    for (size_t season = 0; season < bosses.size(); ++season)
        if (t.GetSeason(static_cast<int32_t>(season)).empty())
            c.Error(f, "$.records", "no season for big boss " + std::to_string(season) + " " + Q(bosses[season].nameBigBoss));
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (i > 0 && r.id < t.records[i - 1].id) c.Error(f, p + ".id", "seasons in order");
        if (r.id < 0 || static_cast<size_t>(r.id) >= bosses.size()) c.Error(f, p + ".id", "no big boss " + std::to_string(r.id));
        else if (bosses[static_cast<size_t>(r.id)].nameBigBoss != r.nameBigBoss)
            c.Error(f, p + ".nameBigBoss", "the season of " + Q(bosses[static_cast<size_t>(r.id)].nameBigBoss) + " names " + Q(r.nameBigBoss));
        if (!r.LimitHours() || *r.LimitHours() <= 0) c.Error(f, p + ".limitTime", "days and hours as two whole numbers joined by ':'");
        if (i > 0 && r.id == t.records[i - 1].id && r.tagetProgress <= t.records[i - 1].tagetProgress)
            c.Error(f, p + ".tagetProgress", "a season's columns need growing progress");
        for (size_t k = 0; k < r.listRewardDataAds.size(); ++k) CheckReward(c, f, Idx(p + ".listRewardDataAds", k), r.listRewardDataAds[k], false);
        CheckReward(c, f, p + ".rewardDataLevel", r.rewardDataLevel, false);
        for (size_t k = 0; k < r.listRewardDataGrand.size(); ++k)
            CheckReward(c, f, Idx(p + ".listRewardDataGrand", k), r.listRewardDataGrand[k], false);
    }
}

// "d.hh:mm:ss" or "hh:mm:ss"; nullopt when malformed.
std::optional<int64_t> TimeSpanSeconds(const std::string& text) {
    std::string s = text;
    int64_t days = 0;
    auto dot = s.find('.');
    auto colon = s.find(':');
    if (dot != std::string::npos && (colon == std::string::npos || dot < colon)) {
        auto d = TextParse::ParseInt32(s.substr(0, dot));
        if (!d || *d < 0) return std::nullopt;
        days = *d;
        s = s.substr(dot + 1);
    }
    auto parts = TextParse::Split(s, ':');
    if (parts.size() != 3) return std::nullopt;
    auto h = TextParse::ParseInt32(parts[0]), m = TextParse::ParseInt32(parts[1]), sec = TextParse::ParseInt32(parts[2]);
    if (!h || !m || !sec || *h < 0 || *h > 23 || *m < 0 || *m > 59 || *sec < 0 || *sec > 59) return std::nullopt;
    return ((days * 24 + *h) * 60 + *m) * 60 + *sec;
}

void CheckOffers(Checker& c, const ConfigOffer& t, const std::string& path, bool main) {
    const std::string f = File(path);
    const auto& parts = ConfigDataManager::configCharacters->parts;
    const auto heroes = ConfigDataManager::configCharacters->characters.size();
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& o = t.records[i];
        const std::string p = Idx("$.records", i);
        if (EnumName(o.popupType).empty()) c.Error(f, p + ".popupType", "not an offer layout");
        if (o.popupType != PopupType::NONE && o.items.empty()) c.Error(f, p + ".items", "an offer shown to the player needs items");
        if (!o.percents.empty() && o.percents.size() != o.items.size()) c.Error(f, p + ".percents", "one percent per item");
        if (main) {
            auto span = TimeSpanSeconds(o.duration);
            if (!span || *span <= 0) c.Error(f, p + ".duration", "a time span d.hh:mm:ss above 0");
            if (!ConfigDataManager::configShowOffer->GetRecord(o.level))
                c.Error(f, p + ".level", "no pack cycle in DataTable/ConfigShowOffer for " + Q(o.level));
        }
        for (size_t k = 0; k < o.items.size(); ++k) {
            const auto& item = o.items[k];
            if (item.rewards.empty()) c.Error(f, Idx(p + ".items", k), "an item needs its prize");
            for (size_t e = 0; e < item.rewards.size(); ++e) {
                const auto& entry = item.rewards[e];
                const std::string ep = Idx(Idx(p + ".items", k) + ".rewards", e);
                auto n = TextParse::ParseInt32(entry.value);
                switch (entry.rewardType) {
                case OfferRewardType::Part:
                    if (!n || *n < 0 || static_cast<size_t>(*n) >= parts.size()) c.Error(f, ep + ".value", "no part " + Q(entry.value));
                    break;
                case OfferRewardType::Char:
                    if (!n || *n < 0 || static_cast<size_t>(*n) >= heroes) c.Error(f, ep + ".value", "no hero " + Q(entry.value));
                    break;
                case OfferRewardType::Coin:
                case OfferRewardType::Ads:
                    if (!n || *n <= 0) c.Error(f, ep + ".value", "an amount above 0");
                    break;
                case OfferRewardType::Booster:
                    if (!EnumFromName<BoosterType>(entry.value) || entry.value == "None" || entry.value == "NUM")
                        c.Error(f, ep + ".value", Q(entry.value) + " is not a booster (HP, DMG, MP, JS)");
                    break;
                default: c.Error(f, ep + ".rewardType", "not an offer reward kind");
                }
            }
        }
    }
    if (main && t.records.empty()) c.Error(f, "$.records", "the main offer rotation needs offers");
}

void CheckShowOffer(Checker& c) {
    const auto& t = *ConfigDataManager::configShowOffer;
    const std::string f = File("DataTable/ConfigShowOffer");
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.listOfferInfo.size() != 7) c.Error(f, p + ".listOfferInfo", "one pack per day of the 7-day cycle");
        for (size_t k = 0; k < r.listOfferInfo.size(); ++k)
            if (std::find(kPackNames.begin(), kPackNames.end(), r.listOfferInfo[k].packageName) == kPackNames.end())
                c.Error(f, Idx(p + ".listOfferInfo", k) + ".packageName", "no pack named " + Q(r.listOfferInfo[k].packageName));
    }
}

// The rig finds each hero's root and parts by name.
void CheckRig(Checker& c) {
    auto rig = GameLoadData::allCharacterPrefabs.find("Char_Empty");
    const std::string path = ConfigDataManager::CharacterPrefabPath("Char_Empty");
    if (rig == GameLoadData::allCharacterPrefabs.end() || !rig->second) {
        c.Error(File(path), "$", "the empty rig every part view uses is missing");
        return;
    }
    std::set<std::string> names;
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
        if (!node.is_object()) return;
        if (node.contains("name") && node["name"].is_string()) names.insert(node["name"].get<std::string>());
        if (node.contains("children") && node["children"].is_array())
            for (const auto& child : node["children"]) walk(child);
    };
    walk(rig->second->Root());
    const auto& t = *ConfigDataManager::configCharacters;
    for (size_t i = 0; i < t.characters.size(); ++i)
        if (!names.count(t.characters[i].mappingName))
            c.Error(File(path), "$", "no node " + Q(t.characters[i].mappingName) + " for hero " + std::to_string(i));
    for (size_t i = 0; i < t.parts.size(); ++i)
        if (!names.count(t.parts[i].mappingName))
            c.Error(File(path), "$", "no node " + Q(t.parts[i].mappingName) + " for part " + std::to_string(i));
}

} // namespace

bool TableValidator::Validate(std::vector<std::string>& errors) {
    const size_t before = errors.size();
    ConfigLoadResult load = ConfigDataManager::LoadAll();
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    Checker c(errors);
    c.LoadAnimation();
    using M = ConfigDataManager;
    if (M::configSoundCharacter && M::configMap) CheckMapsAndSounds(c);
    for (const auto& [key, power] : GameLoadData::allCharacterPower)
        if (power) c.weights.insert(power->weightCharacter);
    if (M::configFighter) CheckFighters(c);
    if (M::configCharacters) {
        CheckRoster(c);
        CheckRig(c);
    }
    for (const auto& [key, info] : GameLoadData::allCharacterInfo) {
        auto power = GameLoadData::allCharacterPower.find(key);
        CheckCharacter(c, key, *info, power == GameLoadData::allCharacterPower.end() ? nullptr : power->second.get());
    }
    if (M::configAI) CheckAI(c);
    if (M::configBigBossInfo && M::configBigBossAI) CheckBigBosses(c);
    if (M::configCharacters && M::configIntroAnimationCharacter) CheckIntros(c);
    if (M::configCharacters) {
        if (M::configShowNpcOnMatch && M::configAI) CheckStory(c);
        if (M::configUpLevelNpc && M::configBooster && M::configDailyReward && M::configDailyTask && M::configFightGift &&
            M::configMoveCoin && M::configPosAndSizePartUI)
            CheckSmallTables(c);
        if (M::configBattlePassNew && M::configBigBossInfo) CheckBattlePass(c);
        if (M::configOffer) CheckOffers(c, *M::configOffer, "DataTable/ConfigOffer", false);
        if (M::configOfferMain && M::configShowOffer) CheckOffers(c, *M::configOfferMain, "DataTable/ConfigOfferMain", true);
    }
    if (M::configShowOffer) CheckShowOffer(c);
    return errors.size() == before;
}

bool ValidateGameTables(std::vector<std::string>& errors) { return TableValidator::Validate(errors); }

KF_REGISTER_VALIDATOR("tables", [](std::vector<std::string>& errors) { ValidateGameTables(errors); })
