/*
 * Writes the name through the localized label when there is one, otherwise as plain text.
 */
#include "editor/PanelInfo_Hero.h"

#include "engine/data/ComponentRegistry.h"

KF_REGISTER_COMPONENT(PanelInfo_Hero)

void PanelInfo_Hero::SetName(const std::string& nameTerm) {
    if (i2FighterName) i2FighterName->SetTerm(nameTerm);
    else if (textFighterName) textFighterName->SetText(nameTerm);
    // Measured after the name is set: a preferred width of 300 gives a plate of 500.
    if (rectTransform && textFighterName) rectTransform->SetWidth(textFighterName->PreferredWidth() + NameMargin);
}

void PanelInfo_Hero::ShowBoss(bool show) {
    if (effectBoss) effectBoss->SetActive(show);
}
