"""The fighters' content: the three base fighter templates (skills, bullets and effects are written by
skills.py, the cinematics by cinematics.py).

Called from generate_content.py once the hero records and the big-boss table are written; it reads them back
from the assets folder:

    fighters.generate(write, ROOT, hero_keys)
"""

# Layers of Settings/Layers.json the templates use, as bit masks where a field takes a mask.
LAYER = {"PLAYER": 8, "NPC": 9, "NONE_OPPONENT": 10, "HIT_BOX": 18}

# The body: a capsule standing on the fighter's origin (feet at y 0).
BODY_SIZE = [0.7, 1.8]
BODY_OFFSET = [0.0, 0.9]
HIT_BOX_SIZE = [0.9, 0.8]
HIT_BOX_POS = [0.75, 1.0, 0.0]

def rgba(hex_colour):
    """[r, g, b, a] in 0-1 from "#RRGGBBAA" (colour fields of world renderers and skills are vectors)."""
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in range(0, 8, 2)]


def fighter_template(name, tag, controller, npc, boss):
    """One base fighter: the fighter and its physics on the root, the body with its capsule and hit area, the
    model holder, the hit box, the shadow and the indicator arrow."""
    opponent = LAYER["PLAYER"] if npc else LAYER["NPC"]
    fighter = {"type": controller, "IndicatorArrow": "Body/Arrow:UpdatePosIndicatorArrow",
               "audioHandle": ":AudioHandle", "bodyTrans": "Body", "bodyCollider": "Body:CapsuleCollider2D",
               "HitCollider": "Body/HitCollider:BoxCollider2D", "animatorHolder": "Body/AnimatorHolder",
               "physicHandler": ":FighterPhysicController"}
    # The computer's brain: the opponent's AI, or the big boss's.
    brain = ("AIBossControl" if boss else "AIControl") if npc else None
    if brain:
        fighter["aiBossControl" if boss else "aiControl"] = ":" + brain
    components = [
        {"type": "Rigidbody2D", "bodyType": 0, "mass": 1.0, "gravityScale": 1.0, "fixedRotation": True},
        fighter,
        {"type": "FighterPhysicController", "opponentLayerMask": 1 << opponent, "rigidBody": ":Rigidbody2D",
         "shadowObject": "Shadow", "maxHighShadow": 2.0, "shadowMaxScale": 1.0, "parent": ""},
        {"type": "AudioHandle"},
    ]
    if brain:
        components.append({"type": brain})
    body = {
        "name": "Body", "tag": tag, "layer": tag,
        # The boss stands where the map puts it and faces the player, on its left.
        "transform": {"scale": [-1, 1, 1]} if boss else {"scale": [1, 1, 1]},
        "components": [
            {"type": "CapsuleCollider2D", "offset": BODY_OFFSET, "size": BODY_SIZE, "direction": 0, "friction": 0.0},
            {"type": "HitboxArea"},
        ],
        "children": [
            {"name": "AnimatorHolder"},
            {"name": "HitCollider", "layer": "HIT_BOX", "transform": {"position": HIT_BOX_POS},
             "components": [{"type": "BoxCollider2D", "size": HIT_BOX_SIZE, "isTrigger": True}]},
            {"name": "Arrow", "active": False, "transform": {"position": [0, 2.4, 0]},
             "components": [{"type": "ShapeRenderer", "shape": 1, "size": [0.25, 0.25], "color": rgba("#FFD23FFF"),
                             "sortingOrder": 5},
                            {"type": "UpdatePosIndicatorArrow"}]},
        ],
    }
    shadow = {"name": "Shadow", "components": [
        {"type": "ShapeRenderer", "shape": 1, "size": [1.0, 0.18], "color": rgba("#00000066"), "sortingOrder": -5,
         "receiveFog": False}]}
    return {"name": name, "components": components, "children": [body, shadow]}


def generate(write, root, hero_keys):
    write("Characters/PLAYER.json", fighter_template("PLAYER", "PLAYER", "PlayerControl", npc=False, boss=False))
    write("Characters/NPC.json", fighter_template("NPC", "NPC", "NpcControl", npc=True, boss=False))
    write("Characters/NPC_Boss.json", fighter_template("NPC_Boss", "NPC", "NpcBossControl", npc=True, boss=True))
