#pragma once
// The hero view of the reward popup and the offers: the same hero model as Reward_Char.
#include "economy/rewards/Reward_Char.h"

class Reward_Char_New : public Reward_Char {
public:
};
