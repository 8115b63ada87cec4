#pragma once
// The hero-editor tutorial's shared state: the first-run picks counted across the four picks, the pick
// texts and the ones already used, and the event that shows the next lesson item.
#include <string>
#include <vector>

#include "data/record/GameEvent.h"

class TutorialEditHeroMenu {
public:
    inline static int counterChoosedPart = 0;
    inline static const std::vector<std::string> listStepPart = {"Pick your body", "Pick your hand", "Pick your leg",
                                                                 "Pick your head"};
    inline static std::vector<std::string> listRemoveStepPart;
    inline static GameEvent<> eventCheckNextStepTutorial{"eventCheckNextStepTutorial"};

    // The pick texts still to show, in their order.
    static std::vector<std::string> RemainingStepParts();
    static void ResetForTests();
};
