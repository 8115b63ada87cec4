#pragma once
// Crawlex's ultimate: a volley as the skill's (its shots strike without restarting the victim's reaction and
// show nothing when they clash); when the last shot of the list strikes, phase 1 launches a second projectile
// from beside the opponent, at the hero's height, towards (opponent x, hero y); it strikes every frame until
// its first strike, then on its clock; below height 0 it shows the landing effect and is gone. The ultimate
// ends with phase 1, or when the last shot of the volley leaves the view or is lost to a clash.
//
// The second projectile's record is `projectileUltimateData`: the kit base already names its prop record
// `projectileData`.
#include <vector>

#include "skills/kits/Crawlex/CrawlexSkillData.h"
#include "skills/kits/common/BaseKitSkill.h"

class CrawlexUltimate : public BaseKitSkill {
public:
    std::vector<CrawlexSkillData> arrayProjectileSkillData;
    CrawlexUltimateData projectileUltimateData;

    KF_FIELDS_DERIVED(CrawlexUltimate, BaseKitSkill, arrayProjectileSkillData, projectileUltimateData)

    bool mIsHittedOpponent = false;
    int32_t mIndexProjectile = 0;

    void StartSkill(BaseCharacter* _owner) override;
    void EndSkill() override;
    void EventCheckSpawnBullet() override;
    void EventCheckPlaySound() override;

    void ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point, CrawlexSkillData& shot);
    void ActionOnHittedOpponent(BaseCharacter* fighter, const glm::vec3& point);

protected:
    void Awake() override;
    void FrameWork() override;
};
