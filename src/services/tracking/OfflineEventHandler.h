#pragma once
// The queue of held events, oldest first, at most MAX_EVENT long (the oldest goes first). Stored under the
// preference "trkofflineevent" as {"events": [...]}.
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "services/tracking/OfflineEvent.h"

class OfflineEventHandler {
public:
    static constexpr size_t MAX_EVENT = 50;

    std::vector<OfflineEvent> events;

    void AddEvent(bool normal, const std::string& name, const ParameterMap* parameters);
    void Add(OfflineEvent e);

    // The stored text back into a queue (the newest MAX_EVENT when there are more); false and *error when the
    // text is not such a queue, and then the queue is empty.
    static bool FromText(const std::string& text, OfflineEventHandler& out, std::string* error);
    std::string ToText() const;

    KF_FIELDS(OfflineEventHandler, events)
};
