#pragma once
// One event held back until tracking is ready, stored by name, kind and text so it survives a restart.
// The field names are the stored keys, in this order.
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "services/tracking/ParameterMap.h"

class OfflineEvent {
public:
    // true: a full event (all sinks); false: a limited one (the attribution sink only).
    bool normal = true;
    std::string eName;
    std::vector<std::string> pName;
    std::vector<int> types; // eValueType
    std::vector<std::string> values;

    static OfflineEvent CreateEvent(bool normal, const std::string& name, const ParameterMap* parameters);
    // The map back, each value read as its kind; a value that does not read (or an unknown kind) is a text.
    ParameterMap GetParams() const;
    // The three arrays have one entry per parameter.
    bool IsWellFormed() const { return pName.size() == types.size() && pName.size() == values.size(); }

    bool operator==(const OfflineEvent&) const = default;

    KF_FIELDS(OfflineEvent, normal, eName, pName, types, values)
};
