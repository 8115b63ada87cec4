/*
 * OnEnable sets a flag and starts the delayed routine, which reads the flag again after the wait;
 * an empty EventName sends nothing.
 */
#include "services/tracking/AutoTracking.h"

#include "engine/data/ComponentRegistry.h"
#include "services/tracking/TrackingManager.h"

void AutoTracking::OnEnable() {
    allowTrack = true;
    StartCoroutine(CRTrack());
}

void AutoTracking::OnDisable() { allowTrack = false; }

engine::Routine AutoTracking::CRTrack() {
    co_await engine::WaitSeconds(DelaySeconds);
    if (allowTrack && !EventName.empty()) TrackingManager::I()->TrackEvent(EventName, EventData);
}

KF_REGISTER_COMPONENT(AutoTracking)
