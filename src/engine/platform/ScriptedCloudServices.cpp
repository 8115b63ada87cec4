/*
 * Stands in for a cloud backend with remote configuration. Each request bumps a counter or stores
 * its input at once, then passes its reply to Answer, which queues it on the main thread or holds
 * it. Configuration values move in two steps: Fetch copies serverValues to the fetched set, and
 * Activate makes that set the one GetValue reads.
 */
#include "engine/platform/ScriptedCloudServices.h"

#include "engine/core/MainThreadDispatcher.h"

namespace engine {

const CloudParameter* ScriptedCloudServices::LoggedEvent::Find(const std::string& parameter) const {
    for (const CloudParameter& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

std::vector<std::string> ScriptedCloudServices::EventNames() const {
    std::vector<std::string> names;
    for (const LoggedEvent& e : events) names.push_back(e.name);
    return names;
}

// Holding affects only answers made from now on; those already held stay until they are released,
// even after the hold is switched off.
void ScriptedCloudServices::Answer(std::function<void()> fn) {
    if (mHold) mHeld.push_back(std::move(fn));
    else MainThreadDispatcher::Enqueue(std::move(fn));
}

bool ScriptedCloudServices::ReleaseNext() {
    if (mHeld.empty()) return false;
    MainThreadDispatcher::Enqueue(std::move(mHeld.front()));
    mHeld.pop_front();
    return true;
}

void ScriptedCloudServices::ReleaseAll() {
    while (ReleaseNext()) {
    }
}

void ScriptedCloudServices::CheckAndFixDependencies(std::function<void(eCloudDependencyStatus)> done) {
    ++dependencyChecks;
    // The status is read when the answer runs, so a test can still change it while the answer is
    // held. The captured this means the object must outlive its pending answers.
    Answer([this, done = std::move(done)] {
        if (done) done(dependencyStatus);
    });
}

void ScriptedCloudServices::GetInstallationId(std::function<void(std::optional<std::string>)> done) {
    ++idRequests;
    Answer([this, done = std::move(done)] {
        if (done) done(installationId);
    });
}

void ScriptedCloudServices::SetDefaults(std::map<std::string, std::string> values, std::function<void()> done) {
    defaults = std::move(values);
    Answer([done = std::move(done)] {
        if (done) done();
    });
}

void ScriptedCloudServices::Fetch(std::function<void()> done) {
    ++fetches;
    Answer([this, done = std::move(done)] {
        mInfo = nextFetch;
        // An unsuccessful fetch updates the info but leaves an earlier fetched set waiting for
        // activation.
        if (mInfo.lastFetchStatus == eCloudFetchStatus::Success) {
            mFetched = serverValues;
            mHasFetched = true;
        }
        if (done) done();
    });
}

void ScriptedCloudServices::Activate(std::function<void(bool)> done) {
    ++activations;
    Answer([this, done = std::move(done)] {
        // Compared before the copy on the next line, which would make the two sets equal.
        const bool changed = mHasFetched && mActive != mFetched;
        if (mHasFetched) mActive = mFetched;
        // The fetched set is used once, so a second Activate without a new fetch answers false.
        mHasFetched = false;
        if (done) done(changed);
    });
}

CloudValue ScriptedCloudServices::GetValue(const std::string& key) const {
    // Activated values win over defaults, and a key found in neither gives an empty string marked
    // as static.
    if (auto it = mActive.find(key); it != mActive.end()) return {it->second, eCloudValueSource::RemoteValue};
    if (auto it = defaults.find(key); it != defaults.end()) return {it->second, eCloudValueSource::DefaultValue};
    return {"", eCloudValueSource::StaticValue};
}

} // namespace engine
