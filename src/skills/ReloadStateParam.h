#pragma once
// The messages by which a skill or an attack tells its fighter's running state that it ended. States take
// them by pointer; a null message is the guard's block reaction.
#include <string>

class ReloadStateParam {
public:
    virtual ~ReloadStateParam() = default;
};

// A skill of this pool name ended.
class SkillReloadParam : public ReloadStateParam {
public:
    explicit SkillReloadParam(std::string name) : namePoolSkill(std::move(name)) {}
    std::string namePoolSkill;
};

// The running combo step's hit landed (true, false) or was blocked (true, true).
class AtkReloadParam : public ReloadStateParam {
public:
    AtkReloadParam(bool hitOP, bool hitBlock) : isHitOP(hitOP), isHitBlock(hitBlock) {}
    bool isHitOP = false;
    bool isHitBlock = false;
};
