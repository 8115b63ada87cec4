#pragma once
// `kfight --validate`: the battle tutorial's first phase gives the player 50 energy and then waits for the
// ultimate, so every build that can fight the first tutorial fight (the first-run hero, and the new player's
// own hero) must have an ultimate that costs no more than that, or its second lesson would wait forever.
#include <string>
#include <vector>

class TutorialBattleCheck {
public:
    static constexpr float StartingEnergy = 50.0f;
    // The heroes the first tutorial fight can be fought with (hero keys), from the tables.
    static std::vector<std::string> TutorialHeroes();
    static void CheckStartingEnergy(std::vector<std::string>& errors);
};
