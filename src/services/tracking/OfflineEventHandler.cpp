/*
 * Keeps the bounded queue of held events and converts it to and from JSON text. Both ways in,
 * adding an event and reading stored text, trim from the front, so the newest events survive.
 */
#include "services/tracking/OfflineEventHandler.h"

#include "engine/data/Json.h"

void OfflineEventHandler::AddEvent(bool normal, const std::string& name, const ParameterMap* parameters) {
    Add(OfflineEvent::CreateEvent(normal, name, parameters));
}

void OfflineEventHandler::Add(OfflineEvent e) {
    // Room is made before the push: a full queue of 50 drops 50 - 50 + 1 = 1 event.
    if (events.size() >= MAX_EVENT) events.erase(events.begin(), events.begin() + (events.size() - MAX_EVENT + 1));
    events.push_back(std::move(e));
}

bool OfflineEventHandler::FromText(const std::string& text, OfflineEventHandler& out, std::string* error) {
    out.events.clear();
    engine::Json json;
    std::string why;
    // Reading goes into a separate queue, so a failure part way leaves out empty and not half
    // filled.
    OfflineEventHandler read;
    if (!engine::ParseJson(text, json, &why, false)) {
        if (error) *error = why;
        return false;
    }
    if (!json.is_object() || !json.contains("events") || !json["events"].is_array()) {
        if (error) *error = "$: expected an object with the array \"events\"";
        return false;
    }
    if (!engine::FromJson(json, read, &why)) {
        if (error) *error = why;
        return false;
    }
    for (size_t i = 0; i < read.events.size(); ++i)
        if (!read.events[i].IsWellFormed()) {
            if (error) *error = "$.events[" + std::to_string(i) + "]: pName, types and values differ in length";
            return false;
        }
    // With 53 stored events the first 3 are dropped.
    if (read.events.size() > MAX_EVENT) read.events.erase(read.events.begin(), read.events.end() - MAX_EVENT);
    out = std::move(read);
    return true;
}

std::string OfflineEventHandler::ToText() const { return engine::DumpJson(engine::ToJson(*this)); }
