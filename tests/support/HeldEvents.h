#pragma once
// What the game tracked while tracking was not ready: the tracking manager's held queue, oldest first, with
// each event's parameters read back. Tests that keep the cloud silent (SilenceCloud) see every event here.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/platform/ScriptedCloudServices.h"
#include "services/tracking/TrackingManager.h"

namespace kftest {

// Installs a cloud double that holds every answer, so tracking never becomes ready and events stay held.
inline std::shared_ptr<engine::ScriptedCloudServices> SilenceCloud(engine::Engine& engine) {
    auto cloud = std::make_shared<engine::ScriptedCloudServices>();
    cloud->HoldAnswers(true);
    engine.SetService<engine::CloudServices>(cloud);
    return cloud;
}

struct HeldEvent {
    std::string name;
    ParameterMap parameters;
    bool normal = true;
    // The parameter's text, or "" when absent.
    std::string Text(const std::string& parameter) const {
        const TrackingValue* v = parameters.Find(parameter);
        return v ? v->Text() : std::string();
    }
};

// The held events; the first-launch report of a new install is left out unless asked for.
inline std::vector<HeldEvent> HeldEvents(bool withFirstLaunch = false) {
    std::vector<HeldEvent> out;
    if (!TrackingManager::IsInstanceValid()) return out;
    for (const OfflineEvent& e : TrackingManager::I()->offlineEventData.events)
        if (withFirstLaunch || e.eName != "FIRST_LAUNCH") out.push_back({e.eName, e.GetParams(), e.normal});
    return out;
}

// The parameters as a JSON object: texts as strings, numbers as numbers.
inline engine::Json ToJson(const ParameterMap& parameters) {
    engine::Json out = engine::Json::object();
    for (const auto& [name, value] : parameters)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Decimal>) out[name] = v.ToDouble();
                else out[name] = v;
            },
            value.Value());
    return out;
}

inline std::vector<std::string> HeldEventNames(bool withFirstLaunch = false) {
    std::vector<std::string> names;
    for (const HeldEvent& e : HeldEvents(withFirstLaunch)) names.push_back(e.name);
    return names;
}

} // namespace kftest
