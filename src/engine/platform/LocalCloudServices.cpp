/*
 * Answers cloud calls locally: an installation id from the preferences, events in a local log, and
 * configuration values from files or an HTTP address. Configuration moves through three maps in a
 * shared state. SetDefaults fills the defaults, Fetch or TakeFallback fills the fetched values,
 * and Activate copies those to the active ones, which GetValue consults before the defaults. Tasks
 * that carry fetched values or activate them hold the state weakly, so they may run after this
 * object is gone.
 */
#include "engine/platform/LocalCloudServices.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/AnalyticsLog.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

// An answer that waits in the main-thread queue, looking once per frame, until its time has come.
struct DelayedAnswer {
    // Moment on the Time::UnscaledTime clock, in seconds, not a duration.
    double due;
    // Shared so that putting the answer back in the queue copies a pointer and not the function
    // with its captured values.
    std::shared_ptr<std::function<void()>> fn;
    void operator()() const {
        // The small tolerance keeps a rounding error in the summed times from costing one more
        // frame.
        if (Time::UnscaledTime() + 1e-9 >= due) (*fn)();
        else MainThreadDispatcher::Enqueue(*this);
    }
};

} // namespace

LocalCloudServices::LocalCloudServices(LocalCloudOptions options) : mOptions(std::move(options)) {}

bool LocalCloudServices::LogEnabled() const {
    return mOptions.log && (!mOptions.settings || mOptions.settings->GetBool("tracking.local_log", true));
}

double LocalCloudServices::Latency() const {
    const double latency =
        mOptions.settings ? mOptions.settings->GetFloat("cloud.latency_seconds", kDefaultLatencySeconds) : kDefaultLatencySeconds;
    // Negative and NaN settings both fail this comparison and become no delay.
    return latency > 0.0 ? latency : 0.0;
}

// Even with zero latency the function goes through the queue, so a caller never gets its answer
// inside its own call.
void LocalCloudServices::AnswerLater(std::function<void()> fn) const {
    MainThreadDispatcher::Enqueue(DelayedAnswer{Time::UnscaledTime() + Latency(),
                                                std::make_shared<std::function<void()>>(std::move(fn))});
}

void LocalCloudServices::CheckAndFixDependencies(std::function<void(eCloudDependencyStatus)> done) {
    AnswerLater([done = std::move(done)] {
        if (done) done(eCloudDependencyStatus::Available);
    });
}

