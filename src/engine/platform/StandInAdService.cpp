/*
 * Simulates an ad service by turning calls into posted listener events, with the outcome picked
 * from settings read afresh on each load and show. Load marks a unit ready after a delay, Show
 * spends that readiness and opens an overlay whose handlers post the later events, and the banner
 * calls manage one reusable strip. mReady links loading to showing, and mLoadSerial lets a newer
 * load of a unit cancel the answer of an older one. A unit therefore has to be loaded, and its
 * answer delivered, before Show or ShowBanner has an effect on screen.
 */
#include "engine/platform/StandInAdService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Template.h"
#include "engine/platform/Settings.h"
#include "engine/platform/StandInAdOverlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace engine {

namespace {

constexpr const char* kPrefix = "ads.standin.";

std::string KeyOf(const std::string& name) {
    std::string key(kPrefix);
    key.append(name);
    return key;
}
// One below the overlay, so 31999 against 32000: a full-screen ad covers the banner.
constexpr int kBannerSortingOrder = StandInAdOverlay::kSortingOrder - 1;

// Leaves out untouched when the key is absent or malformed. After the lookup, v doubles as the
// verdict: it is set to null for a wrong type or an unknown word, and that alone triggers the
// message.
void ReadAnswer(const Settings& s, const char* name, StandInAdSettings::Answer& out, std::vector<std::string>* errors) {
    const std::string key = KeyOf(name);
    const Json* v = s.Find(key);
    if (!v) return;
    if (v->is_string()) {
        const std::string text = v->get<std::string>();
        if (text == "ok") out = StandInAdSettings::Answer::Ok;
        else if (text == "fail") out = StandInAdSettings::Answer::Fail;
        else if (text == "silent") out = StandInAdSettings::Answer::Silent;
        else v = nullptr;
    } else {
        v = nullptr;
    }
    if (!v && errors) errors->push_back("settings: " + key + ": must be \"ok\", \"fail\" or \"silent\"; using \"ok\"");
}

void ReadSeconds(const Settings& s, const char* name, double& out, std::vector<std::string>* errors) {
    const std::string key = KeyOf(name);
    const Json* v = s.Find(key);
    if (!v) return;
    // Both bounds are accepted, so 0 and 3600 are valid. A number written as a string is
    // malformed.
    if (v->is_number() && v->get<double>() >= 0.0 && v->get<double>() <= 3600.0) {
        out = v->get<double>();
        return;
    }
    // out still holds the default here, and the cast prints it in whole seconds: 5.0 becomes "5".
    // A fractional default would be cut short in the message.
    if (errors) errors->push_back("settings: " + key + ": must be a number of seconds from 0 to 3600; using " +
                                  std::to_string(static_cast<int>(out)));
}

void ReadBool(const Settings& s, const std::string& name, bool& out, std::vector<std::string>* errors) {
    const std::string key = KeyOf(name);
    const Json* v = s.Find(key);
    if (!v) return;
    if (v->is_boolean()) {
        out = v->get<bool>();
        return;
    }
    if (errors) errors->push_back("settings: " + key + ": must be true or false; using " + (out ? "true" : "false"));
}

} // namespace

StandInAdSettings StandInAdSettings::Read(const Settings& settings, bool headless, std::vector<std::string>* errors) {
    StandInAdSettings out;
    // The default has to be in place before ReadBool runs, since an absent or malformed auto_close
    // leaves it as it is.
    out.autoClose = headless;
    ReadSeconds(settings, "load_seconds", out.loadSeconds, errors);
    ReadAnswer(settings, "load", out.load, errors);
    ReadAnswer(settings, "show", out.show, errors);
    ReadSeconds(settings, "seconds", out.seconds, errors);
    ReadBool(settings, "auto_close", out.autoClose, errors);
    // The map's own entries decide which keys are read, and on is a reference, so ReadBool writes
    // straight into out.fill.
    for (auto& [format, on] : out.fill) {
        std::string name = "fill.";
        name.append(AdFormatKey(format));
        ReadBool(settings, name, on, errors);
    }
    return out;
}

StandInAdService::StandInAdService(std::shared_ptr<const Settings> settings, bool headless)
    : mSettings(std::move(settings)), mHeadless(headless) {}

StandInAdService::~StandInAdService() = default;

// Without a settings object the struct's defaults apply, with auto-close still following
// mHeadless.
StandInAdSettings StandInAdService::CurrentSettings() const {
    std::vector<std::string> errors;
    StandInAdSettings out = mSettings ? StandInAdSettings::Read(*mSettings, mHeadless, &errors) : StandInAdSettings{};
    if (!mSettings) out.autoClose = mHeadless;
    for (const std::string& e : errors)
        if (mReported.insert(e).second) Log::Error(e);
    return out;
}

