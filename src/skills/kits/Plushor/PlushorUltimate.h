#pragma once
// Plushor's ultimate, a carry (CarryUltimate): the bone effects stay where the last use left them until shown
// again (only the end puts them back), and a wall hides the prop on the hand without taking it back.
#include "skills/kits/common/CarryUltimate.h"

class PlushorUltimate : public CarryUltimate {};
