#pragma once
// The countdown of a pack panel: to the main offer's end on the local clock, once a second; at the end it
// switches to its last-chance look (second child; the countdown look is the first) and marks the end seen.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "framework/time/DateTime.h"
#include "framework/ui/BaseUIComp.h"

class TimeGroup : public KFramework::BaseUIComp {
public:
    engine::Ref<engine::ui::Text> textCountdown;
    KF_FIELDS(TimeGroup, textCountdown)

    // The routine runs on the panel that starts it (the countdown lives with the panel).
    engine::Routine CRTick();
    void SetCountdownStyle();
    void SetLastChangeStyle();
    static std::string ToStr(const TimeSpan& left);
    bool LastChance() const { return mLastChance; }

private:
    void Style(bool lastChance);
    bool mLastChance = false;
};