void LocalCloudServices::GetInstallationId(std::function<void(std::optional<std::string>)> done) {
    std::string id;
    if (mOptions.preferences) {
        id = mOptions.preferences->GetString(kInstallationIdKey);
        // An empty value, as on a first run, is not a UUID either and is replaced here. The id is
        // settled before the answer is queued, and a failed save does not stop it from being
        // delivered.
        if (!DeviceId::IsUuid(id)) {
            id = DeviceId::NewUuidV4();
            mOptions.preferences->SetString(kInstallationIdKey, id);
            if (!mOptions.preferences->Save()) Log::Error("cloud: the installation id could not be saved");
        }
    }
    // The id is empty only when there are no preferences to keep it in, and the caller then gets
    // no value.
    std::optional<std::string> answer = id.empty() ? std::nullopt : std::optional<std::string>(id);
    AnswerLater([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

void LocalCloudServices::SetUserProperty(const std::string& name, const std::string& value) {
    if (!LogEnabled() || !mCollectionEnabled) return;
    mOptions.log->Append("cloud", Json{{"property", name}, {"value", value}});
}

Json LocalCloudServices::ParametersToJson(const std::vector<CloudParameter>& parameters) {
    Json params = Json::object();
    // Each value goes into the JSON as the type its variant holds. When two parameters share a
    // name, the later one wins.
    for (const CloudParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    return params;
}

void LocalCloudServices::LogEvent(const std::string& name, const std::vector<CloudParameter>& parameters) {
    if (!LogEnabled() || !mCollectionEnabled) return;
    mOptions.log->Append("cloud", Json{{"name", name}, {"params", ParametersToJson(parameters)}});
}

void LocalCloudServices::SetDefaults(std::map<std::string, std::string> defaults, std::function<void()> done) {
    // The defaults take effect at once, replacing the whole earlier set; only the completion waits
    // for the queue.
    mState->defaults = std::move(defaults);
    MainThreadDispatcher::Enqueue([done = std::move(done)] {
        if (done) done();
    });
}

std::map<std::string, std::string> LocalCloudServices::ValuesAsText(const Json& object, const std::string& file,
                                                                    std::vector<std::string>& errors) {
    std::map<std::string, std::string> out;
    if (!object.is_object()) {
        errors.push_back(file + ": $: expected an object of remote keys, got " + JsonTypeName(object));
        return out;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A null leaves its key out of the result, so it neither hides a default nor removes a key
        // when it comes from the override file.
        if (it->is_null()) continue;
        // Strings are stored without their JSON quotes and other types as JSON text, so "5" and 5
        // both end up as the text 5.
        out[it.key()] = it->is_string() ? it->get<std::string>() : DumpJson(*it);
    }
    return out;
}

// Problems are collected in errors, not thrown, and whatever could be read is still returned.
std::map<std::string, std::string> LocalCloudServices::ReadFiles(std::vector<std::string>& errors) const {
    std::map<std::string, std::string> values;
    if (!mOptions.defaultsResource.empty() && Resources::Exists(mOptions.defaultsResource)) {
        const std::string shown = Resources::DisplayPath(mOptions.defaultsResource);
        std::string error;
        if (auto json = Resources::LoadJson(mOptions.defaultsResource, &error)) values = ValuesAsText(*json, shown, errors);
        else errors.push_back(shown + ": " + error);
    }
    if (!mOptions.overrideFile.empty()) {
        std::string readError; // stays empty when the file is simply not there
        if (std::optional<std::string> text = AtomicFile::Read(mOptions.overrideFile, &readError)) {
            Json json;
            std::string error;
            // Override keys are laid over the resource's: a=1, b=2 with an override of b=3 gives
            // a=1, b=3. An override that does not parse leaves the resource's values untouched.
            if (!ParseJson(*text, json, &error)) errors.push_back(mOptions.overrideFile + ": " + error);
            else
                for (auto& [key, value] : ValuesAsText(json, mOptions.overrideFile, errors)) values[key] = value;
        } else if (!readError.empty()) {
            errors.push_back(mOptions.overrideFile + ": cannot be read");
        }
    }
    return values;
}

void LocalCloudServices::Fetch(std::function<void()> done) {
    const std::string address = mOptions.settings ? mOptions.settings->Endpoint("remote_config") : std::string();
    // Measured from the start of the fetch, so the latency is a minimum for the whole operation
    // and is not added to the network time.
    auto due = Time::UnscaledTime() + Latency();
    std::weak_ptr<State> weak = mState;
    if (address.empty() || !mOptions.http) {
        std::vector<std::string> errors;
        // The files are read now and only storing the result waits, so an edit made during the
        // delay is not picked up.
        std::map<std::string, std::string> values = ReadFiles(errors);
        for (const std::string& e : errors) Log::Error("remote configuration: ", e);
        AnswerLater([weak, values = std::move(values), done = std::move(done)] {
            // If the state is gone the values are dropped, but the completion still runs.
            if (auto state = weak.lock()) {
                state->fetched = values;
                state->fetchedSinceActivation = true;
                state->info = CloudFetchInfo{eCloudFetchStatus::Success, eCloudFetchFailureReason::Error, 0};
            }
            if (done) done();
        });
        return;
    }
    const double timeout =
        mOptions.settings ? mOptions.settings->GetFloat("remote_config.timeout_seconds", kDefaultFetchTimeoutSeconds)
                          : kDefaultFetchTimeoutSeconds;
    // Shared because the HTTP callback and the delayed task inside it both need the same
    // completion.
    auto doneShared = std::make_shared<std::function<void()>>(std::move(done));
    mOptions.http->Get(
        address,
        [weak, due, doneShared](const HttpResponse& response) {
            // The address is a setting and stays out of the log.
            std::string why;
            Json body;
            // Every failing branch leaves why non-empty, and the code below relies on an empty why
            // meaning success.
            if (!response.IsSuccess())
                why = response.timedOut ? "no answer in time"
                      : !response.error.empty() ? response.error
                                                : "status " + std::to_string(response.status);
            else if (!ParseJson(response.body, body, &why, false)) why = "the answer is not JSON (" + why + ")";
            else if (!body.is_object()) why = std::string("the answer is not an object but ") + JsonTypeName(body);
            std::map<std::string, std::string> values;
            if (why.empty()) {
                std::vector<std::string> errors;
                // The body is known to be an object here, and a non-object is all ValuesAsText
                // reports, so errors stays empty.
                values = ValuesAsText(body, "remote configuration answer", errors);
            } else {
                Log::Error("remote configuration: the fetch from the set address failed: ", why);
            }
            auto apply = [weak, ok = why.empty(), values = std::move(values), doneShared] {
                if (auto state = weak.lock()) {
                    if (ok) {
                        state->fetched = values;
                        state->fetchedSinceActivation = true;
                        state->info = CloudFetchInfo{eCloudFetchStatus::Success, eCloudFetchFailureReason::Error, 0};
                    } else {
                        // A failed fetch changes only the status; values from an earlier fetch
                        // stay in place.
                        state->info = CloudFetchInfo{eCloudFetchStatus::Failure, eCloudFetchFailureReason::Error, 0};
                    }
                }
                if (*doneShared) (*doneShared)();
            };
            // Called directly, not queued. With a latency of 0.5 s, an answer after 0.2 s waits in
            // the queue until 0.5 s, while one after 2 s is applied right here.
            DelayedAnswer{due, std::make_shared<std::function<void()>>(std::move(apply))}();
        },
        timeout > 0.0 ? timeout : kDefaultFetchTimeoutSeconds);
}

// Replaces the fetched values with those of the local files, at most once per state. GetValue sees
// them only after Activate.
bool LocalCloudServices::TakeFallback() {
    if (mState->fallbackTaken) return false;
    const std::string address = mOptions.settings ? mOptions.settings->Endpoint("remote_config") : std::string();
    // Without an address Fetch already reads the local files, so there is nothing to fall back
    // from.
    if (address.empty()) return false;
    // Set before reading, so a second call returns false even if the files gave no values.
    mState->fallbackTaken = true;
    std::vector<std::string> errors;
    mState->fetched = ReadFiles(errors);
    mState->fetchedSinceActivation = true;
    for (const std::string& e : errors) Log::Error("remote configuration: ", e);
    Log::Info("remote configuration: using the local files for this run");
    return true;
}

void LocalCloudServices::Activate(std::function<void(bool)> done) {
    std::weak_ptr<State> weak = mState;
    MainThreadDispatcher::Enqueue([weak, done = std::move(done)] {
        bool changed = false;
        // An activation that runs before a fetch has stored its values finds the flag unset,
        // changes nothing and reports false.
        if (auto state = weak.lock(); state && state->fetchedSinceActivation) {
            // Compared before the copy, so fetching the same values again also reports false.
            changed = state->active != state->fetched;
            state->active = state->fetched;
            state->fetchedSinceActivation = false;
        }
        if (done) done(changed);
    });
}

// A key that is 7 in the active values and 5 in the defaults gives 7 marked RemoteValue. A key in
// neither gives an empty text marked StaticValue, which tells it apart from a key set to an empty
// text.
CloudValue LocalCloudServices::GetValue(const std::string& key) const {
    if (auto it = mState->active.find(key); it != mState->active.end()) return {it->second, eCloudValueSource::RemoteValue};
    if (auto it = mState->defaults.find(key); it != mState->defaults.end())
        return {it->second, eCloudValueSource::DefaultValue};
    return {"", eCloudValueSource::StaticValue};
}

} // namespace engine
