/*
 * Picks the strength scale for a difficulty; MEDIUM and any value without a case both end at the
 * medium scale.
 */
#include "data/tables/ConfigShowNpcOnMatch.h"

const ScaleValueInfo& ConfigShowNpcOnMatchRecord::ScaleFor(GameDifficult difficult) const {
    switch (difficult) {
    case GameDifficult::EASY: return scaleValueEasy;
    case GameDifficult::HARD: return scaleValueHard;
    case GameDifficult::MEDIUM: break;
    }
    return scaleValueMedium;
}
