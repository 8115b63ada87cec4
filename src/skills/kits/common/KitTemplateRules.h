#pragma once
// Template rules a kit adds to the "skills" validator: what its own code would otherwise have to guess at
// run time (a missing prop, a phase it starts that is not there, a clock armed from an empty phase). A kit
// registers one function per type name in its .cpp:
//
//   KF_REGISTER_KIT_RULE("DefaultUltimate", [](const KitRuleContext& c) { c.NeedPhases(2); ... });
//
// The validator calls it with the kit's component object of every template whose root names that type.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/data/Json.h"

struct KitRuleContext {
    const engine::Json& component; // the kit's component object in the template
    std::string file;              // "assets/<link>.json"
    std::string path;              // JSON path of the component, "$.components[0]"
    std::vector<std::string>& errors;

    void Error(const std::string& subPath, const std::string& message) const {
        errors.push_back(file + ": " + path + subPath + ": " + message);
    }
    // The phase list (an empty array when the template sets none).
    const engine::Json& Phases() const;
    // At least n phases.
    void NeedPhases(size_t n) const;
    // A reference field (a path string) is set.
    void NeedRef(const std::string& field) const;
    // Phase `index` holds at least one hit event when it exists.
    void NeedHitEvents(size_t index) const;
    // Every phase with an event of this action value holds at least one hit event.
    void NeedHitEventsWhereAction(int action) const;
};

using KitRule = std::function<void(const KitRuleContext&)>;

class KitTemplateRules {
public:
    static bool Register(const std::string& typeName, KitRule rule);
    static const KitRule* Find(const std::string& typeName);

private:
    static std::map<std::string, KitRule>& Rules();
};

#define KF_KIT_RULE_CAT2(a, b) a##b
#define KF_KIT_RULE_CAT(a, b) KF_KIT_RULE_CAT2(a, b)
#define KF_REGISTER_KIT_RULE(TypeName, ...)                                                                           \
    [[maybe_unused]] static const bool KF_KIT_RULE_CAT(kfRegisteredKitRule_, __COUNTER__) =                              \
        ::KitTemplateRules::Register(TypeName, __VA_ARGS__);
