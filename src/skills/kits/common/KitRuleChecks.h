#pragma once
// Template checks the kits of this folder share, on top of KitRuleContext: counts of a phase's events by
// action, list sizes, speeds, the order of two events. Each reports through the context (file, JSON path,
// message) and changes nothing.
#include <string>

#include "skills/kits/common/KitTemplateRules.h"

class KitRuleChecks {
public:
    // Events of phase `phase` (all phases when -1) that carry `action`.
    static size_t CountAction(const KitRuleContext& c, int phase, int action);
    // Time of the first event of phase `phase` carrying `action`; -1 when none.
    static float FirstActionTime(const KitRuleContext& c, int phase, int action);
    static size_t HitEventCount(const KitRuleContext& c, int phase);
    // Size of the component's array field (0 when it is not an array).
    static size_t ListSize(const KitRuleContext& c, const std::string& field);
    // The array field holds at least n entries.
    static void NeedListSize(const KitRuleContext& c, const std::string& field, size_t n);
    // No more events with `action` in `phase` (-1: all phases) than the array field has entries.
    static void NeedActionsWithinList(const KitRuleContext& c, int phase, int action, const std::string& field);
    // The number at this JSON pointer below the component ("/projectileData/moveSpeed") is above 0.
    static void NeedPositive(const KitRuleContext& c, const std::string& pointer);
    // Every entry of the array field has a positive `key`.
    static void NeedPositiveInList(const KitRuleContext& c, const std::string& field, const std::string& key);
    // Phase `phase` (when it exists) holds at least n effect records.
    static void NeedEffectRecords(const KitRuleContext& c, int phase, size_t n, const std::string& what);
    // Phase `phase` has an event with `action`.
    static void NeedAction(const KitRuleContext& c, int phase, int action, const std::string& what);
};
