// The roster's checks: heroes and parts, the fighters, each hero's moves and power record, the sounds they
// play, the computer opponent's levels, the big boss, the menu animations and the parts rig.
#include "data/tables/TableChecker.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "data/record/GlobalInfo.h"
#include "data/record/SaveGameData.h"
#include "data/tables/ConfigDataManager.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

namespace tablechecks {

namespace {

// The message in CheckFighters spells this number out as text, so a new value has to be written
// there as well.
const int32_t kFirstRunMappingId = 5;
// CheckBigBosses looks this name up in the boss table, so renaming that boss in the data means
// changing it here too.
const char* const kFirstBigBoss = "Murk Titan";
// The builds the game starts from: the first opponent, the first-run hero, the first story opponent and the
// new player's hero. Each is six consecutive parts of one hero in slot order.
const int32_t kPartBlocks[] = {SaveGameData::DefaultEnemyParts[0], GlobalInfo::charTutorialBattle[0],
                               static_cast<int32_t>(kFirstStoryOpponentBlock), SaveGameData::DefaultCharacterParts[0]};

// The reaction clip a slot gets from the attacker's lists; checked against what its hit records name.
using SlotClips = std::map<std::string, std::string>;

// Every sound name once, each playing a known clip; the fighters' moves are checked against these names.
void IndexSounds(TableChecker& c) {
    // The caller has to make sure the table is loaded, because the pointer is dereferenced without
    // a test. The same holds for the table each check below opens with.
    const auto& s = *ConfigDataManager::configSoundCharacter;
    const std::string sf = File("DataTable/ConfigSoundCharacter");
    for (size_t i = 0; i < s.listData.size(); ++i) {
        const auto& r = s.listData[i];
        // insert() refuses a name that is already in the set, so the first entry with a name
        // passes and each later one is reported. The set belongs to the checker and stays filled
        // for the moves checked afterwards.
        if (!c.sounds.insert(r.nameSound).second) c.Error(sf, Idx("$.listData", i) + ".nameSound", Q(r.nameSound) + " is used twice");
        if (!s.GetSoundData(r.nameClip)) c.Error(sf, Idx("$.listData", i) + ".nameClip", "clip " + Q(r.nameClip) + " is not in listSoundClipsData");
    }
}

// Checks one hit reaction in two ways: its clip and slot must be known, and the clip must be the
// one the slot really plays according to owner. If owner maps a slot to clip A and the record
// names that slot with clip B, the times in the record were set for the wrong clip and it is
// reported.
void CheckHittedAnim(TableChecker& c, const std::string& file, const std::string& path, const HittedAnimInfo& anim,
                     const SlotClips& owner) {
    c.ClipName(file, path + ".nameAnim", anim.nameAnim);
    c.Slot(file, path + ".nameAnimBase", anim.nameAnimBase);
    // A slot that the lists don't fill has no entry to compare with, so only the two lookups above
    // apply to it.
    auto it = owner.find(anim.nameAnimBase);
    if (it != owner.end() && it->second != anim.nameAnim)
        c.Error(file, path + ".nameAnim", Q(anim.nameAnim) + " is timed, but slot " + Q(anim.nameAnimBase) + " plays " + Q(it->second));
    for (size_t i = 0; i < anim.listDurationCheckHitGround.size(); ++i)
        if (anim.listDurationCheckHitGround[i] < 0) c.Error(file, Idx(path + ".listDurationCheckHitGround", i), "a time below 0");
}

// Shared by the fighters' combo steps and the big boss's moves. An empty expectedSlot turns off
// the comparison of the slot, and owner holds the reaction clips that the hit records are compared
// with.
void CheckMove(TableChecker& c, const std::string& file, const std::string& path, const HitDataPtr& move,
               const std::string& expectedSlot, const SlotClips& owner) {
    // Everything below reads through the pointer, so an empty entry gets this one error and
    // nothing else.
    if (!move) {
        c.Error(file, path, "an empty combat move");
        return;
    }
    c.ClipName(file, path + ".nameAnim", move->nameAnim);
    // The length of the original clip, not of nameAnim, is the limit for the times below. It can
    // be absent, and then the limits are skipped, so a clip that can't be found doesn't cause a
    // string of timing errors as well.
    auto length = c.ClipName(file, path + ".nameAnimOriginal", move->nameAnimOriginal);
    c.Slot(file, path + ".nameAnimBase", move->nameAnimBase);
    if (!expectedSlot.empty() && move->nameAnimBase != expectedSlot)
        c.Error(file, path + ".nameAnimBase", "this step fills " + Q(expectedSlot) + " but plays " + Q(move->nameAnimBase));
    if (move->speedAnimOnStart <= 0) c.Error(file, path + ".speedAnimOnStart", "the speed must be above 0");
    // x is the start of the hit window and y its end, on the same time scale as the clip length.
    const auto& w = move->checkEventHitted;
    if (w.x < 0 || w.y < w.x) c.Error(file, path + ".checkEventHitted", "the hit window must start at 0 or later and end after it starts");
    if (length && *length > 0) {
        // Times typed by hand may pass the clip's end by a rounding error. With a clip of 1.2, an
        // end of 1.2005 is accepted and 1.202 is reported. The lower limit of 0 gets no such
        // slack.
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
    // The concrete type of the move decides which fields exist. A failed cast gives null and falls
    // through to the bullet test, and a move that is neither kind ends in the type error. A new
    // kind of move needs its own branch here.
    if (auto* combat = dynamic_cast<const ConfigHitDataCombat*>(move.get())) {
        const HitEvent& h = combat->hitEvent;
        const std::string hp = path + ".hitEvent";
        // An empty name marks a number that the enum doesn't define; the other enum tests in this
        // file that use EnumName work the same way.
        if (EnumName(h.hitIndex).empty()) c.Error(file, hp + ".hitIndex", "not a hit kind");
        c.Sound(file, hp + ".nameSoundHitted", h.nameSoundHitted);
        if (h.hitCollider.size.x <= 0 || h.hitCollider.size.y <= 0) c.Error(file, hp + ".hitCollider.size", "the hit box needs a size");
        c.Forces(file, hp + ".listHittedForceInfo", h.listHittedForceInfo);
        c.Forces(file, hp + ".listForceOnWall", h.listForceOnWall);
        // The four outcomes of a hit are all compared with the same owner map, since they all play
        // in the slots of the fighter who is struck.
        CheckHittedAnim(c, file, hp + ".hitAnimNormal", h.hitAnimNormal, owner);
        CheckHittedAnim(c, file, hp + ".hitAnimOnWall", h.hitAnimOnWall, owner);
        CheckHittedAnim(c, file, hp + ".hitAnimDead", h.hitAnimDead, owner);
        CheckHittedAnim(c, file, hp + ".hitAnimDeadOnWall", h.hitAnimDeadOnWall, owner);
        c.ClipName(file, hp + ".wakeUpAnim", h.wakeUpAnim);
        c.Slot(file, hp + ".wakeUpAnimBase", h.wakeUpAnimBase);
        // The same comparison as in CheckHittedAnim, repeated because the wake-up clip and slot
        // are plain fields of the hit event and not a HittedAnimInfo.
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

// Checks one list of reaction clips and at the same time records in slots which clip each slot
// will play. CheckMove later reads that map, so all the lists have to pass through here before the
// first move is checked.
void CheckNames(TableChecker& c, const std::string& file, const std::string& path, const std::vector<std::string>& names,
                size_t expected, const std::string& slotPrefix, SlotClips& slots) {
    // A wrong count doesn't stop the loop below, so entries beyond the expected number are still
    // checked and recorded.
    if (names.size() != expected)
        c.Error(file, path, "holds " + std::to_string(names.size()) + " clips; the opponent has " + std::to_string(expected) + " slots");
    for (size_t i = 0; i < names.size(); ++i) {
        c.ClipName(file, Idx(path, i), names[i]);
        // List entries count from 0 and slots from 1: with the prefix "wakeUp_", names[0] is
        // stored under slot number 1 and names[1] under slot number 2.
        slots[slotPrefix + TwoDigits(i + 1)] = names[i];
    }
}

// Heroes come first, then the parts that refer to them, then the rules that need the whole list:
// complete heroes, a Common part for each slot, and the fixed builds. The parts loop gathers the
// two sets that those later rules read.
void CheckRoster(TableChecker& c) {
    const auto& t = *ConfigDataManager::configCharacters;
    const std::string f = File("DataTable/ConfigCharacters");
    for (size_t i = 0; i < t.characters.size(); ++i) {
        const auto& h = t.characters[i];
        const std::string p = Idx("$.characters", i);
        // Ids double as positions in the list, which is why a part's characterId can be checked
        // below against nothing more than the number of heroes.
        if (h.characterId != static_cast<int32_t>(i)) c.Error(f, p + ".characterId", "a hero's id must be its position");
        if (h.mappingName.empty()) c.Error(f, p + ".mappingName", "a hero needs a mapping name");
        // Without the fighter table there is nothing to look the id up in, so the test is left out
        // instead of failing for every hero.
        if (ConfigDataManager::configFighter && !ConfigDataManager::configFighter->GetByMappingId(h.mappingId))
            c.Error(f, p + ".mappingId", "no fighter record with mapping id " + std::to_string(h.mappingId));
        // Each hero is compared only with those before it, so a pair is reported once, at the
        // later hero. Three heroes sharing one name give three errors: one at the second and two
        // at the third.
        for (size_t j = 0; j < i; ++j)
            if (t.characters[j].mappingName == h.mappingName) c.Error(f, p + ".mappingName", Q(h.mappingName) + " is used twice");
    }
    const int32_t heroes = static_cast<int32_t>(t.characters.size());
    // typesOf collects the slots found for each hero and commonTypes the slots that have at least
    // one Common part. Being sets, they count a slot once however many parts fill it.
    std::map<int32_t, std::set<int32_t>> typesOf;
    std::set<int32_t> commonTypes;
    for (size_t i = 0; i < t.parts.size(); ++i) {
        const auto& part = t.parts[i];
        const std::string p = Idx("$.parts", i);
        if (part.partId != static_cast<int32_t>(i)) c.Error(f, p + ".partId", "a part's id must be its position");
        // The part is still processed after this error. Its slot then lands under an id that the
        // loop over heroes never reads, so it can't make a real hero look complete.
        if (part.characterId < 0 || part.characterId >= heroes)
            c.Error(f, p + ".characterId", "no hero " + std::to_string(part.characterId) + " (the rig dresses every part from its hero)");
        int32_t type = static_cast<int32_t>(part.partType);
        if (type < 0 || type > 5) {
            c.Error(f, p + ".partType", "not a part slot");
            // Skipping the rest keeps both sets to the values 0 to 5, and the test for exactly six
            // slots per hero depends on that. The part's other fields are checked only once its
            // slot is valid.
            continue;
        }
        typesOf[part.characterId].insert(type);
        if (part.rarity == eRarity::Common) commonTypes.insert(type);
        // None is refused separately, because a part has to name a real way of being unlocked; the
        // rarity below follows the same rule.
        if (!IsValidUnlockType(static_cast<int>(part.unlockType)) || part.unlockType == eUnlockType::None)
            c.Error(f, p + ".unlockType", "not an unlock type");
        if (!IsValidRarity(static_cast<int>(part.rarity)) || part.rarity == eRarity::None) c.Error(f, p + ".rarity", "not a rarity");
        // A Coin part priced 0 is reported here only, one priced -1 here and again by the next
        // test, and a Free part may cost 0.
        if ((part.unlockType == eUnlockType::Coin || part.unlockType == eUnlockType::Ads) && part.unlockPrice <= 0)
            c.Error(f, p + ".unlockPrice", "a part bought with coins or ads needs a price above 0");
        if (part.unlockPrice < 0) c.Error(f, p + ".unlockPrice", "a price below 0");
        if (part.hp < 0 || part.dmg < 0 || part.energy < 0) c.Error(f, p, "stats below 0");
        // Shares are fractions and not percentages: 0.25 passes, while 25 is reported.
        if (part.bonusPercentHp < 0 || part.bonusPercentHp > 1 || part.bonusPercentDmg < 0 || part.bonusPercentDmg > 1)
            c.Error(f, p, "bonus shares lie between 0 and 1");
        if (part.isWeaponPart && part.partType != ePartType::R_Hand && part.partType != ePartType::L_Hand)
            c.Error(f, p + ".isWeaponPart", "only hands carry weapons");
        // A right hand or foot is followed by its left twin, which random builds and cheats rely on.
        if ((part.partType == ePartType::R_Hand || part.partType == ePartType::R_Foot) && part.rarity == eRarity::Common) {
            // The last part in the list has no successor, so twin stays null and a Common right
            // part there is reported. A left slot is numbered one above its right slot, hence type
            // + 1.
            const ConfigPart* twin = i + 1 < t.parts.size() ? &t.parts[i + 1] : nullptr;
            if (!twin || twin->characterId != part.characterId || static_cast<int32_t>(twin->partType) != type + 1)
                c.Error(f, p, "a right part must be followed by the same hero's left part");
        }
    }
    // The index operator creates an empty set for a hero without parts, so such a hero has size 0
    // and is reported too.
    for (int32_t h = 0; h < heroes; ++h)
        if (typesOf[h].size() != 6) c.Error(f, Idx("$.characters", static_cast<size_t>(h)), "the hero lacks parts of some slot");
    for (int32_t type = 0; type < 6; ++type)
        if (!commonTypes.count(type))
            c.Error(f, "$.parts", std::string("no Common part of slot ") + std::string(EnumName(static_cast<ePartType>(type))));
    for (int32_t start : kPartBlocks) {
        // The end of the block is tested before anything is read. A block starting at 12 covers
        // parts 12 to 17 and so needs at least 18 parts in the list.
        bool ok = start + 5 < static_cast<int32_t>(t.parts.size());
        // ok is part of the loop condition, so a block that runs off the list is never indexed and
        // the loop stops at the first part that doesn't fit.
        for (int32_t k = 0; ok && k < 6; ++k) {
            const auto& part = t.parts[static_cast<size_t>(start + k)];
            ok = part.characterId == t.parts[static_cast<size_t>(start)].characterId && static_cast<int32_t>(part.partType) == k;
        }
        if (!ok)
            c.Error(f, Idx("$.parts", static_cast<size_t>(start)),
                    "parts " + std::to_string(start) + "-" + std::to_string(start + 5) + " must be one hero's six parts in slot order");
    }
    // Ids past the end are passed over to keep the index in range; the block check above already
    // reports a starting build that runs off the list.
    for (int id : SaveGameData::DefaultCharacterParts)
        if (static_cast<size_t>(id) < t.parts.size() && t.parts[static_cast<size_t>(id)].unlockType != eUnlockType::Free)
            c.Error(f, Idx("$.parts", static_cast<size_t>(id)) + ".unlockType", "a new player's own part must be Free");
    if (t.scaleAndRotates.size() != 6) c.Error(f, "$.scaleAndRotates", "one pose per part slot (6)");
    // A pose is found by its position, so the order matters as much as the count: entry 2 has to
    // carry slot number 2.
    for (size_t i = 0; i < t.scaleAndRotates.size(); ++i)
        if (static_cast<size_t>(t.scaleAndRotates[i].type) != i) c.Error(f, Idx("$.scaleAndRotates", i) + ".type", "entry i is slot i");
}

// Both sets exist to find duplicates: character keys and mapping ids must each lead to one record
// only. Heroes refer to fighters by the mapping id.
void CheckFighters(TableChecker& c) {
    const auto& t = *ConfigDataManager::configFighter;
    const std::string f = File("DataTable/ConfigFighter");
    std::set<std::string> keys;
    std::set<int32_t> ids;
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        const std::string key = r.CharacterKey();
        if (key.empty()) c.Error(f, p + ".levelData", "the first item must be a character key");
        // An empty key is inserted like any other, so a second record without a key gets this
        // error on top of the one for being empty.
        if (!keys.insert(key).second) c.Error(f, p + ".levelData", "character key " + Q(key) + " is used twice");
        if (!ids.insert(r.mappingId).second) c.Error(f, p + ".mappingId", "mapping id " + std::to_string(r.mappingId) + " is used twice");
    }
    if (!t.GetByMappingId(kFirstRunMappingId)) c.Error(f, "$.records", "the first run needs a fighter with mapping id 5");
}

// power may be null, and then only the animation record is checked. The reaction lists have to be
// read before the combo steps, because the steps are compared with the slots those lists fill.
void CheckCharacter(TableChecker& c, const std::string& key, const CharacterInfo& info, const CharacterPower* power) {
    const std::string f = File(ConfigDataManager::CharacterInfoPath(key));
    c.ClipName(f, "$.idleAnim", info.idleAnim);
    c.ClipName(f, "$.moveForwardAnim", info.moveForwardAnim);
    c.ClipName(f, "$.moveBackwardAnim", info.moveBackwardAnim);
    c.ClipName(f, "$.blockAnim", info.blockAnim);
    // The only one of these clips that may be left empty; a name that is given must still be
    // known.
    if (!info.jumpUpAnim.empty()) c.ClipName(f, "$.jumpUpAnim", info.jumpUpAnim);
    if (info.linkCharacterPrefab.empty()) c.Error(f, "$.linkCharacterPrefab", "a fighter needs a model");
    // One map serves all five lists. Their prefixes differ, so entry 1 of one list can't overwrite
    // entry 1 of another.
    SlotClips slots;
    CheckNames(c, f, "$.listNameAnimHittedNormal", info.listNameAnimHittedNormal, CharacterInfo::HittedNormalCount, "beaten_Normal_", slots);
    CheckNames(c, f, "$.listNameAnimHittedHard", info.listNameAnimHittedHard, CharacterInfo::HittedHardCount, "beaten_Hard_", slots);
    CheckNames(c, f, "$.listNameAnimHittedSkill", info.listNameAnimHittedSkill, CharacterInfo::HittedSkillCount, "beaten_Skil_", slots);
    CheckNames(c, f, "$.listNameAnimHittedUltimate", info.listNameAnimHittedUltimate, CharacterInfo::HittedUltimateCount,
               "beaten_Ultimate_", slots);
    CheckNames(c, f, "$.listNameAnimWakeUp", info.listNameAnimWakeUp, CharacterInfo::WakeUpCount, "wakeUp_", slots);
    // The message states the limit of 5 as text, so it has to follow any change to MaxComboSteps.
    if (info.listConfigCombat.empty() || info.listConfigCombat.size() > CharacterInfo::MaxComboSteps)
        c.Error(f, "$.listConfigCombat", "a fighter has 1 to 5 combo steps");
    for (size_t i = 0; i < info.listConfigCombat.size(); ++i) {
        // Steps beyond the maximum have no slot of their own. They get an empty name, which makes
        // CheckMove skip the slot comparison but still check everything else in the step.
        const std::string slot = i < CharacterInfo::MaxComboSteps ? "combat_" + TwoDigits(i + 1) : std::string();
        CheckMove(c, f, Idx("$.listConfigCombat", i), info.listConfigCombat[i], slot, slots);
    }
    c.Pool(f, "$.skillData", info.skillData);
    c.Pool(f, "$.ultimateData", info.ultimateData);
    c.Pool(f, "$.blockEffect.intPoolData", info.blockEffect.intPoolData, true);
    // The loop goes over the addresses of the two fields, so that comparing the pointer tells
    // which field name belongs in the message. An empty link is allowed and means no lookup.
    for (const auto* cut : {&info.nameLinkUltimateCutSceneTimeLineData, &info.nameLinkUltimateCutSceneTimeLineBigBossData})
        if (!cut->empty() && !engine::Resources::Exists("UltimateCutSceneData/" + *cut))
            c.Error(f, cut == &info.nameLinkUltimateCutSceneTimeLineData ? "$.nameLinkUltimateCutSceneTimeLineData"
                                                                         : "$.nameLinkUltimateCutSceneTimeLineBigBossData",
                    "no cinematic UltimateCutSceneData/" + *cut);

    if (!power) return;
    const std::string pf = File(ConfigDataManager::CharacterPowerPath(key));
    try {
        // Called only to see whether it throws, which happens when primaryKeyName names no field
        // of the records. The index it returns is of no interest, and catching the exception lets
        // the remaining checks run.
        power->GetRecordIndex(HitDataIndexName::NONE);
    } catch (const std::exception&) {
        c.Error(pf, "$.primaryKeyName", Q(power->primaryKeyName) + " is not a field of the power records");
    }
    for (size_t i = 0; i < power->records.size(); ++i) {
        const auto& r = power->records[i];
        if (EnumName(r.id).empty()) c.Error(pf, Idx("$.records", i) + ".id", "not a hit kind");
        if (r.dame < 0) c.Error(pf, Idx("$.records", i) + ".dame", "damage below 0");
        // Comparing neighbours with >= covers both order and duplicates: in 3, 5, 5 the last
        // record is reported, and in 3, 5, 4 it is the last one again.
        if (i > 0 && static_cast<int32_t>(power->records[i - 1].id) >= static_cast<int32_t>(r.id))
            c.Error(pf, Idx("$.records", i) + ".id", "power records are sorted by id, each id once");
    }
    // The skill and both ultimate hits must each have a damage record; other hit kinds may be
    // absent.
    for (HitDataIndexName needed : {HitDataIndexName::SKILL_MOVE, HitDataIndexName::ULTI_MOVE_SMALL, HitDataIndexName::ULTI_MOVE_BIG})
        if (!power->GetRecord(needed)) c.Error(pf, "$.records", std::string("no damage for ") + std::string(EnumName(needed)));
    if (power->weightCharacter <= 0) c.Error(pf, "$.weightCharacter", "a weight above 0");
    if (power->moveSpd.x <= 0 || power->backSpd.x <= 0) c.Error(pf, "$.moveSpd", "walking speeds above 0");
    // Together the three tests demand 0 < skill cost <= ultimate cost <= 100. Costs of 40 and 100
    // pass, 40 and 30 don't.
    if (power->NormalMoveCost <= 0 || power->UltimateMoveCost < power->NormalMoveCost || power->UltimateMoveCost > 100)
        c.Error(pf, "$.UltimateMoveCost", "skill costs above 0, the ultimate's at least the skill's and at most 100");
}

void CheckAI(TableChecker& c) {
    const auto& t = *ConfigDataManager::configAI;
    const std::string f = File("DataTable/ConfigAI");
    std::map<int32_t, int> perDifficulty;
    for (size_t i = 0; i < t.records.size(); ++i) {
        const auto& r = t.records[i];
        const std::string p = Idx("$.records", i);
        if (r.id != static_cast<int32_t>(i)) c.Error(f, p + ".id", "an AI level's id must be its position");
        if (!IsValidGameDifficult(r.diffcult)) c.Error(f, p + ".diffcult", "not a difficulty");
        // A record with an unknown difficulty is counted as well, but the loop at the end reads
        // only 0 to GameDifficultCount - 1, so it doesn't help a real difficulty reach its
        // minimum.
        ++perDifficulty[r.diffcult];
        for (int32_t rate : {r.defend_rate, r.counter_atk_rate, r.counter_block_rate, r.block_counter_rate, r.melee_rate,
                             r.atk_combo_rate, r.stop_atk_rate, r.normal_skill_continue_rate, r.defend_ultimate_rate})
            if (rate < 0 || rate > 100) {
                c.Error(f, p, "rates are percentages 0 to 100");
                // One message per record is enough, because it names the record and not the single
                // rate.
                break;
            }
        // An action delay of exactly 0 is allowed, while the range and the thinking delay have to
        // be above it.
        if (r.melee_range <= 0 || r.think_delay <= 0 || r.action_delay < 0) c.Error(f, p, "ranges and delays above 0");
    }
    for (int32_t d = 0; d < GameDifficultCount; ++d)
        if (perDifficulty[d] < 3)
            c.Error(f, "$.records", std::string("difficulty ") + std::string(EnumName(static_cast<GameDifficult>(d))) + " needs at least 3 levels");
}

// Reads the boss table and the boss AI table together, since the AI picks its moves by names that
// come from the boss table. The caller must have checked that both are loaded.
void CheckBigBosses(TableChecker& c) {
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
                // Stops at the first list without a picture, so a boss missing from all three is
                // reported once.
                break;
            }
    }
    // Holds the clips a boss puts into the player's reaction slots and plays the part that slots
    // plays for a fighter. It has to be filled by the swaps calls before the boss's moves are
    // checked.
    SlotClips onPlayer;
    // max is an upper limit only, so a shorter list is fine, unlike in CheckNames. Each entry
    // names its own slot in animBase instead of taking it from its position, and only lists with
    // toPlayer set go into onPlayer.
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
        // The empty string means that a boss move isn't tied to a slot by its place in the list,
        // as a fighter's combo step is.
        CheckMove(c, f, Idx("$.listConfigCombatType01", i), info.listConfigCombatType01[i], "", onPlayer);
        // CheckMove has already reported an empty entry, but it is still in the list, so the
        // pointer is tested again before its name is read.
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
        // Each band is compared with the one just before it, and equal distances count as an
        // error. For 2, 5, 4, 6 only the third band is reported.
        if (i > 0 && band.lengthDistance <= ai.arrayConfigAtk[i - 1].lengthDistance) c.Error(af, p, "bands by growing distance");
        if (band.arrayNameConfigCombat.empty()) c.Error(af, p + ".arrayNameConfigCombat", "a band needs moves");
        // Bands refer to moves by nameAnim, so changing the clip of a boss move also means
        // changing each band that lists it.
        for (size_t k = 0; k < band.arrayNameConfigCombat.size(); ++k)
            if (!moveNames.count(band.arrayNameConfigCombat[k]))
                c.Error(af, Idx(p + ".arrayNameConfigCombat", k), "no boss move named " + Q(band.arrayNameConfigCombat[k]));
    }
    if (ai.nameLinkCutSceneBossIntro.empty()) c.Error(af, "$.nameLinkCutSceneBossIntro", "the boss needs an intro cinematic");
    if (ai.nameLinkCutSceneBossDead.empty()) c.Error(af, "$.nameLinkCutSceneBossDead", "the boss needs a death cinematic");
}

void CheckIntros(TableChecker& c) {
    const auto& t = *ConfigDataManager::configIntroAnimationCharacter;
    const std::string f = File("DataTable/ConfigIntroAnimationCharacter");
    // Heroes and animation records are joined by mappingName, so this pass finds heroes without a
    // record, while the next loop checks the records themselves.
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

// The rig finds each hero's root and parts by name.
void CheckRig(TableChecker& c) {
    // The model templates are loaded from the fighter table: without it its own error stands alone.
    if (!ConfigDataManager::configFighter) return;
    auto rig = GameLoadData::allCharacterPrefabs.find("Char_Empty");
    const std::string path = ConfigDataManager::CharacterPrefabPath("Char_Empty");
    // Without the rig there are no names to compare with, and going on would read through a null
    // pointer, so this one error stands for all the heroes and parts.
    if (rig == GameLoadData::allCharacterPrefabs.end() || !rig->second) {
        c.Error(File(path), "$", "the empty rig every part view uses is missing");
        return;
    }
    std::set<std::string> names;
    // std::function gives the lambda a name it can call itself by. It captures walk and names by
    // reference, which works because it is used only while this function runs.
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
        // Nodes that aren't objects, names that aren't strings and children that aren't arrays are
        // passed over without an error; a name lost that way shows up below as a missing node.
        if (!node.is_object()) return;
        if (node.contains("name") && node["name"].is_string()) names.insert(node["name"].get<std::string>());
        if (node.contains("children") && node["children"].is_array())
            for (const auto& child : node["children"]) walk(child);
    };
    // The whole tree is flattened into one set, so a node counts wherever it hangs, and the
    // comparisons below need an exact match.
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

// Runs the checks in the order they depend on each other. A table that isn't loaded is skipped
// here, so one missing table doesn't keep the others from being checked.
void CheckRosterTables(TableChecker& c) {
    using M = ConfigDataManager;
    // Has to come before the fighters and the boss, whose moves look their sounds up in the names
    // gathered here.
    if (M::configSoundCharacter) IndexSounds(c);
    // Gathers the distinct weights of all fighters in the checker before any move is checked;
    // fighters of equal weight share one entry.
    for (const auto& [key, power] : GameLoadData::allCharacterPower)
        if (power) c.weights.insert(power->weightCharacter);
    if (M::configFighter) CheckFighters(c);
    if (M::configCharacters) {
        CheckRoster(c);
        CheckRig(c);
    }
    for (const auto& [key, info] : GameLoadData::allCharacterInfo) {
        auto power = GameLoadData::allCharacterPower.find(key);
        // A fighter without a power record, or with an empty one, is handed over as nullptr, and
        // CheckCharacter then leaves out the power checks. find() is used so that the lookup adds
        // no entry to the shared map.
        CheckCharacter(c, key, *info, power == GameLoadData::allCharacterPower.end() ? nullptr : power->second.get());
    }
    if (M::configAI) CheckAI(c);
    if (M::configBigBossInfo && M::configBigBossAI) CheckBigBosses(c);
    if (M::configCharacters && M::configIntroAnimationCharacter) CheckIntros(c);
}

} // namespace tablechecks
