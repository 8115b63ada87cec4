/*
 * Checks kit templates as raw JSON and reports what a kit could not run with. Private helpers find
 * a phase, its events and their actions; the counting methods build on them, and the Need methods
 * compare those counts or values and report through the context. Malformed or absent JSON counts
 * as nothing found instead of throwing, so one bad template can yield several messages.
 */
#include "skills/kits/common/KitRuleChecks.h"

namespace {
// Null for an index out of range and also for an entry that is not an object, so callers can look
// up keys on the result without testing its type again.
const engine::Json* Phase(const KitRuleContext& c, int index) {
    const engine::Json& phases = c.Phases();
    if (index < 0 || static_cast<size_t>(index) >= phases.size() || !phases[static_cast<size_t>(index)].is_object())
        return nullptr;
    return &phases[static_cast<size_t>(index)];
}

// An event listing the action twice still matches once, so counts are of events and not of list
// entries. The type tests come before each read because a const lookup of a missing key is not
// allowed by the JSON library.
bool HasAction(const engine::Json& event, int action) {
    if (!event.is_object() || !event.contains("arrayEnumActionSkill") || !event["arrayEnumActionSkill"].is_array())
        return false;
    for (const engine::Json& a : event["arrayEnumActionSkill"])
        if (a.is_number_integer() && a.get<int>() == action) return true;
    return false;
}

const engine::Json* Events(const engine::Json& phase) {
    return phase.contains("arrayEventAction") && phase["arrayEventAction"].is_array() ? &phase["arrayEventAction"]
                                                                                       : nullptr;
}
} // namespace

size_t KitRuleChecks::CountAction(const KitRuleContext& c, int phase, int action) {
    size_t count = 0;
    const size_t phases = c.Phases().size();
    for (size_t i = 0; i < phases; ++i) {
        // Any negative `phase` selects all phases; an index past the end matches none and gives 0.
        if (phase >= 0 && static_cast<size_t>(phase) != i) continue;
        const engine::Json* p = Phase(c, static_cast<int>(i));
        const engine::Json* events = p ? Events(*p) : nullptr;
        if (events == nullptr) continue;
        for (const engine::Json& e : *events)
            if (HasAction(e, action)) ++count;
    }
    return count;
}

// First means first in list order, not the earliest time. A matching event without a numeric time
// is skipped in favour of the next one, and -1 stands for no result, so test for it before
// comparing two times.
float KitRuleChecks::FirstActionTime(const KitRuleContext& c, int phase, int action) {
    const engine::Json* p = Phase(c, phase);
    const engine::Json* events = p ? Events(*p) : nullptr;
    if (events == nullptr) return -1.0f;
    for (const engine::Json& e : *events)
        if (HasAction(e, action) && e.contains("durationAction") && e["durationAction"].is_number())
            return e["durationAction"].get<float>();
    return -1.0f;
}

size_t KitRuleChecks::HitEventCount(const KitRuleContext& c, int phase) {
    const engine::Json* p = Phase(c, phase);
    return p && p->contains("arrayHitEvents") && (*p)["arrayHitEvents"].is_array() ? (*p)["arrayHitEvents"].size() : 0;
}

size_t KitRuleChecks::ListSize(const KitRuleContext& c, const std::string& field) {
    return c.component.is_object() && c.component.contains(field) && c.component[field].is_array()
               ? c.component[field].size()
               : 0;
}

// A missing field or one that is not an array has size 0, so it is reported too, unless n is 0.
void KitRuleChecks::NeedListSize(const KitRuleContext& c, const std::string& field, size_t n) {
    const size_t size = ListSize(c, field);
    if (size < n)
        c.Error("." + field, "this kit reads " + std::to_string(n) + " entries; the template has " + std::to_string(size));
}

void KitRuleChecks::NeedActionsWithinList(const KitRuleContext& c, int phase, int action, const std::string& field) {
    const size_t events = CountAction(c, phase, action);
    const size_t size = ListSize(c, field);
    // Spare entries are fine, a shortage is not: three events with two entries is reported, two
    // events with three is not. For a negative `phase` the error names the whole phase list, as no
    // single phase is to blame.
    if (events > size)
        c.Error(phase >= 0 ? ".listAnimationInfo[" + std::to_string(phase) + "].arrayEventAction" : ".listAnimationInfo",
                std::to_string(events) + " spawn events for " + std::to_string(size) + " entries of " + field);
}

void KitRuleChecks::NeedPositive(const KitRuleContext& c, const std::string& pointer) {
    // The pointer must be empty or start with '/', otherwise the constructor throws.
    const engine::Json::json_pointer at(pointer);
    // The contains test has to come first, since the reads after it need the value to exist.
    // Missing, non-numeric, zero and negative values all end in the same message.
    const bool ok = c.component.contains(at) && c.component[at].is_number() && c.component[at].get<float>() > 0.0f;
    if (!ok) {
        std::string path = pointer;
        // Turns the pointer into the path style of the other messages: "/projectileData/moveSpeed"
        // becomes ".projectileData.moveSpeed".
        for (char& ch : path)
            if (ch == '/') ch = '.';
        c.Error(path, "must be above 0");
    }
}

void KitRuleChecks::NeedPositiveInList(const KitRuleContext& c, const std::string& field, const std::string& key) {
    // An absent list is passed over silently and an empty one has nothing to fail; pair this with
    // NeedListSize when entries are required.
    if (!c.component.is_object() || !c.component.contains(field) || !c.component[field].is_array()) return;
    const engine::Json& list = c.component[field];
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::Json& e = list[i];
        const bool ok = e.is_object() && e.contains(key) && e[key].is_number() && e[key].get<float>() > 0.0f;
        if (!ok) c.Error("." + field + "[" + std::to_string(i) + "]." + key, "must be above 0");
    }
}

// A phase that does not exist counts 0 events and is therefore reported. Pass a real index: a
// negative one would count over all phases and appear in the path.
void KitRuleChecks::NeedAction(const KitRuleContext& c, int phase, int action, const std::string& what) {
    if (CountAction(c, phase, action) == 0)
        c.Error(".listAnimationInfo[" + std::to_string(phase) + "].arrayEventAction", "needs " + what);
}

void KitRuleChecks::NeedEffectRecords(const KitRuleContext& c, int phase, size_t n, const std::string& what) {
    const engine::Json* p = Phase(c, phase);
    // Unlike NeedAction, a missing phase is not reported here; NeedPhases covers that.
    if (p == nullptr) return;
    const size_t size = p->contains("arrayEffectDatas") && (*p)["arrayEffectDatas"].is_array()
                            ? (*p)["arrayEffectDatas"].size()
                            : 0;
    if (size < n)
        c.Error(".listAnimationInfo[" + std::to_string(phase) + "].arrayEffectDatas",
                "needs " + std::to_string(n) + " effect records (" + what + ")");
}
