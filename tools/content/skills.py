"""Skill, bullet and effect templates at every link the heroes' records and the big-boss table name.

Called from generate_content.py after fighters.py, reading the written records back:

    skills.generate(write, ROOT, hero_keys, hero_palette)

- the default kit (DefaultSkill, DefaultUltimate), shared by the heroes whose records name it;
- the kits that end at once (one class per hero and move, no phases used);
- the big boss's bullet Boss_Hit_03;
- every other hero's skill, ultimate and bullet is its own kit's, written by that kit's module (kit_links);
- the pooled effects: the hit sparks, the block flash, the boss's own spark and each hero's finisher trail
  in the hero's colours.
"""
import colorsys

from fighters import rgba

HAND = "Character1_RightHand"

# Heroes whose kits end at once: their classes are named after the pools.
INSTANT = ("Viridor", "Siegewright", "Stretcho", "Grinner")

HIT = dict(ATK_COMBO_NORMAL=1, SKILL_MOVE=10, ULTI_MOVE_SMALL=50, ULTI_MOVE_BIG=100)
HIT_TYPE = dict(Normal=0, Hard=1)
EASE_OUT_QUAD = 6
WEIGHTS = (1.0, 1.2, 1.5)

# Effects: colour, size, lifetime, burst dots.
EFFECT_LOOKS = {
    "normalHitEffect": ("#FFF2A0E6", 0.45, 0.3, 6),
    "hardHitEffect": ("#FF8A3DE6", 0.7, 0.4, 8),
    "blockEffect": ("#7FD4FFCC", 0.6, 0.3, 5),
    "NormalHitBossEffect1": ("#FF5050E6", 0.8, 0.4, 8),
}


def v3(x, y, z):
    return {"x": x, "y": y, "z": z}


def v2(x, y):
    return {"x": x, "y": y}


def hexc(rgb, a=1.0):
    r, g, b = (max(0, min(255, round(c * 255))) for c in rgb)
    return "#%02X%02X%02X%02X" % (r, g, b, round(a * 255))


def read(root, rel):
    import json
    import os
    with open(os.path.join(root, rel)) as f:
        return json.load(f)


# ---- effects ---------------------------------------------------------------------------------------------
def effect_template(name, colour, size, life, dots):
    """A pooled effect: a flat shape and a burst of dots, hidden again after its lifetime."""
    return {"name": name, "components": [
        {"type": "BaseEffect", "durationDeSpawn": life, "listParticles": [":ParticleSystem"]},
        {"type": "ShapeRenderer", "shape": 1, "size": [size, size], "color": rgba(colour), "sortingOrder": 10,
         "receiveFog": False},
        {"type": "ParticleSystem", "duration": life, "count": dots, "radius": round(size * 0.9, 3),
         "dotSize": round(size * 0.25, 3), "color": rgba(colour), "sortingOrder": 11, "receiveFog": False}]}


def trail_template(name, palette):
    """A hero's finisher trail: a streak in the hero's hand colour with a burst in its body colour."""
    hand = hexc(palette["hands"], 0.8)
    body = hexc(palette["full"], 0.85)
    return {"name": name, "components": [
        {"type": "BaseEffect", "durationDeSpawn": 0.35, "listParticles": [":ParticleSystem"]},
        {"type": "ShapeRenderer", "shape": 2, "size": [0.9, 0.22], "color": rgba(hand), "sortingOrder": 10,
         "receiveFog": False},
        {"type": "ParticleSystem", "duration": 0.35, "count": 5, "radius": 0.4, "dotSize": 0.1, "color": rgba(body),
         "sortingOrder": 11, "receiveFog": False}]}


# ---- hit events of the kits ------------------------------------------------------------------------------
def forces(x, y, duration):
    return [{"weight": w, "forceInfo": {"force": v2(round(x / w, 3), round(y / w, 3)), "durationForce": duration}}
            for w in WEIGHTS]


