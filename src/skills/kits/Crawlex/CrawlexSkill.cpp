/*
 * Adds two things to the shared volley: the template checks below and the owner's item objects,
 * which the start hook shows and the end hook hides.
 */
#include "skills/kits/Crawlex/CrawlexSkill.h"

#include "engine/data/ComponentRegistry.h"
#include "fight/character/BaseCharacter.h"
#include "skills/kits/common/OwnerItems.h"
#include "skills/kits/common/KitRuleChecks.h"

KF_REGISTER_COMPONENT(CrawlexSkill)

KF_REGISTER_KIT_RULE("CrawlexSkill", [](const KitRuleContext& c) {
    c.NeedPhases(1);
    KitRuleChecks::NeedActionsWithinList(c, 0, static_cast<int>(enumActionSkill::eventCheckSpawnBullet),
                                         "arrayProjectileData");
    KitRuleChecks::NeedPositiveInList(c, "arrayProjectileData", "moveSpeed");
})

void CrawlexSkill::OnVolleyStart() { OwnerItems::Show(owner.Get(), true); }

// Must stay paired with OnVolleyStart, as nothing else in this class hides the items.
void CrawlexSkill::OnVolleyEnd() { OwnerItems::Show(owner.Get(), false); }
