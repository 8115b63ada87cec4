#pragma once
// One remotely configured rule: when the watched event comes with a matching parameter, an attribution event
// of the rule's name is sent. The first five fields are the rule's JSON keys.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "services/tracking/ParameterMap.h"

enum class eCompareType : int { None = 0, Equal = 1, More = 2, Less = 3, Equal_More = 4, Equal_Less = 5, Inside = 6, Outside = 7 };

class CustomRuleEvent {
public:
    enum class eMatcher { None, Always, Present, Compare };

    std::string eventName;
    std::string paramName;
    std::string paramValue;
    std::string comparisonMethod;
    std::string attributionEventName;

    eCompareType compareType = eCompareType::None;
    std::vector<std::string> stringValueList{};
    std::vector<int> intValueList{};
    eMatcher callbackMethod = eMatcher::None;

    // Prepares the rule; false when it cannot be used.
    bool Build();
    // The attribution event to send for this event's parameters, or none.
    std::optional<std::string> ProcessEvent(const ParameterMap& parameters) const;

    // "=" Equal, ">" More, "<" Less, ">=" Equal_More, "<=" Equal_Less, "><" Inside, "<>" Outside; else None.
    static eCompareType ParseComparison(const std::string& method);

    KF_FIELDS(CustomRuleEvent, eventName, paramName, paramValue, comparisonMethod, attributionEventName)
};
