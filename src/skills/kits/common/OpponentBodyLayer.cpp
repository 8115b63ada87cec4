/*
 * Switches the layer of a fighter's body object out of play and back. The earlier layer is not
 * remembered; PutBack works it out from isNpc, so it needs no MoveOut before it.
 */
#include "skills/kits/common/OpponentBodyLayer.h"

#include "data/record/GlobalInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "fight/character/BaseCharacter.h"

namespace {
void SetBodyLayer(BaseCharacter* fighter, const std::string& layer) {
    engine::GameObject* body = fighter ? fighter->bodyTrans.Get() : nullptr;
    if (body) body->SetLayer(engine::Layers::NameToLayer(layer));
}
} // namespace

void OpponentBodyLayer::MoveOut(BaseCharacter* opponent) {
    SetBodyLayer(opponent, GlobalInfo::nameTagOrLayerNoneOpponent);
}

void OpponentBodyLayer::PutBack(BaseCharacter* opponent) {
    // Needed here although SetBodyLayer accepts null, because isNpc is read first.
    if (opponent == nullptr) return;
    SetBodyLayer(opponent, opponent->isNpc ? GlobalInfo::nameTagOrLayerNPC : GlobalInfo::nameTagOrLayerPlayer);
}
