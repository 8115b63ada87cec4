/*
 * Runs a mock full-screen ad from opening to removal. Open builds a canvas with the template on
 * it, then stores the countdown and the handlers in the component. Update counts down and reports
 * the watch; Close, reached from the button or from auto-close, reports the end and destroys the
 * canvas. mWatched and mClosed keep each of those two reports to one per overlay.
 */
#include "engine/platform/StandInAdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"

KF_REGISTER_COMPONENT(engine::StandInAdOverlay)

namespace engine {

StandInAdOverlay* StandInAdOverlay::Open(AdFormat format, double seconds, bool autoClose, Handlers handlers) {
    ui::Canvas* canvas = ui::UIFactory::CreateCanvas("StandInAdCanvas", kSortingOrder);
    GameObject* root = canvas->GetGameObject();
    Engine::I().DontDestroyOnLoad(root);
    GameObject* made = Template::InstantiateResource(kTemplate, root);
    StandInAdOverlay* overlay = made ? made->GetComponent<StandInAdOverlay>() : nullptr;
    if (!overlay) {
        Log::Error("stand-in ad: ", kTemplate, " has no StandInAdOverlay; the ad cannot be shown");
        Engine::I().Destroy(root);
        return nullptr;
    }
    overlay->mFormat = format;
    overlay->mRemaining = std::max(0.0, seconds);
    overlay->mAutoClose = autoClose;
    overlay->mHandlers = std::move(handlers);
    if (overlay->textKind) overlay->textKind->SetText(AdFormatLabel(format));
    overlay->ShowCountdown();
    return overlay;
}

void StandInAdOverlay::Awake() {
    // The listeners test this Ref before use and read mHandlers at the click, so Open can fill the
    // handlers in after they are attached.
    Ref<StandInAdOverlay> self(this);
    if (buttonClose) buttonClose->onClick.AddListener([self] {
        if (self) self->Close();
    });
    if (buttonBody) buttonBody->onClick.AddListener([self] {
        if (self && !self->mClosed && self->mHandlers.clicked) self->mHandlers.clicked();
    });
}

void StandInAdOverlay::ShowCountdown() {
    if (!textCountdown) return;
    if (mWatched) {
        textCountdown->SetText(mFormat == AdFormat::Rewarded ? "Reward earned" : "Ad finished");
        return;
    }
    // Rounds up, so 4.2 shows 5; the 1e-9 keeps a residue such as 4.0000000001 from showing 5 as
    // well.
    const int whole = static_cast<int>(std::ceil(mRemaining - 1e-9));
    textCountdown->SetText(std::string(mFormat == AdFormat::Rewarded ? "Reward in " : "Ends in ") + std::to_string(whole));
}

void StandInAdOverlay::Update() {
    if (mClosed || mWatched) return;
    mRemaining -= Time::UnscaledDeltaTime();
    if (mRemaining <= 1e-9) {
        mRemaining = 0.0;
        mWatched = true;
        // Runs before Close, so with auto-close the watch is reported ahead of the closing.
        if (mHandlers.watched) mHandlers.watched();
        ShowCountdown();
        if (mAutoClose) Close();
        return;
    }
    ShowCountdown();
}

void StandInAdOverlay::Close() {
    if (mClosed) return;
    // Set before the handler runs, so a handler that calls Close again returns at once.
    mClosed = true;
    if (mHandlers.closed) mHandlers.closed();
    // The parent is the canvas made by Open; destroying the overlay alone would leave that canvas
    // behind.
    GameObject* canvas = GetGameObject()->Parent() ? GetGameObject()->Parent() : GetGameObject();
    Engine::I().Destroy(canvas);
}

} // namespace engine
