// The template rules of these kits: a sound template passes; each fault gives its one message with the file
// and the JSON path, and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "skills/kits/common/KitTemplateRules.h"

namespace {

// Runs the rule registered for a kit type over a hand-built component and compares the messages it
// collects. Event and Phase build the timeline part of a component, and the two tables of Case
// records pair each component with fragments of the messages it must cause. Each table test passes
// its rows through Check, first matching the number of messages and then each one in order. An
// unknown type fails inside Check and returns an empty list, so the missing rule is never called.
std::vector<std::string> Check(const std::string& type, const engine::Json& component) {
    std::vector<std::string> errors;
    const KitRule* rule = KitTemplateRules::Find(type);
    EXPECT_NE(rule, nullptr) << type;
    if (rule) (*rule)(KitRuleContext{component, "assets/T.json", "$.components[0]", errors});
    return errors;
}

engine::Json Event(float at, int action) { return {{"arrayEnumActionSkill", {action}}, {"durationAction", at}}; }
// Hit events and effects are empty objects because these cases vary only how many there are; both
// arrays are present even at zero. The effect count comes after the duration, so a phase with
// effects must spell the duration out: Phase({}, 2, 0, 2) has no timeline events, two hit events,
// duration 0 and two effect records.
engine::Json Phase(std::vector<engine::Json> events, int hits, float duration = 0.0f, int effects = 0) {
    engine::Json p = {{"durationAnim", duration}, {"arrayEventAction", events}, {"arrayHitEvents", engine::Json::array()},
                      {"arrayEffectDatas", engine::Json::array()}};
    for (int i = 0; i < hits; ++i) p["arrayHitEvents"].push_back(engine::Json::object());
    for (int i = 0; i < effects; ++i) p["arrayEffectDatas"].push_back(engine::Json::object());
    return p;
}
// Action numbers for Event. They must match those the rules look for, or the rows below would no
// longer set off the faults they describe.
constexpr int kHitData = 0, kSpawn = 2, kStop = 5, kEffect = 7;

// An empty message list means the component must pass. Otherwise the list must be complete and in
// the order the rule reports, since entries are compared by index.
struct Case {
    const char* type;
    engine::Json component;
    std::vector<std::string> messages; // each a fragment of one expected message, in order
};

TEST(KitRulesTest, EachFaultGivesOneMessageAtItsPath) {
    const engine::Json shot = {{"moveSpeed", 8.0}};
    // The second CorvinUltimate row cuts the hit events and effects from 2 to 1 and the speed from
    // 9 to 0, so it gives three messages where the first gives none. In the first BrawnoxUltimate
    // row the spawn at 0.2 precedes both hit-data events, these two outnumber the single hit
    // event, and the end at 2.5 is 2.3 s after the spawn, above the limit of 2. The next row mends
    // the order and the counts but leaves the duration at 0, which alone is reported.
    const std::vector<Case> cases = {
        {"CorvinUltimate",
         {{"listAnimationInfo", {Phase({Event(0.1f, kSpawn)}, 2)}}, {"circleCollider2D", "Prop:CircleCollider2D"},
          {"arrayEffectUltimate", {engine::Json::object(), engine::Json::object()}}, {"arrayNameAnimBullet", {"a", "b"}},
          {"projectileData", {{"moveSpeed", 9.0}}}},
         {}},
        {"CorvinUltimate",
         {{"listAnimationInfo", {Phase({Event(0.1f, kSpawn)}, 1)}}, {"circleCollider2D", "Prop:CircleCollider2D"},
          {"arrayEffectUltimate", {engine::Json::object()}}, {"arrayNameAnimBullet", {"a", "b"}},
          {"projectileData", {{"moveSpeed", 0.0}}}},
         {"$.components[0].arrayEffectUltimate: this kit reads 2 entries",
          "$.components[0].listAnimationInfo[0].arrayHitEvents: the strike and its chain need at least 2",
          "$.components[0].projectileData.moveSpeed: must be above 0"}},
        {"CrawlexSkill",
         {{"listAnimationInfo", {Phase({Event(0.1f, kSpawn), Event(0.2f, kSpawn), Event(0.3f, kSpawn)}, 3)}},
          {"arrayProjectileData", {shot, shot}}},
         {"3 spawn events for 2 entries of arrayProjectileData"}},
        {"PeckaSkill",
         {{"listAnimationInfo", {Phase({Event(0.1f, kSpawn)}, 1)}}, {"arrayProjectileData", {{{"moveSpeed", -1.0}}}}},
         {"$.components[0].arrayProjectileData[0].moveSpeed: must be above 0"}},
        {"BrawnoxUltimate",
         {{"listAnimationInfo", {Phase({Event(0.2f, kSpawn), Event(0.5f, kHitData), Event(0.6f, kHitData)}, 1, 2.5f)}},
          {"boxCollider2D", "HitBox:BoxCollider2D"}},
         {"more hit-data events than hit events", "the spawn event needs a hit-data event before it",
          "the phase ends more than 2 s after the spawn event"}},
        {"BrawnoxUltimate",
         {{"listAnimationInfo", {Phase({Event(0.2f, kHitData), Event(0.5f, kSpawn)}, 3)}},
          {"boxCollider2D", "HitBox:BoxCollider2D"}},
         {"$.components[0].listAnimationInfo[0].durationAnim: needs a set duration"}},
        {"StormundUltimate",
         {{"listAnimationInfo", {Phase({Event(0.3f, kSpawn)}, 1, 0.8f, 3), Phase({}, 0), Phase({Event(0.1f, kSpawn)}, 2, 0, 2)}},
          {"boxCollider2D", "HitBox:BoxCollider2D"}},
         {"$.components[0].listAnimationInfo[2].arrayEffectDatas: a phase with spawn events needs its 3 effect records"}},
        {"Rivetor_Hit_05",
         {{"listAnimationInfo", {Phase({Event(0.1f, kHitData)}, 2)}}, {"boxCollider2D", "Bolt:BoxCollider2D"}},
         {"$.components[0].listAnimationInfo[0].arrayEventAction: needs a stop event"}},
        {"RivetorUltimate",
         {{"listAnimationInfo", {Phase({}, 1), Phase({}, 0), Phase({Event(0.1f, kSpawn), Event(0.2f, kSpawn), Event(0.3f, kStop)}, 2)}},
          {"boxCollider2D", "Fist:BoxCollider2D"}, {"boxColliderLazer2D", "L:BoxCollider2D"},
          {"arrayProjectileData", {engine::Json::object()}}},
         {"2 spawn events for 1 entries of arrayProjectileData"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = Check(c.type, c.component);
        // Equal sizes keep the index into c.messages within range below. A mismatch leaves the
        // whole test, so later rows do not run; the first message is printed to show which rule
        // spoke up.
        ASSERT_EQ(errors.size(), c.messages.size()) << c.type << ": " << (errors.empty() ? "" : errors.front());
        for (size_t i = 0; i < errors.size(); ++i) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the file and the component's path.
            EXPECT_EQ(errors[i].rfind("assets/T.json: $.components[0]", 0), 0u) << errors[i];
            EXPECT_NE(errors[i].find(c.messages[i]), std::string::npos) << c.type << ": " << errors[i];
        }
    }
}

// Both calls use the same file name and path, so the two lists can be equal only if the rules give
// the same messages. The component has one phase without hit events, which is faulty; the second
// check makes sure that two empty lists do not count as agreement.
TEST(KitRulesTest, PeckasUltimateTakesTheDefaultUltimatesRules) {
    const engine::Json component = {{"listAnimationInfo", {Phase({}, 0)}}};
    EXPECT_EQ(Check("PeckaUltimate", component), Check("DefaultUltimate", component));
    EXPECT_FALSE(Check("PeckaUltimate", component).empty());
}

TEST(KitRulesTest, TheLastKitsRulesNameTheirFaults) {
    const engine::Json dash = {{"charMoveSpeed", 8.0}};
    // Takes the component by value, so the shared dash base stays unchanged from row to row. A key
    // in extra replaces the same key of the base.
    auto with = [](engine::Json component, const engine::Json& extra) {
        component.update(extra);
        return component;
    };
    const engine::Json trail = {{"propObject", "Trail"}};
    // Rows that pass stand beside ones that fail: TarraxSkill is accepted with 2 phases and
    // refused with 3. VanguardoUltimate, PlushorSkill and ZorvexUltimate each put a spawn event in
    // a phase with no hit events, and the fault is reported at index 1, the second phase.
    // AshvarUltimate has an effect event but 1 effect record where 2 are needed. The first
    // TarraxUltimate fragment ends in a colon right after listAnimationInfo, so it matches a fault
    // of the list itself and not of one phase.
    const std::vector<Case> cases = {
        {"TarraxSkill", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({Event(0.1f, kHitData)}, 1)}},
                                    {"boxCollider2D", "HitBox:BoxCollider2D"}}),
         {}},
        {"TarraxSkill", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({}, 1), Phase({}, 0)}},
                                    {"boxCollider2D", "HitBox:BoxCollider2D"}}),
         {"this kit has 2 phases"}},
        {"TarraxUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({}, 1)}},
                                       {"boxCollider2D", "HitBox:BoxCollider2D"},
                                       {"arrayProjectileData", {engine::Json::object(), engine::Json::object()}},
                                       {"charMoveToHitSpeed", 0.0}}),
         {"$.components[0].listAnimationInfo: ", "$.components[0].charMoveToHitSpeed: must be above 0"}},
        {"VanguardoUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({Event(0.0f, kSpawn)}, 0), Phase({}, 0)}},
                                          {"circleCollider2D", "Prop:CircleCollider2D"}}),
         {"$.components[0].listAnimationInfo[1].arrayHitEvents: an event of this phase reads its current hit event"}},
        {"PlushorSkill", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({Event(0.1f, kSpawn)}, 0)}},
                                     {"circleCollider2D", "C:CircleCollider2D"}}),
         {"listAnimationInfo[1].arrayHitEvents"}},
        {"ZorvexUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({Event(0.1f, kSpawn)}, 0)}},
                                       {"circleCollider2D", "C:CircleCollider2D"}}),
         {"listAnimationInfo[1].arrayHitEvents"}},
        {"GrowloSkill", {{"listAnimationInfo", {Phase({Event(0.1f, kHitData)}, 2)}}, {"boxCollider2D", "B:BoxCollider2D"}},
         {"$.components[0].listAnimationInfo[0].arrayEventAction: needs the prop event"}},
        {"AshvarUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({Event(0.1f, kEffect)}, 2, 0, 1)}},
                                       {"circleCollider2D", "C:CircleCollider2D"}}),
         {"$.components[0].listAnimationInfo[1].arrayEffectDatas: needs 2 effect records"}},
        {"GrowloUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({}, 2, 0, 2)}},
                                       {"circleCollider2D", "C:CircleCollider2D"}, {"expenSize", {{"x", 1.0}, {"y", 2.0}}}}),
         {}},
        {"KaironSkill", {{"listAnimationInfo", {Phase({Event(0.1f, kSpawn), Event(0.2f, kSpawn)}, 2)}},
                         {"arrayProjectileData", {{{"moveSpeed", 9.0}}}}},
         {"2 spawn events for 1 entries of arrayProjectileData"}},
        {"GaleUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({}, 1)}}, {"circleCollider2D", "C:CircleCollider2D"},
                                     {"galeSkillData", {{"propObject", ""}}}, {"nameParentBody", "Hips"}}),
         {"$.components[0].galeSkillData.propObject: the trail needs its prop set"}},
        {"GubbinYellowUltimate", with(dash, {{"listAnimationInfo", {Phase({}, 0), Phase({}, 1)}},
                                             {"circleCollider2D", "C:CircleCollider2D"}, {"galeSkillData", trail},
                                             {"nameParentBody", "Hips"}}),
         {}},
        {"GubbinPurpleSkill", {{"listAnimationInfo", {Phase({Event(0.1f, kSpawn)}, 1)}}, {"circleCollider2D", "P:CircleCollider2D"},
                               {"projectileData", {{"moveSpeed", 0.0}}}},
         {"$.components[0].projectileData.moveSpeed: must be above 0"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = Check(c.type, c.component);
        ASSERT_EQ(errors.size(), c.messages.size()) << c.type << ": " << (errors.empty() ? "" : errors.front());
        // Only the fragment is compared here, without the check on the start of the message; some
        // rows give the path from the middle on.
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.messages[i]), std::string::npos) << c.type << ": " << errors[i];
    }
}

} // namespace
