/*
 * Registers the lesson panel component, whose fields TutorialBattleMenu reads to run its lessons.
 */
#include "screens/tutorial/TutorialBattleInfo.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(TutorialBattleInfo)
