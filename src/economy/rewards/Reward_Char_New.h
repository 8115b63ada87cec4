#pragma once
// The hero view of the hub's offer button: like Reward_Char, kept and re-dressed.
#include "economy/rewards/Reward_Char.h"

class Reward_Char_New : public Reward_Char {
public:
};