def hit_event(prefix, kind, index, hit_index, hard, pos, size, pause):
    """One skill hit: reactions named <prefix>_hitted_<kind>_0i (the reaction clips every user of the kit
    gives its opponent), its box and its pause before the next clock cast."""
    spark = "hardHitEffect" if hard else "normalHitEffect"
    reaction = f"{prefix}_hitted_{kind}_{index:02d}"
    base = "beaten_Skil" if kind == "Skill" else "beaten_Ultimate"
    return {
        "hitIndex": hit_index, "nameSoundHitted": "hit_hard" if hard else "hit_normal",
        "plusDurationStun": 0.2 if hard else 0.1, "durationCheckHitted": pause, "durationEffectHitted": 0.06,
        "hitCollider": {"localPos": v3(*pos), "localRot": v3(0, 0, 0), "size": v2(*size)},
        "listHittedForceInfo": forces(5.0 if hard else 2.0, 2.5 if hard else 0.5, 0.15),
        "listForceOnWall": forces(-1.5, 2.0, 0.15),
        "cameraShakeHitted": {"directorShake": v2(0.25 if hard else 0.12, 0.1), "durationShake": 0.2, "vibrato": 12,
                              "easeType": EASE_OUT_QUAD},
        "shakeOpponentOnHitted": {"directorShake": v2(0.1, 0.02), "durationShake": 0.15, "vibrato": 10,
                                  "easeType": EASE_OUT_QUAD},
        "hitAnimNormal": {"nameAnim": reaction, "nameAnimBase": f"{base}_{index:02d}", "listDurationCheckHitGround": []},
        "hitAnimOnWall": {"nameAnim": reaction, "nameAnimBase": f"{base}_{index:02d}", "listDurationCheckHitGround": []},
        "hitAnimDead": {"nameAnim": reaction, "nameAnimBase": f"{base}_{index:02d}",
                        "listDurationCheckHitGround": [0.5]},
        "hitAnimDeadOnWall": {"nameAnim": reaction, "nameAnimBase": f"{base}_{index:02d}",
                              "listDurationCheckHitGround": [0.5]},
        "wakeUpAnim": "", "wakeUpAnimBase": "",
        "hitType": HIT_TYPE["Hard"] if hard else HIT_TYPE["Normal"],
        "effectHitData": {"intPoolData": {"namePoolObject": spark, "templateLink": "Prefabs/Effects/" + spark,
                                          "num": 3},
                          "offset": v3(0.1, 0, 0), "eulerAngles": v3(0, 0, 0)},
    }


def event(at, *actions):
    return {"arrayEnumActionSkill": list(actions), "durationAction": at}


def phase(clip, events=(), hits=(), sounds=(), plus=0.0, duration=0):
    return {"nameAnim": clip, "nameAnimOriginal": clip, "nameAnimBase": clip, "durationAnim": duration,
            "plusDurationAnim": plus, "arrayEventAction": list(events), "arrayHitEvents": list(hits),
            "arrayEffectDatas": [], "arrayNameSound": list(sounds)}


SPAWN_BULLET, SOUND, EFFECT, HIT_DATA, STOP_BULLET = 2, 6, 7, 0, 5


def shape(shape_kind, size, colour, order=20):
    return {"type": "ShapeRenderer", "shape": shape_kind, "size": size, "color": rgba(colour), "sortingOrder": order,
            "receiveFog": False}


