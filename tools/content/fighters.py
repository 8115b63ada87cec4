"""The fighters' content: the three base fighter templates and the stand-in templates at every skill, bullet
and effect link that the heroes' records and the big-boss table name.

Called from generate_content.py once the hero records and the big-boss table are written; it reads them back
from the assets folder:

    fighters.generate(write, ROOT, hero_keys)

Stand-ins stay until the skill kits, the pooled effects and the cinematics replace them: a skill plays its
first phase on its owner, an effect shows its shape for 0.3 s, a bullet and a boss cinematic do nothing.
"""

# Layers of Settings/Layers.json the templates use, as bit masks where a field takes a mask.
LAYER = {"PLAYER": 8, "NPC": 9, "NONE_OPPONENT": 10, "HIT_BOX": 18}

# The body: a capsule standing on the fighter's origin (feet at y 0).
BODY_SIZE = [0.7, 1.8]
BODY_OFFSET = [0.0, 0.9]
HIT_BOX_SIZE = [0.9, 0.8]
HIT_BOX_POS = [0.75, 1.0, 0.0]

# Effect stand-ins: colour and size by kind of link.
EFFECT_LOOKS = {
    "normalHitEffect": ("#FFF2A0E6", 0.45),
    "hardHitEffect": ("#FF8A3DE6", 0.7),
    "blockEffect": ("#7FD4FFCC", 0.6),
    "NormalHitBossEffect1": ("#FF5050E6", 0.8),
}
TRAIL_LOOK = ("#FFFFFFB0", 0.35)

SKILL_PHASES = 3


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


def effect_template(name, look):
    colour, size = look
    return {"name": name, "components": [
        {"type": "BaseEffect", "durationDeSpawn": 0.3},
        {"type": "ShapeRenderer", "shape": 1, "size": [size, size], "color": rgba(colour), "sortingOrder": 10,
         "receiveFog": False}]}


def skill_template(name, tag, key, kind, colour):
    """A skill stand-in: its phases name the hero's clips of that kind (the default kit names the base slots)."""
    slot = "skil" if kind == "skill" else "ultimate"
    phases = []
    for i in range(1, SKILL_PHASES + 1):
        clip = f"{key}_{kind}_{i:02d}" if key else f"{slot}_{i:02d}"
        phases.append({"nameAnim": clip, "nameAnimOriginal": clip, "nameAnimBase": f"{slot}_{i:02d}",
                       "durationAnim": 0, "plusDurationAnim": 0})
    component = {"type": "BaseSkill", "listAnimationInfo": phases}
    if kind == "ultimate":
        component["colorUltimate"] = rgba(colour)
    return {"name": name, "tag": tag, "components": [component]}


def bullet_template(name):
    return {"name": name, "tag": "SMALL_SKILL", "components": [{"type": "BaseSkill"}]}


def cutscene_boss_template(name):
    return {"name": name, "components": [{"type": "BaseCutSceneBoss"}]}


def ultimate_colour(index, count):
    """A backdrop tint per hero, spread round the colour wheel, dark enough to dim the arena."""
    import colorsys
    r, g, b = colorsys.hsv_to_rgb((index / max(count, 1) + 0.55) % 1.0, 0.7, 0.35)
    return "#%02X%02X%02X%02X" % (round(r * 255), round(g * 255), round(b * 255), 153)


def links_of_moves(moves):
    """(link, pool name, kind) of every effect and bullet a move list names."""
    out = []
    for move in moves:
        if move.get("type") == "ConfigHitDataBullet":
            for entry in move["listBulletData"]:
                out.append((entry["templateLink"], entry["namePoolObject"], "bullet"))
        else:
            data = move["hitEvent"]["effectHitData"]["intPoolData"]
            out.append((data["templateLink"], data["namePoolObject"], "effect"))
        for effect in move.get("listEffectAnim", []):
            data = effect["intPoolData"]
            out.append((data["templateLink"], data["namePoolObject"], "trail"))
    return out


def read(root, rel):
    import json
    import os
    with open(os.path.join(root, rel)) as f:
        return json.load(f)


def generate(write, root, hero_keys):
    infos = {key: read(root, f"CharacterInfo/{key}.json") for key in hero_keys}
    boss_table = read(root, "DataTable/ConfigBigBossInfo.json")
    boss_ai = read(root, "DataTable/ConfigBigBossAI.json")
    boss_moves = boss_table["listConfigCombatType01"]
    boss_cinematics = (boss_ai["nameLinkCutSceneBossIntro"], boss_ai["nameLinkCutSceneBossDead"])
    write("Characters/PLAYER.json", fighter_template("PLAYER", "PLAYER", "PlayerControl", npc=False, boss=False))
    write("Characters/NPC.json", fighter_template("NPC", "NPC", "NpcControl", npc=True, boss=False))
    write("Characters/NPC_Boss.json", fighter_template("NPC_Boss", "NPC", "NpcBossControl", npc=True, boss=True))

    written = {}

    def once(link, template):
        if link in written:
            return
        written[link] = True
        write(link + ".json", template)

    keys = list(infos.keys())
    for index, key in enumerate(keys):
        info = infos[key]
        for field, kind, tag in (("skillData", "skill", "SMALL_SKILL"), ("ultimateData", "ultimate", "UNTIMATE_SKILL")):
            data = info[field]
            shared = "/Default/" in data["templateLink"]
            once(data["templateLink"], skill_template(data["namePoolObject"], tag, None if shared else key, kind,
                                                      ultimate_colour(index, len(keys))))
        block = info["blockEffect"]["intPoolData"]
        once(block["templateLink"], effect_template(block["namePoolObject"], EFFECT_LOOKS["blockEffect"]))
        for link, name, kind in links_of_moves(info["listConfigCombat"]):
            if kind == "bullet":
                once(link, bullet_template(name))
            else:
                once(link, effect_template(name, EFFECT_LOOKS.get(name, TRAIL_LOOK)))
    for link, name, kind in links_of_moves(boss_moves):
        if kind == "bullet":
            once(link, bullet_template(name))
        else:
            once(link, effect_template(name, EFFECT_LOOKS.get(name, TRAIL_LOOK)))
    # The big boss's own hit effect, taken against it instead of the ordinary one.
    once("EffectHit/NormalHitBossEffect1", effect_template("NormalHitBossEffect1", EFFECT_LOOKS["NormalHitBossEffect1"]))
    for name in boss_cinematics:
        once("UltimateCutSceneData/" + name, cutscene_boss_template(name))
