#pragma once
// What the economy's screens ask of the hub, which sits above them: the hub listens to these while it is
// shown (it is the only listener). Each is raised only when the Part's condition for it holds.
#include "data/record/GameEvent.h"
#include "data/record/RecordEnums.h"

struct EconomyHubEvents {
    // A won part's reward popup closed over the hub: show that part type's list and jump to it.
    inline static GameEvent<ePartType> ShowPartType{"EconomyHubEvents.ShowPartType"};
    // The main offer's pack was claimed: hide the limited-offer button, re-sort and refilter the parts.
    inline static GameEvent<> MainOfferEnded{"EconomyHubEvents.MainOfferEnded"};
    // An offer granted a whole hero: the hub's part list reloads.
    inline static GameEvent<> PartsGranted{"EconomyHubEvents.PartsGranted"};
    // The part-try offer's ad was watched: try this part on (replacing a running try-on) and show its type.
    inline static GameEvent<int> TryOnPart{"EconomyHubEvents.TryOnPart"};
    // The game manager's menu light (the offer popup switches it on when it opens).
    inline static GameEvent<> SwitchOnMenuLight{"EconomyHubEvents.SwitchOnMenuLight"};

    static void ResetForTests() {
        ShowPartType.Clear();
        MainOfferEnded.Clear();
        PartsGranted.Clear();
        TryOnPart.Clear();
        SwitchOnMenuLight.Clear();
    }
};