def default_skill():
    """The prop shows in front of the owner at 0.35 s; a thin box swept through it strikes once."""
    hits = [hit_event("Default", "Skill", 1, HIT["SKILL_MOVE"], False, (1.0, 1.0, 0), (1.0, 0.9), 0),
            hit_event("Default", "Skill", 1, HIT["SKILL_MOVE"], False, (1.0, 1.0, 0), (1.0, 0.9), 0),
            hit_event("Default", "Skill", 2, HIT["SKILL_MOVE"], True, (1.0, 1.0, 0), (1.0, 0.9), 0)]
    phases = [phase("skil_01", [event(0.1, EFFECT, SOUND), event(0.35, SPAWN_BULLET), event(0.4, SOUND)], hits,
                    ["skill_cast", "whoosh"])]
    return {"name": "DefaultSkill", "tag": "SMALL_SKILL", "components": [
        {"type": "DefaultSkill", "listAnimationInfo": phases,
         "projectileData": {"propObject": "Prop", "offset": v3(1.1, 1.0, 0), "moveSpeed": 0},
         "boxCollider2D": "Prop:BoxCollider2D",
         "arrayEffectUltimate": [{"propObject": "HandGlow", "offset": v3(0.1, 0, 0), "timeCreate": 0,
                                  "durationNextAction": 0}],
         "nameParentHand": HAND}],
        "children": [
            {"name": "Prop", "tag": "SMALL_SKILL", "active": False, "components": [
                {"type": "BoxCollider2D", "size": [1.0, 0.9], "isTrigger": True},
                shape(1, [0.9, 0.9], "#8CE0FFCC")]},
            {"name": "HandGlow", "active": False, "components": [shape(1, [0.35, 0.35], "#FFFFFFB0", 21)]}]}


def default_ultimate(colour):
    """A dash at the opponent, then three timed box hits; 1.5 s after the first one it ends."""
    strike = [hit_event("Default", "Ultimate", 1, HIT["ULTI_MOVE_SMALL"], False, (0.8, 1.0, 0), (1.2, 1.2), 0),
              hit_event("Default", "Ultimate", 1, HIT["ULTI_MOVE_SMALL"], False, (0.8, 1.0, 0), (1.2, 1.2), 0),
              hit_event("Default", "Ultimate", 2, HIT["ULTI_MOVE_BIG"], True, (0.9, 1.0, 0), (1.4, 1.4), 0)]
    phases = [phase("ultimate_01", [event(0.0, SOUND)], sounds=["run"]),
              phase("ultimate_02", [event(0.0, EFFECT, SOUND), event(0.2, HIT_DATA), event(0.5, HIT_DATA),
                                    event(0.8, HIT_DATA)], strike, ["ultimate_cast"]),
              phase("ultimate_03")]
    return {"name": "DefaultUltimate", "tag": "UNTIMATE_SKILL", "components": [
        {"type": "DefaultUltimate", "listAnimationInfo": phases, "colorUltimate": rgba(colour),
         "boxCollider2D": "HitBox:BoxCollider2D", "plusDistanceToStarSkill": 1.0, "charMoveSpeed": 9.0,
         "arrayEffectUltimate": [{"propObject": "Burst", "offset": v3(0.9, 1.0, 0), "timeCreate": 0,
                                  "durationNextAction": 0}]}],
        "children": [
            {"name": "HitBox", "tag": "UNTIMATE_SKILL", "components": [
                {"type": "BoxCollider2D", "size": [1.2, 1.2], "isTrigger": True, "enabled": False}]},
            {"name": "Burst", "active": False, "components": [shape(1, [1.3, 1.3], "#FFE066B0")]}]}


