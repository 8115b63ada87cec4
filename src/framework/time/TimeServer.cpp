#include "framework/time/TimeServer.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "framework/util/Utility.h"

namespace KFramework {

void TimeServer::Awake() { ManualSingletonMono<TimeServer>::Awake(); }

void TimeServer::Update() {
    // Only a server answer would start this clock; CurrentDateTime never reads it.
    if (mIsServerTime) _CurrentDateTime = _CurrentDateTime.AddSeconds(engine::Time::UnscaledDeltaTime());
}

DateTime TimeServer::CurrentDateTime() const { return Utility::GetCurrentTime(); }

} // namespace KFramework

KF_REGISTER_COMPONENT(KFramework::TimeServer)