void StandInAdService::Initialize() {
    // Only the first call logs, but each call posts the initialized event, so a repeated caller
    // still gets an answer.
    if (!mInitialized)
        Log::Info("ads: the stand-in ad service runs; no ad network is contacted", mHasKey ? " (an SDK key is set and unused)" : "");
    mInitialized = true;
    Post([](const AdMediationListener& l) {
        if (l.initialized) l.initialized();
    });
}

void StandInAdService::Load(AdFormat format, const std::string& unit) {
    const StandInAdSettings s = CurrentSettings();
    // A reload drops the earlier readiness at once, so the unit cannot be shown until the new load
    // succeeds.
    mReady.erase(unit);
    // Taken before the silent return, so a silent load also cancels the pending answer of an
    // earlier one.
    const int serial = ++mLoadSerial[unit];
    if (s.load == StandInAdSettings::Answer::Silent) return;
    AdError error;
    // No fill is tested first: with fill off and load set to "fail", the error is NO_FILL. at()
    // throws for a format that has no entry in the map.
    if (!s.fill.at(format)) error = {"NO_FILL", std::string("the stand-in has no ") + AdFormatKey(format) + " fill"};
    else if (s.load == StandInAdSettings::Answer::Fail) error = {"LOAD_FAILED", "the stand-in was set to fail loads"};
    Post(
        [this, format, unit, serial, error](const AdMediationListener& l) {
            // Two quick loads of one unit get serials 1 and 2; when the first answer arrives the
            // stored serial is 2, so it is dropped and just the second one reports.
            if (mLoadSerial[unit] != serial) return;
            if (error.code.empty()) {
                mReady.insert(unit);
                // An existing strip is put in its current place; PlaceBanner does nothing before
                // the first ShowBanner has built one.
                if (format == AdFormat::Banner && unit == mBannerUnit) PlaceBanner();
                if (l.loaded) l.loaded(format, unit);
            } else if (l.loadFailed) {
                l.loadFailed(format, unit, error);
            }
        },
        s.loadSeconds);
}

// Readiness is kept by unit alone, so the format plays no part in the answer.
bool StandInAdService::IsReady(AdFormat /*format*/, const std::string& unit) const { return mReady.count(unit) > 0; }

StandInAdOverlay* StandInAdService::Overlay() const { return mOverlay.Get(); }
GameObject* StandInAdService::BannerStrip() const { return mBanner.Get(); }

void StandInAdService::Show(AdFormat format, const std::string& unit) {
    const StandInAdSettings s = CurrentSettings();
    // Erasing both tests and spends the load. It is spent on every path below, including a refusal
    // because another ad is up, so each further Show needs a new Load.
    const bool ready = mReady.erase(unit) > 0;
    if (!ready || mOverlay) {
        // The two causes share one code and differ only in the message. No ad was chosen, so the
        // listener gets nullopt in place of an AdInfo.
        const AdError error{"NOT_READY", ready ? "another stand-in ad is on screen" : "no stand-in ad is loaded"};
        Post([format, unit, error](const AdMediationListener& l) {
            if (l.displayFailed) l.displayFailed(format, unit, error, std::nullopt);
        });
        return;
    }
    if (s.show == StandInAdSettings::Answer::Silent) return;
    const AdInfo info{unit, kNetwork, 0.0};
    if (s.show == StandInAdSettings::Answer::Fail) {
        Post([format, unit, info](const AdMediationListener& l) {
            if (l.displayFailed) l.displayFailed(format, unit, AdError{"DISPLAY_FAILED", "the stand-in was set to fail shows"}, info);
        });
        return;
    }
    StandInAdOverlay::Handlers handlers;
    // Only a rewarded ad reports its full watch. Closing early never reaches this handler, so it
    // brings no reward, while hidden is posted either way.
    handlers.watched = [this, format, unit] {
        if (format != AdFormat::Rewarded) return;
        Post([unit](const AdMediationListener& l) {
            if (l.rewardReceived) l.rewardReceived(unit);
        });
    };
    handlers.closed = [this, format, unit] {
        Post([format, unit](const AdMediationListener& l) {
            if (l.hidden) l.hidden(format, unit);
        });
    };
    handlers.clicked = [this, format, unit] {
        Post([format, unit](const AdMediationListener& l) {
            if (l.clicked) l.clicked(format, unit);
        });
    };
    StandInAdOverlay* overlay = StandInAdOverlay::Open(format, s.seconds, s.autoClose, std::move(handlers));
    if (!overlay) {
        Post([format, unit, info](const AdMediationListener& l) {
            if (l.displayFailed) l.displayFailed(format, unit, AdError{"DISPLAY_FAILED", "the stand-in overlay could not be built"}, info);
        });
        return;
    }
    // While this Ref is set, Show refuses a second ad; nothing here resets it by hand when the
    // overlay closes.
    mOverlay.Reset(overlay);
    Post([format, unit, info](const AdMediationListener& l) {
        if (l.displayed) l.displayed(format, unit, info);
        if (l.revenuePaid) l.revenuePaid(format, unit, info);
    });
}

