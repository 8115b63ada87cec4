/*
 * Holds the registry of template rules by type name, and the basic checks those rules call. Rules
 * are registered by static initializers, found by name and run with a context whose checks append
 * to a shared error list. A check never stops the run, so a rule must not assume that an earlier
 * one passed.
 */
#include "skills/kits/common/KitTemplateRules.h"

namespace {
// Static because Phases returns a reference, which must outlive the call.
const engine::Json& EmptyArray() {
    static const engine::Json empty = engine::Json::array();
    return empty;
}
} // namespace

// Built on first use, so registrations from other source files work whatever order their static
// initializers run in.
std::map<std::string, KitRule>& KitTemplateRules::Rules() {
    static std::map<std::string, KitRule> rules;
    return rules;
}

// The first rule for a name wins: emplace leaves an existing entry alone, and the result is then
// false.
bool KitTemplateRules::Register(const std::string& typeName, KitRule rule) {
    return Rules().emplace(typeName, std::move(rule)).second;
}

const KitRule* KitTemplateRules::Find(const std::string& typeName) {
    auto it = Rules().find(typeName);
    return it == Rules().end() ? nullptr : &it->second;
}

const engine::Json& KitRuleContext::Phases() const {
    if (component.is_object() && component.contains("listAnimationInfo") && component["listAnimationInfo"].is_array())
        return component["listAnimationInfo"];
    return EmptyArray();
}

void KitRuleContext::NeedPhases(size_t n) const {
    if (Phases().size() < n)
        Error(".listAnimationInfo", "this kit starts " + std::to_string(n) + " phases; the template has " +
                                        std::to_string(Phases().size()));
}

// An empty string counts as not set.
void KitRuleContext::NeedRef(const std::string& field) const {
    const bool set = component.is_object() && component.contains(field) && component[field].is_string() &&
                     !component[field].get<std::string>().empty();
    if (!set) Error("." + field, "this kit needs it set");
}

namespace {
size_t HitCount(const engine::Json& phase) {
    return phase.is_object() && phase.contains("arrayHitEvents") && phase["arrayHitEvents"].is_array()
               ? phase["arrayHitEvents"].size()
               : 0;
}
} // namespace

// A phase past the end passes here, because NeedPhases is the check for that; an entry that is not
// an object has no hit events and is reported.
void KitRuleContext::NeedHitEvents(size_t index) const {
    const engine::Json& phases = Phases();
    if (index >= phases.size() || HitCount(phases[index]) > 0) return;
    Error(".listAnimationInfo[" + std::to_string(index) + "].arrayHitEvents",
          "this kit reads a hit event of this phase; it has none");
}

void KitRuleContext::NeedHitEventsWhereAction(int action) const {
    const engine::Json& phases = Phases();
    for (size_t i = 0; i < phases.size(); ++i) {
        const engine::Json& phase = phases[i];
        if (!phase.is_object() || !phase.contains("arrayEventAction") || !phase["arrayEventAction"].is_array()) continue;
        bool uses = false;
        for (const engine::Json& e : phase["arrayEventAction"])
            if (e.is_object() && e.contains("arrayEnumActionSkill") && e["arrayEnumActionSkill"].is_array())
                for (const engine::Json& a : e["arrayEnumActionSkill"])
                    if (a.is_number_integer() && a.get<int>() == action) uses = true;
        // Tested after the whole event list, so a phase gives one error however many of its events
        // carry the action.
        if (uses && HitCount(phase) == 0)
            Error(".listAnimationInfo[" + std::to_string(i) + "].arrayHitEvents",
                  "an event of this phase reads its current hit event; the phase has none");
    }
}