def boss_bullet():
    """The boss's bullet: a prop at its hands that strikes on a clock (0.2, 0.2, 0.5) and lives 2 s from 0.3 s."""
    hits = [hit_event("Boss", "Skill", 1, HIT["ATK_COMBO_NORMAL"], False, (1.6, 1.4, 0), (1.6, 1.2), 0.2),
            hit_event("Boss", "Skill", 1, HIT["ATK_COMBO_NORMAL"], False, (1.6, 1.4, 0), (1.6, 1.2), 0.2),
            hit_event("Boss", "Skill", 2, HIT["ATK_COMBO_NORMAL"], True, (1.6, 1.4, 0), (1.8, 1.4), 0.5)]
    phases = [phase("", [event(0.0, SOUND), event(0.3, SPAWN_BULLET, SOUND)], hits, ["skill_cast", "whoosh"],
                    duration=2.5)]
    return {"name": "Boss_Hit_03", "tag": "SMALL_SKILL", "components": [
        {"type": "Boss_Hit_03", "listAnimationInfo": phases,
         "projectileData": {"propObject": "Bullet", "offset": v3(1.6, 1.4, 0), "moveSpeed": 0},
         "boxCollider2D": "HitBox:BoxCollider2D"}],
        "children": [
            # The big boss faces the player on its left: the bullet and its box are authored turned that way,
            # since the kit places them along their own right vector.
            {"name": "Bullet", "tag": "SMALL_SKILL", "active": False, "transform": {"rotation": [0, 180, 0]},
             "components": [
                {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": True},
                shape(1, [1.0, 1.0], "#FF6040D0")]},
            {"name": "HitBox", "tag": "SMALL_SKILL", "transform": {"rotation": [0, 180, 0]}, "components": [
                {"type": "BoxCollider2D", "size": [1.6, 1.2], "isTrigger": True, "enabled": False}]}]}


def instant_template(name, tag, colour):
    component = {"type": name}
    if tag == "UNTIMATE_SKILL":
        component["colorUltimate"] = rgba(colour)
    return {"name": name, "tag": tag, "components": [component]}


def ultimate_colour(index, count):
    """A backdrop tint per hero, spread round the colour wheel, dark enough to dim the arena."""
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


def generate(write, root, hero_keys, hero_palette, kit_links=()):
    """kit_links: the skill and bullet links a hero kit's own module writes (left alone here)."""
    infos = {key: read(root, f"CharacterInfo/{key}.json") for key in hero_keys}
    boss_moves = read(root, "DataTable/ConfigBigBossInfo.json")["listConfigCombatType01"]
    written = {}

    def once(link, template):
        if link in written or link in kit_links:
            return
        written[link] = True
        write(link + ".json", template)

    def effect_at(link, name, owner_index):
        if name in EFFECT_LOOKS:
            once(link, effect_template(name, *EFFECT_LOOKS[name]))
        else:
            once(link, trail_template(name, hero_palette(owner_index, len(hero_keys))))

    default_colour = None
    for index, key in enumerate(hero_keys):
        info = infos[key]
        colour = ultimate_colour(index, len(hero_keys))
        for field, kind, tag in (("skillData", "skill", "SMALL_SKILL"), ("ultimateData", "ultimate", "UNTIMATE_SKILL")):
            data = info[field]
            link, name = data["templateLink"], data["namePoolObject"]
            if "/Default/" in link:
                if kind == "ultimate" and default_colour is None:
                    default_colour = colour
                continue
            if key in INSTANT:
                once(link, instant_template(name, tag, colour))
            elif link not in kit_links:
                raise SystemExit(f"{key}: no kit module writes {link}")
        block = info["blockEffect"]["intPoolData"]
        once(block["templateLink"], effect_template(block["namePoolObject"], *EFFECT_LOOKS["blockEffect"]))
        for link, name, kind in links_of_moves(info["listConfigCombat"]):
            if kind == "bullet":
                if link not in kit_links:
                    raise SystemExit(f"{key}: no kit module writes the bullet {link}")
            else:
                effect_at(link, name, index)
    once("Prefabs/Skills/Default/DefaultSkill", default_skill())
    once("Prefabs/Skills/Default/DefaultUltimate", default_ultimate(default_colour or "#3050A099"))
    once("Prefabs/Skills/Boss/Boss_Hit_03", boss_bullet())
    for link, name, kind in links_of_moves(boss_moves):
        if kind != "bullet":
            effect_at(link, name, 0)
    # The big boss's own hit effect, taken against it instead of the ordinary one.
    boss_spark = effect_template("NormalHitBossEffect1", *EFFECT_LOOKS["NormalHitBossEffect1"])
    once("Prefabs/Effects/NormalHitBossEffect1", boss_spark)
    once("EffectHit/NormalHitBossEffect1", boss_spark)