void StandInAdService::SetBannerWidth(const std::string& /*unit*/, float width) { mBannerWidth = width; }

void StandInAdService::CreateBanner(const std::string& unit, AdBannerPosition position) {
    mBannerUnit = unit;
    mBannerPosition = position;
    // Forgets a position given earlier as x and y, so the named position applies again.
    mBannerAt = false;
    Load(AdFormat::Banner, unit);
}

void StandInAdService::ShowBanner(const std::string& unit) {
    // Does nothing until the load made by CreateBanner has succeeded, and the request is not
    // remembered: call it again after loaded. Unlike Show it leaves the readiness in place, so one
    // load serves repeated hiding and showing.
    if (unit != mBannerUnit || !mReady.count(unit)) return;
    if (!mBanner) {
        ui::Canvas* canvas = ui::UIFactory::CreateCanvas("StandInBannerCanvas", kBannerSortingOrder);
        Engine::I().DontDestroyOnLoad(canvas->GetGameObject());
        GameObject* strip = Template::InstantiateResource(kBannerTemplate, canvas->GetGameObject());
        if (!strip) {
            Log::Error("stand-in ad: ", kBannerTemplate, " cannot be built; no banner strip");
            Engine::I().Destroy(canvas->GetGameObject());
            return;
        }
        mBanner.Reset(strip);
    }
    PlaceBanner();
    mBanner->SetActive(true);
}

void StandInAdService::HideBanner(const std::string& unit) {
    // The strip is only deactivated, so the next ShowBanner reuses it.
    if (unit == mBannerUnit && mBanner) mBanner->SetActive(false);
}

void StandInAdService::UpdateBannerPosition(const std::string& unit, AdBannerPosition position) {
    if (unit != mBannerUnit) return;
    mBannerPosition = position;
    mBannerAt = false;
    PlaceBanner();
}

void StandInAdService::UpdateBannerPosition(const std::string& unit, float x, float y) {
    if (unit != mBannerUnit) return;
    mBannerAt = true;
    mBannerX = x;
    mBannerY = y;
    PlaceBanner();
}

// Applies the stored position to the strip. The setters may run before a strip exists; their
// values wait in the fields until ShowBanner calls this.
void StandInAdService::PlaceBanner() {
    GameObject* strip = mBanner.Get();
    if (!strip) return;
    ui::RectTransform* rt = strip->GetComponent<ui::RectTransform>();
    if (!rt) return;
    if (mBannerAt) {
        // Density-independent units from the top-left corner, turned into canvas units.
        const float f = Screen::Dpi() > 0 ? static_cast<float>(Screen::Dpi()) / 160.0f : 1.0f;
        const ui::Canvas* canvas = strip->GetComponentInParent<ui::Canvas>();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
        rt->pivot = {0.0f, 1.0f};
        rt->anchoredPosition = {mBannerX * f / scale, -mBannerY * f / scale};
        return;
    }
    glm::vec2 anchor{0.5f, 0.0f};
    switch (mBannerPosition) {
    case AdBannerPosition::TopCenter: anchor = {0.5f, 1.0f}; break;
    case AdBannerPosition::BottomCenter: anchor = {0.5f, 0.0f}; break;
    case AdBannerPosition::TopLeft: anchor = {0.0f, 1.0f}; break;
    case AdBannerPosition::TopRight: anchor = {1.0f, 1.0f}; break;
    case AdBannerPosition::BottomLeft: anchor = {0.0f, 0.0f}; break;
    case AdBannerPosition::BottomRight: anchor = {1.0f, 0.0f}; break;
    case AdBannerPosition::Centered: anchor = {0.5f, 0.5f}; break;
    case AdBannerPosition::CenterLeft: anchor = {0.0f, 0.5f}; break;
    case AdBannerPosition::CenterRight: anchor = {1.0f, 0.5f}; break;
    }
    // Using one point as both anchor and pivot pins the strip's own corner or edge to the same one
    // of its parent, so a zero offset keeps it flush whatever its size.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = {0.0f, 0.0f};
}

} // namespace engine
