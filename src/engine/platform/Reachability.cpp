/*
 * Turns the offline setting into a reachability state on each call; a null Settings pointer counts
 * as online.
 */
#include "engine/platform/Reachability.h"

#include "engine/platform/Settings.h"

namespace engine {

eNetworkReachability SettingsReachability::GetReachability() const {
    return mSettings && mSettings->Offline() ? eNetworkReachability::NotReachable
                                             : eNetworkReachability::ReachableViaLocalAreaNetwork;
}

} // namespace engine
