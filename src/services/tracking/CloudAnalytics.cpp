/*
 * Init stores the device id and gives CloudInstance a start callback; that callback passes the id
 * on, switches collection on, logs the login and sets the success flag last. Both TrackEvent forms
 * ask CloudInstance, not that flag, whether they may send.
 */
#include "services/tracking/CloudAnalytics.h"

#include "engine/data/Json.h"
#include "engine/platform/PlatformServices.h"
#include "framework/util/Utility.h"
#include "services/remote/CloudInstance.h"

void CloudAnalytics::Init(const std::vector<std::string>&) {
    mState->mUDID = KFramework::Utility::GetUDID();
    std::weak_ptr<State> weak = mState;
    // The callback may run after this sink is gone, so it holds the state weakly and does nothing
    // once the state is freed.
    CloudInstance::ChecAndTryInit([weak] {
        std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        engine::CloudServices& cloud = engine::PlatformServices::GetCloud();
        cloud.SetUserId(state->mUDID);
        cloud.SetAnalyticsCollectionEnabled(true);
        cloud.LogEvent(engine::CloudNames::EventLogin, {});
        state->initSuccess = true;
    });
}

engine::CloudParameter CloudAnalytics::ParseParameter(const std::string& name, const TrackingValue& value) {
    switch (value.Type()) {
    case eValueType::STRING: return {name, *value.Get<std::string>()};
    case eValueType::FLOAT: return {name, engine::FloatForJson(*value.Get<float>())};
    case eValueType::DOUBLE: return {name, *value.Get<double>()};
    case eValueType::DECIMAL: return {name, value.Get<Decimal>()->ToDouble()};
    // Widened so that both integer types reach the service as int64_t.
    case eValueType::INT: return {name, static_cast<int64_t>(*value.Get<int32_t>())};
    case eValueType::LONG: return {name, *value.Get<int64_t>()};
    }
    // Reached only by a type outside the cases above; its text is sent rather than losing the
    // parameter.
    return {name, value.Text()};
}

void CloudAnalytics::TrackEvent(const std::string& name, ParameterMap& parameters) {
    if (!CloudInstance::HasInstance()) return;
    std::vector<engine::CloudParameter> out;
    out.reserve(parameters.Size());
    for (const auto& [key, value] : parameters) out.push_back(ParseParameter(key, value));
    engine::PlatformServices::GetCloud().LogEvent(name, out);
}

void CloudAnalytics::TrackEvent(const std::string& name) {
    if (!CloudInstance::HasInstance()) return;
    engine::PlatformServices::GetCloud().LogEvent(name, {});
}
