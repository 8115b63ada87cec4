#pragma once
// The two stops a kit's own run tests (the approach dash of the kit base tests them itself): the owner 0.5
// inside the view edge in its facing direction, and the owner against a wall while both fighters face the
// same way. Camera() is the battle camera the view tests of the kits read.
class BaseCharacter;
class BattleCamera;

class KitStops {
public:
    static constexpr float ViewEdgeMargin = 0.5f;

    static bool PastViewEdge(const BaseCharacter& owner);
    static bool WallSameFacing(const BaseCharacter& owner);
    // The battle's camera, or null outside a battle (no stray camera is made for a view test).
    static BattleCamera* Camera();
};
