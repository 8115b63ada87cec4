#pragma once
// The last-hit switch of Gubbin's and Gale's ultimates: the opponent's body object leaves the fighters'
// layers ("NONE_OPPONENT") and is put back by its side ("NPC" for a computer fighter, else "PLAYER") at the
// kit's end, whether or not the switch happened.
class BaseCharacter;

class OpponentBodyLayer {
public:
    static void MoveOut(BaseCharacter* opponent);
    static void PutBack(BaseCharacter* opponent);
};
