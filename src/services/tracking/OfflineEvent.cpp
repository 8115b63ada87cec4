/*
 * Flattens a parameter map into three parallel arrays of names, kinds and texts, and rebuilds the
 * map from them.
 */
#include "services/tracking/OfflineEvent.h"

#include <algorithm>

OfflineEvent OfflineEvent::CreateEvent(bool normal, const std::string& name, const ParameterMap* parameters) {
    OfflineEvent e;
    e.normal = normal;
    e.eName = name;
    if (parameters)
        for (const auto& [key, value] : *parameters) {
            e.pName.push_back(key);
            e.types.push_back(static_cast<int>(value.Type()));
            e.values.push_back(value.Text());
        }
    return e;
}

ParameterMap OfflineEvent::GetParams() const {
    ParameterMap map;
    // The shortest array sets the count, so uneven arrays are not read past an end: 3 names with 2
    // values give 2 parameters.
    const size_t n = std::min({pName.size(), types.size(), values.size()});
    for (size_t i = 0; i < n; ++i) {
        const int t = types[i];
        // The range is checked before the cast, so a stored 9 or -1 is read as text.
        const eValueType type = t >= 0 && t <= static_cast<int>(eValueType::LONG) ? static_cast<eValueType>(t)
                                                                                   : eValueType::STRING;
        map.Set(pName[i], TrackingValue::Parse(type, values[i]));
    }
    return map;
}
