/*
 * Funnels every event form into Deliver, which keeps the event in a bounded queue. The
 * single-parameter form, the menu-time report and the currency reports each build a JSON object
 * and call the two-argument TrackEvent, so its check on the parameters covers them all. A listener
 * registered at static initialization feeds in the menu times.
 */
#include "services/TrackingManager.h"

#include "engine/data/ComponentRegistry.h"
#include "framework/ui/CanvasManager.h"

void TrackingManager::Start() {
    if (_Config) _Config->CheckTester();
}

void TrackingManager::TrackEvent(const std::string& eventName) { TrackEvent(eventName, ParameterMap::object()); }

void TrackingManager::TrackEvent(const std::string& eventName, const ParameterMap& parameters) {
    // Anything that is not a JSON object, such as a null value or an array, is replaced by an
    // empty object, so Deliver can rely on receiving an object from here.
    Deliver(eventName, parameters.is_object() ? parameters : ParameterMap::object());
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& Key, const std::string& value) {
    ParameterMap parameters = ParameterMap::object();
    parameters[Key] = value;
    TrackEvent(eventName, parameters);
}

void TrackingManager::TrackMenuActiveTime(const std::string& menuName, float time, const ParameterMap* extra) {
    ParameterMap parameters = ParameterMap::object();
    parameters["name"] = menuName;
    parameters["time"] = time;
    // Extras are merged last, so an extra called "time" or "name" replaces the value set above.
    if (extra && extra->is_object()) parameters.update(*extra);
    TrackEvent("MENU", parameters);
}

// Shared by earning and spending, which differ only in the event name. Additional parameters can
// override the three standard ones, as they are merged after them.
void TrackingManager::SendCurrency(const char* eventName, const std::string& type, int amount, const std::string& reason,
                                   const ParameterMap* additionalParams) {
    ParameterMap parameters = ParameterMap::object();
    parameters["virtual_currency_name"] = type;
    parameters["value"] = amount;
    parameters["reason"] = reason;
    if (additionalParams && additionalParams->is_object()) parameters.update(*additionalParams);
    TrackEvent(eventName, parameters);
}

void TrackingManager::CloudEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                               const ParameterMap* additionalParams) {
    SendCurrency("earn_virtual_currency", type, amount, reason, additionalParams);
}

void TrackingManager::CloudSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                                const ParameterMap* additionalParams) {
    SendCurrency("spend_virtual_currency", type, amount, reason, additionalParams);
}

void TrackingManager::RequestATTracking(float /*delay*/) { hasRequestATT = true; }

void TrackingManager::Deliver(const std::string& eventName, const ParameterMap& parameters) {
    mSent.push_back({eventName, parameters});
    // The oldest event goes once the limit is passed: the 257th delivery removes the first,
    // leaving 256.
    if (mSent.size() > MaxKeptEvents) mSent.pop_front();
}

KF_REGISTER_COMPONENT(TrackingManager)

// Every tracked menu reports its front time when it closes ("MENU").
[[maybe_unused]] static const bool kTracksMenus = (KFramework::CanvasManager::AddTrackedMenuPoppedListener(
                                                       [](const std::string& menu, float seconds) {
                                                           // The manager is looked up at each close because
                                                           // this listener is registered during static
                                                           // initialization and cannot capture an instance
                                                           // then.
                                                           TrackingManager::I()->TrackMenuActiveTime(menu, seconds, nullptr);
                                                       }),
                                                   true);
