#!/usr/bin/env python3
"""Writes the roster-wide content of the tuning tables from the roster below.

    python3 tools/content/generate_content.py [assets-folder]

Per hero it writes CharacterInfo/<Key>.json, CharacterPower/<Key>.json, Animation/Clips/<Key>.json and
Animation/Overrides/<Key>.json; for the roster it writes the DataTable assets, the shared clip libraries and
controllers, and the minimal character templates. Values are derived from each hero's weight class so that
any two heroes meet in a fair fight. Run it after changing the roster; `kfight --validate` checks the result.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import economy  # noqa: E402  the daily rewards and tasks, battle pass, offers, fight gifts and coin flight
import fighters  # noqa: E402  the base fighter templates
import cinematics  # noqa: E402  the cinematic ultimates, the ultimate by ad and the big-boss cinematics
import skills  # noqa: E402  skill, bullet and effect templates at every link the records name
import kits1  # noqa: E402  the kits of Corvin, Talvok, Crawlex, Brawnox, Stormund, Rivetor, Zenithar, Pecka
import kits2  # noqa: E402  the kits of Tarrax, Vanguardo, Plushor, Ashvar, Gubbin, Zorvex, Growlo, Kairon, Gale
import rig  # noqa: E402  the parts rig's models, materials, capture stage and part poses
import editor  # noqa: E402  the hub model's collect clips

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# ---- the roster ------------------------------------------------------------------------------------------
# (key, display name, skill class, ultimate class, weight class). Position = characterId = mappingId.
# Heroes 0-19 own parts 6k..6k+5; parts 120-124 are extra parts of hero 19; heroes 20-25 own 125+6(k-20)...
ROSTER = [
    ("Corvin", "Corvin", "CorvinSkill", "CorvinUltimate", "light"),
    ("Talvok", "Talvok", "TalvokSkill", "TalvokUltimate", "medium"),
    ("Crawlex", "Crawlex", "CrawlexSkill", "CrawlexUltimate", "light"),
    ("Brawnox", "Brawnox", "BrawnoxSkill", "BrawnoxUltimate", "heavy"),
    ("Stormund", "Stormund", "StormundSkill", "StormundUltimate", "medium"),
    ("Rivetor", "Rivetor", "RivetorSkill", "RivetorUltimate", "heavy"),
    ("Zenithar", "Zenithar", "ZenitharSkill", "ZenitharUltimate", "medium"),
    ("Pecka", "Pecka", "PeckaSkill", "PeckaUltimate", "light"),
    ("Tarrax", "Tarrax", "TarraxSkill", "TarraxUltimate", "heavy"),
    ("Vanguardo", "Vanguardo", "VanguardoSkill", "VanguardoUltimate", "medium"),
    ("Plushor", "Plushor", "PlushorSkill", "PlushorUltimate", "heavy"),
    ("Ashvar", "Ashvar", "AshvarSkill", "AshvarUltimate", "medium"),
    ("GubbinPurple", "Gubbin Purple", "GubbinPurpleSkill", "GubbinPurpleUltimate", "light"),
    ("GubbinYellow", "Gubbin Yellow", "GubbinYellowSkill", "GubbinYellowUltimate", "light"),
    ("Zorvex", "Zorvex", "ZorvexSkill", "ZorvexUltimate", "medium"),
    ("Growlo", "Growlo", "GrowloSkill", "GrowloUltimate", "heavy"),
    ("Kairon", "Kairon", "KaironSkill", "KaironUltimate", "medium"),
    ("Gale", "Gale", "GaleSkill", "GaleUltimate", "light"),
    ("Viridor", "Viridor", "ViridorSkill", "ViridorUltimate", "medium"),
    ("Siegewright", "Siegewright", "SiegewrightSkill", "SiegewrightUltimate", "heavy"),
    ("Stretcho", "Stretcho", "StretchoSkill", "StretchoUltimate", "light"),
    ("Grinner", "Grinner", "GrinnerSkill", "GrinnerUltimate", "medium"),
    ("Bramblejack", "Bramblejack", "DefaultSkill", "DefaultUltimate", "heavy"),
    ("Quillon", "Quillon", "DefaultSkill", "DefaultUltimate", "light"),
    ("Mossgrim", "Mossgrim", "DefaultSkill", "DefaultUltimate", "heavy"),
    ("Kestra", "Kestra", "DefaultSkill", "DefaultUltimate", "medium"),
]
WEAPON_HERO = "Kairon"  # its hands are weapon parts
EXTRA_PARTS_HERO = 19    # owns the five extra parts 120-124

# Weight classes: every hit record carries a force entry for each of these weights.
WEIGHTS = {"light": 1.0, "medium": 1.2, "heavy": 1.5}
# The heroes of the first tutorial fight: the first-run hero and the new player's own.
TUTORIAL_HEROES = ("Rivetor", "Kestra")
CLASS = {
    # hp of the six parts, damage of the six parts, combo steps, walk speed, back speed, skill and ultimate cost
    "light": dict(hp=[220, 140, 135, 135, 135, 135], dmg=[1.2, 1.2, 2.6, 2.6, 1.7, 1.7], steps=5,
                  move=8.5, back=4.5, costs=(15, 50), clip=0.55, power=dict(skill=62, small=24, big=118)),
    "medium": dict(hp=[250, 150, 150, 150, 150, 150], dmg=[1.0, 1.0, 2.5, 2.5, 1.5, 1.5], steps=5,
                   move=8.0, back=4.0, costs=(20, 55), clip=0.62, power=dict(skill=70, small=26, big=125)),
    "heavy": dict(hp=[290, 165, 160, 160, 160, 165], dmg=[0.9, 0.9, 2.3, 2.3, 1.3, 1.3], steps=4,
                  move=7.2, back=3.6, costs=(25, 60), clip=0.72, power=dict(skill=80, small=28, big=135)),
}
ENERGY = [20, 20, 15, 15, 15, 15]  # every build has 100 energy
PART_TYPES = ["Body", "Head", "R_Hand", "L_Hand", "R_Foot", "L_Foot"]

# Enum values as the assets store them.
E_UNLOCK = dict(Free=0, Ads=1, Coin=2, BattlePass=3, IAP=4, DailyReward=5, DailyMisson=6, Story=7)
E_RARITY = dict(Common=0, Rare=1, Epic=2, Legendary=3, Mythical=4)
R = dict(COIN=0, DIAMOND=1, CHARACTER=2, CUSTOM=3, HPBOOST=4, DMGBOOST=5, MPBOOST=6, DICE=7, PART=8, IAPPACK=9,
         JSBOOST=10)
HIT = dict(NONE=0, ATK_COMBO_NORMAL=1, ATK_COMBO_FINAL=2, SKILL_MOVE=10, ULTI_MOVE_WAIT=49, ULTI_MOVE_SMALL=50,
           ULTI_MOVE_BIG=100)
HIT_TYPE = dict(Normal=0, Hard=1)
EASE_OUT_QUAD = 6

MAP_SLOTS = ["ground", "first", "firstGlass", "second", "secondGlass", "third", "thirdGlass", "fourth", "fourthGlass"]
MAP_MATERIALS = [f"Mat_{p}_{slot}" for p in ("Day", "Night") for slot in MAP_SLOTS]

SHEET_ID = "1kFightTuningTablesSharedSheetK0000000000000"


def dumps(value, indent=0):
    """JSON with one item per line, except that anything fitting in 110 columns stays on one line."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(data))
        f.write("\n")


def r2(x):
    return round(x, 3)


def reward(kind, amount):
    return {"_Type": R[kind], "_Amount": amount}


def table(grid, key, records, **extra):
    t = {"sheetId": SHEET_ID, "gridId": str(grid), "records": records, "primaryKeyName": key}
    t.update(extra)
    return t


def v2(x, y):
    return {"x": r2(x), "y": r2(y)}


def v3(x, y, z):
    return {"x": r2(x), "y": r2(y), "z": r2(z)}


def pool(name, link, num=1):
    return {"namePoolObject": name, "templateLink": link, "num": num}


def effect(name, link, num, offset=(0, 0, 0), angles=(0, 0, 0)):
    return {"intPoolData": pool(name, link, num), "offset": v3(*offset), "eulerAngles": v3(*angles)}


# ---- part ids --------------------------------------------------------------------------------------------
def first_part(hero):
    return 6 * hero if hero < 20 else 125 + 6 * (hero - 20)


# ---- clip lengths of one hero ----------------------------------------------------------------------------
def hero_clips(key, cls, kit_key=None):
    """kit_key names the skill and ultimate reactions: heroes sharing a kit share its hit events' clips."""
    kit_key = kit_key or key
    c = CLASS[cls]
    base = c["clip"]
    clips = [
        (f"{key}_idle", 1.2, True), (f"{key}_move_forward", 0.8, True), (f"{key}_move_backward", 0.9, True),
        (f"{key}_jump_up", 0.6, False), (f"{key}_jump_down", 0.5, False), (f"{key}_guard", 0.5, True),
    ]
    for i in range(1, c["steps"] + 1):
        clips.append((f"{key}_combat_{i:02d}", r2(base + 0.06 * i + (0.2 if i == c["steps"] else 0)), False))
    for i in range(1, 8):
        clips.append((f"{key}_hitted_Normal_{i:02d}", r2(0.45 + 0.05 * i), False))
    for i in range(1, 8):
        clips.append((f"{key}_hitted_Hard_{i:02d}", r2(1.0 + 0.1 * i), False))
    for i in range(1, 3):
        if kit_key == key:  # a shared kit's reactions are in the Base library (kit_reaction_clips)
            clips.append((f"{key}_hitted_Skill_{i:02d}", r2(0.9 + 0.2 * i), False))
            clips.append((f"{key}_hitted_Ultimate_{i:02d}", r2(1.6 + 0.3 * i), False))
        clips.append((f"{key}_wakeUp_{i:02d}", r2(0.8 + 0.1 * i), False))
    for i in range(1, 4):
        clips.append((f"{key}_skill_{i:02d}", r2(0.8 + 0.2 * i), False))
        clips.append((f"{key}_ultimate_{i:02d}", r2(1.2 + 0.3 * i), False))
    clips.append((f"{key}_menu_idle", 1.6, True))
    for i in range(1, 6):
        clips.append((f"{key}_menu_pose_{i:02d}", r2(1.0 + 0.1 * i), False))
    for i in range(1, 3):
        clips.append((f"{key}_intro_{i:02d}", r2(2.0 + 0.4 * i), False))
    return clips


def kit_reaction_clips(kit_key):
    """The skill and ultimate reactions of a kit several heroes share, in the Base library every fighter has."""
    out = []
    for i in range(1, 3):
        out.append((f"{kit_key}_hitted_Skill_{i:02d}", r2(0.9 + 0.2 * i), False))
        out.append((f"{kit_key}_hitted_Ultimate_{i:02d}", r2(1.6 + 0.3 * i), False))
    return out


def clip_library(clips, hit_events=None):
    hit_events = hit_events or {}
    out = []
    for name, length, loop in clips:
        events = []
        if name in hit_events:
            events.append({"time": hit_events[name], "function": "OnHit", "parameter": ""})
        out.append({"name": name, "length": length, "loop": loop, "events": events})
    return {"clips": out}


# ---- the fighter controller's slots ----------------------------------------------------------------------
SLOTS = (["idle", "move_forward", "move_backward", "jump_up", "jump_down", "guard", "dead"]
         + [f"combat_{i:02d}" for i in range(1, 6)]
         + [f"skil_{i:02d}" for i in range(1, 4)] + [f"ultimate_{i:02d}" for i in range(1, 4)]
         + [f"beaten_Normal_{i:02d}" for i in range(1, 8)] + [f"beaten_Hard_{i:02d}" for i in range(1, 8)]
         + [f"beaten_Skil_{i:02d}" for i in range(1, 3)] + [f"beaten_Ultimate_{i:02d}" for i in range(1, 3)]
         + [f"wakeUp_{i:02d}" for i in range(1, 3)] + [f"custom_{i:02d}" for i in range(1, 5)])
LOOPING = {"idle", "move_forward", "move_backward", "guard"}


def base_clip_length(slot):
    if slot.startswith("combat"):
        return 0.6
    if slot.startswith("beaten_Hard") or slot.startswith("beaten_Ultimate"):
        return 1.4
    if slot.startswith("ultimate"):
        return 1.8
    if slot.startswith("skil"):
        return 1.2
    return 0.8 if slot not in ("idle",) else 1.2


# ---- one hero's assets -----------------------------------------------------------------------------------
def forces(scale_x, scale_y, duration):
    return [{"weight": w, "forceInfo": {"force": v2(scale_x / w, scale_y / w), "durationForce": duration}}
            for w in sorted(WEIGHTS.values())]


def combat_move(key, cls, i, steps, lengths):
    c = CLASS[cls]
    final = i == steps
    name = f"{key}_combat_{i:02d}"
    length = lengths[name]
    hit_start = r2(length * 0.32)
    hit_end = r2(length * 0.55)
    normal_slot = 6 if final else i
    move = {
        "type": "ConfigHitDataCombat",
        "nameAnim": name,
        "nameAnimOriginal": name,
        "nameAnimBase": f"combat_{i:02d}",
        "canForceNextActionAtk": False,  # steps chain by input (or the AI), not on their own
        "animStartWithFrame": v2(0, 0),
        "durationStartWithFrame": 0,
        "speedAnimOnStart": 1.0,
        "moveToNearOpponentInfo": {"speed": 6.0 if i == 1 else 0.0, "plusPosX": 0.35 if i == 1 else 0.0},
        "forceOnStartState": {"force": v2(1.5 if final else 0.8, 0), "durationForce": 0.1},
        "moreForceHittedOp": {"force": v2(1.0, 0), "durationForce": 0.1},
        "delayMoreForce": 0.05,
        "checkEventHitted": v2(hit_start, hit_end),
        "duationNextCombat": r2(length * 0.7),
        "duationNextCombatMiss": r2(length * 0.85),
        "canNextCombatWhenHittedOp": not final,
        "plusDuarationToIdle": 0.1 if final else 0.05,
        "valueSmoothAnim": 0.1,
        "listNameSoundStart": ["whoosh"] + (["kick_01"] if i % 2 == 0 else ["punch_01"]),
        "isUserExpenCollider": final,
        "expenSizeCollider": v2(0.9, 1.9) if final else v2(0, 0),
        "listEffectAnim": [],
        "hitEvent": {
            "hitIndex": HIT["ATK_COMBO_FINAL"] if final else HIT["ATK_COMBO_NORMAL"],
            "nameSoundHitted": "hit_hard" if final else "hit_normal",
            "plusDurationStun": 0.25 if final else 0.1,
            "durationCheckHitted": 0,
            "durationEffectHitted": 0.08 if final else 0.04,
            "hitCollider": {"localPos": v3(0.75, 1.0, 0), "localRot": v3(0, 0, 0),
                            "size": v2(1.1 if final else 0.9, 0.8)},
            "listHittedForceInfo": forces(6.0 if final else 2.4, 3.5 if final else 0.4, 0.2 if final else 0.1),
            "listForceOnWall": forces(-1.5, 2.0, 0.15),
            "cameraShakeHitted": {"directorShake": v2(0.3 if final else 0.15, 0.1), "durationShake": 0.2,
                                  "vibrato": 12, "easeType": EASE_OUT_QUAD},
            "shakeOpponentOnHitted": {"directorShake": v2(0.12 if final else 0.06, 0.02), "durationShake": 0.15,
                                      "vibrato": 10, "easeType": EASE_OUT_QUAD},
            "hitAnimNormal": {"nameAnim": f"{key}_hitted_Normal_{normal_slot:02d}",
                              "nameAnimBase": f"beaten_Normal_{normal_slot:02d}",
                              "listDurationCheckHitGround": [0.55] if final else []},
            "hitAnimOnWall": {"nameAnim": f"{key}_hitted_Hard_{i:02d}", "nameAnimBase": f"beaten_Hard_{i:02d}",
                              "listDurationCheckHitGround": [0.6]},
            "hitAnimDead": {"nameAnim": f"{key}_hitted_Hard_06", "nameAnimBase": "beaten_Hard_06",
                            "listDurationCheckHitGround": [0.5, 0.9]},
            "hitAnimDeadOnWall": {"nameAnim": f"{key}_hitted_Hard_07", "nameAnimBase": "beaten_Hard_07",
                                  "listDurationCheckHitGround": [0.6, 1.0]},
            "wakeUpAnim": f"{key}_wakeUp_{2 if final else 1:02d}",
            "wakeUpAnimBase": f"wakeUp_{2 if final else 1:02d}",
            "hitType": HIT_TYPE["Hard"] if final else HIT_TYPE["Normal"],
            "effectHitData": effect("hardHitEffect" if final else "normalHitEffect",
                                    "Prefabs/Effects/" + ("hardHitEffect" if final else "normalHitEffect"),
                                    2 if final else 3, (0.1, 0, 0)),
        },
    }
    if final:
        move["listEffectAnim"] = [dict(effect(f"{key}_FinisherTrail", f"Prefabs/Effects/{key}/{key}_FinisherTrail", 1,
                                              (0.2, 1.0, 0)), delayShow=r2(hit_start * 0.8),
                                       nameTransParent="Character1_RightHand")]
    return move, hit_start


def bullet_move(key, i, lengths):
    """Rivetor's last step fires its pooled combo bullet instead of striking with a box."""
    name = f"{key}_combat_{i:02d}"
    length = lengths[name]
    return {
        "type": "ConfigHitDataBullet",
        "nameAnim": name, "nameAnimOriginal": name, "nameAnimBase": f"combat_{i:02d}",
        "canForceNextActionAtk": False, "animStartWithFrame": v2(0, 0), "durationStartWithFrame": 0,
        "speedAnimOnStart": 1.0, "moveToNearOpponentInfo": {"speed": 0, "plusPosX": 0},
        "forceOnStartState": {"force": v2(0, 0), "durationForce": 0},
        "moreForceHittedOp": {"force": v2(0, 0), "durationForce": 0}, "delayMoreForce": 0,
        "checkEventHitted": v2(r2(length * 0.35), r2(length * 0.6)),
        "duationNextCombat": r2(length * 0.8), "duationNextCombatMiss": r2(length * 0.9),
        "canNextCombatWhenHittedOp": False, "plusDuarationToIdle": 0.15, "valueSmoothAnim": 0.1,
        "listNameSoundStart": ["skill_cast"], "isUserExpenCollider": False, "expenSizeCollider": v2(0, 0),
        "listEffectAnim": [],
        "listBulletData": [pool(f"{key}_Hit_05", f"Prefabs/Skills/{key}/{key}_Hit_05", 2)],
    }, r2(length * 0.35)


def hero_assets(index, entry):
    key, name, skill, ultimate, cls = entry
    c = CLASS[cls]
    kit_folder = "Default" if skill == "DefaultSkill" else key
    clips = hero_clips(key, cls, kit_folder)
    lengths = {n: l for n, l, _ in clips}
    steps = c["steps"]
    moves = []
    hit_times = {}
    for i in range(1, steps + 1):
        if key == "Rivetor" and i == steps:
            m, t = bullet_move(key, i, lengths)
        else:
            m, t = combat_move(key, cls, i, steps, lengths)
        moves.append(m)
        hit_times[m["nameAnim"]] = t
    info = {
        "linkCharacterPrefab": "Char_Empty",
        "idleAnim": f"{key}_idle",
        "moveForwardAnim": f"{key}_move_forward",
        "moveBackwardAnim": f"{key}_move_backward",
        "jumpUpAnim": f"{key}_jump_up",
        "jumpDownAnim": f"{key}_jump_down",
        "blockAnim": f"{key}_guard",
        "listConfigCombat": moves,
        "listNameAnimHittedNormal": [f"{key}_hitted_Normal_{i:02d}" for i in range(1, 8)],
        "listNameAnimHittedHard": [f"{key}_hitted_Hard_{i:02d}" for i in range(1, 8)],
        "listNameAnimHittedSkill": [f"{kit_folder}_hitted_Skill_{i:02d}" for i in range(1, 3)],
        "listNameAnimHittedUltimate": [f"{kit_folder}_hitted_Ultimate_{i:02d}" for i in range(1, 3)],
        "listNameAnimWakeUp": [f"{key}_wakeUp_{i:02d}" for i in range(1, 3)],
        "skillData": pool(skill, f"Prefabs/Skills/{kit_folder}/{skill}", 1),
        "ultimateData": pool(ultimate, f"Prefabs/Skills/{kit_folder}/{ultimate}", 1),
        "nameLinkUltimateCutSceneTimeLineData": cinematics.link(key),
        "nameLinkUltimateCutSceneTimeLineBigBossData": cinematics.link(key),
        "blockEffect": effect("blockEffect", "Prefabs/Effects/blockEffect", 2, (0.4, 1.1, 0)),
    }
    p = c["power"]
    power = table(100 + index, "id", [
        {"id": HIT["NONE"], "dame": 0},
        {"id": HIT["ATK_COMBO_NORMAL"], "dame": 9},
        {"id": HIT["ATK_COMBO_FINAL"], "dame": 12},
        {"id": HIT["SKILL_MOVE"], "dame": p["skill"]},
        {"id": HIT["ULTI_MOVE_WAIT"], "dame": 10},
        {"id": HIT["ULTI_MOVE_SMALL"], "dame": p["small"]},
        {"id": HIT["ULTI_MOVE_BIG"], "dame": p["big"]},
    ])
    power.update({
        "moveSpd": v2(c["move"], 0), "backSpd": v2(c["back"], r2(c["back"] * 0.75)), "jumpSpd": v2(10, 35),
        "MaxHP": 600, "MaxMP": 100, "NormalMoveCost": c["costs"][0],
        # The first tutorial fight starts with 50 energy and waits for the ultimate: its heroes cost no more.
        "UltimateMoveCost": min(c["costs"][1], 50) if key in TUTORIAL_HEROES else c["costs"][1],
        "weightCharacter": WEIGHTS[cls], "IsFemale": key in ("Gale", "Kestra", "Quillon", "Pecka"),
    })
    overrides = {"controller": "Fighter", "overrides":
                 [{"base": "idle", "clip": info["idleAnim"]}, {"base": "move_forward", "clip": info["moveForwardAnim"]},
                  {"base": "move_backward", "clip": info["moveBackwardAnim"]}, {"base": "guard", "clip": info["blockAnim"]}]
                 + [{"base": m["nameAnimBase"], "clip": m["nameAnim"]} for m in moves]}
    write(f"CharacterInfo/{key}.json", info)
    write(f"CharacterPower/{key}.json", power)
    write(f"Animation/Clips/{key}.json", clip_library(clips, hit_times))
    write(f"Animation/Overrides/{key}.json", overrides)


# ---- the part table --------------------------------------------------------------------------------------
def unlock_for(hero, slot):
    """(unlock type, price, bonus hp, bonus dmg) of one hero part."""
    if hero == 25:
        return "Free", 0, 0.0, 0.0
    if hero == 5:  # the tutorial hero: its first picks are granted by the editor tutorial
        return "Ads", 1, 0.0, 0.0
    if hero == 20:
        return "Story", 1, 0.0, 0.0
    kinds = ["Coin", "Ads", "Coin", "Story", "DailyReward", "Coin", "Ads", "DailyMisson"]
    kind = kinds[(hero + slot) % len(kinds)]
    if kind == "Coin":
        return kind, 300 + 150 * (hero % 5) + (200 if slot == 0 else 0), (0.05 if slot == 0 else 0.0), (0.05 if slot == 2 else 0.0)
    if kind == "Ads":
        return kind, 2 + hero % 3, (0.03 if slot == 1 else 0.0), (0.03 if slot == 4 else 0.0)
    if kind == "Story":
        return kind, 2 + hero, 0.0, 0.0
    return kind, 1, 0.0, 0.0


def parts_and_characters():
    parts = []
    characters = []
    for hero, (key, name, _, _, cls) in enumerate(ROSTER):
        characters.append({"mappingName": key, "characterName": name, "characterId": hero,
                           "idleAnim": f"{key}_idle", "mappingId": hero, "matSkinEffect": f"Mat_{key}_FullSet"})
    def add_part(hero, slot, rarity, unlock, price, bhp, bdmg, mapping, sort):
        cls = CLASS[ROSTER[hero][4]]
        parts.append({
            "mappingName": mapping, "partId": len(parts), "characterId": hero, "partType": slot,
            "hp": cls["hp"][slot], "energy": ENERGY[slot], "dmg": cls["dmg"][slot],
            "unlockPrice": price, "unlockType": E_UNLOCK[unlock], "rarity": E_RARITY[rarity],
            "sortPriority": sort, "isOtherPart": False,
            "isWeaponPart": ROSTER[hero][0] == WEAPON_HERO and slot in (2, 3),
            "bonusPercentHp": bhp, "bonusPercentDmg": bdmg})
    def hero_block(hero):
        key = ROSTER[hero][0]
        for slot in range(6):
            unlock, price, bhp, bdmg = unlock_for(hero, slot)
            add_part(hero, slot, "Common", unlock, price, bhp, bdmg, f"{key}_{PART_TYPES[slot]}", hero * 10 + slot)
    for hero in range(20):
        hero_block(hero)
    # Five extra parts of hero 19: stronger variants with bonuses, two of them battle-pass rewards.
    key = ROSTER[EXTRA_PARTS_HERO][0]
    extras = [(0, "Rare", "Coin", 1500, 0.10, 0.0), (1, "Rare", "Ads", 4, 0.0, 0.08),
              (4, "Epic", "BattlePass", 6, 0.06, 0.06), (5, "Epic", "BattlePass", 6, 0.06, 0.06),
              (0, "Legendary", "BattlePass", 12, 0.15, 0.10)]
    for n, (slot, rarity, unlock, price, bhp, bdmg) in enumerate(extras):
        add_part(EXTRA_PARTS_HERO, slot, rarity, unlock, price, bhp, bdmg, f"{key}_Gilded_{PART_TYPES[slot]}_{n}", 400 + n)
    for hero in range(20, len(ROSTER)):
        hero_block(hero)
    assert parts[125]["characterId"] == 20 and parts[155]["characterId"] == 25 and len(parts) == 161
    scale_rot = [{"type": t, "scale": v3(1.6 if t == 0 else 2.0, 1.6 if t == 0 else 2.0, 1.6 if t == 0 else 2.0),
                  "rotate": v3(0, 160 if t in (2, 4) else 200 if t in (3, 5) else 180, 0)} for t in range(6)]
    write("DataTable/ConfigCharacters.json", {"characters": characters, "parts": parts, "scaleAndRotates": scale_rot})
    return parts


# ---- shared animation assets -----------------------------------------------------------------------------
def shared_animation():
    write("Animation/Clips/Base.json", clip_library([(s, base_clip_length(s), s in LOOPING) for s in SLOTS]
                                                    + kit_reaction_clips("Default")))
    write("Animation/Controllers/Fighter.json", {"defaultState": "idle", "states": [
        {"name": s, "clip": s, "loop": s in LOOPING, "speed": 1.0} for s in SLOTS]})
    fix = [("Anim_Fix/CollectPart/Idle_Part", 2.0, True), ("Anim_Fix/CollectPart/Idle_PartFull", 2.0, True)]
    fix += editor.collect_clips()
    write("Animation/Clips/Anim_Fix.json", clip_library(fix))
    write("Animation/Controllers/Idle_Part_Control.json", {"defaultState": "idle", "states": [
        {"name": "idle", "clip": "Anim_Fix/CollectPart/Idle_Part", "loop": True, "speed": 1.0}]})
    boss = [("Boss_idle", 1.6, True), ("Boss_walk", 1.2, True), ("Boss_dead", 2.5, False)]
    boss += [(f"Boss_Hit_{i:02d}", 1.2 + 0.2 * i, False) for i in range(1, 5)]
    boss += [(f"Boss_hitted_Normal_{i:02d}", 0.6, False) for i in range(1, 8)]
    boss += [(f"Boss_hitted_Hard_{i:02d}", 1.3, False) for i in range(1, 8)]
    boss += [(f"Boss_hitted_Skill_{i:02d}", 1.2, False) for i in range(1, 3)]
    boss += [(f"Boss_hitted_Ultimate_{i:02d}", 2.0, False) for i in range(1, 3)]
    boss += [(f"Boss_wakeUp_{i:02d}", 1.0, False) for i in range(1, 3)]
    write("Animation/Clips/Boss.json", clip_library(boss))


# ---- fight tables ----------------------------------------------------------------------------------------
def fight_tables(parts):
    write("DataTable/ConfigFighter.json", table(1, "mappingId", [
        {"levelData": f"{key},{cls},v1", "mappingId": hero} for hero, (key, _, _, _, cls) in enumerate(ROSTER)]))

    def mats(prefix, colour):
        m = {"colorLightMap": colour}
        for slot in MAP_SLOTS:
            m[slot] = f"Mat_{prefix}_{slot}"
        return m
    write("DataTable/ConfigMap.json", table(2, "id", [
        {"id": 1, "nameMap": "Rooftop Dojo"}, {"id": 2, "nameMap": "Harbor Yard"},
        {"id": 3, "nameMap": "Neon Alley"}, {"id": 4, "nameMap": "Titan Foundry"}],
        allMatLight=mats("Day", "#BFD9F2FF"), allMatNight=mats("Night", "#1C2340FF")))

    ai = []
    for i in range(9):
        d = i // 3  # EASY 0-2, MEDIUM 3-5, HARD 6-8
        k = i % 3
        ai.append({
            "id": i, "diffcult": d, "melee_range": r2(1.5 + 0.1 * k), "defend_move_range": r2(3.0 - 0.2 * d),
            "strong_atk_range": 2.0, "defend_rate": 15 + 12 * d + 4 * k, "counter_atk_rate": 10 + 10 * d + 3 * k,
            "counter_strong_atk_rate": 5 + 5 * d, "counter_counter_rate": 5 + 5 * d, "counter_block_rate": 20 + 15 * d,
            "block_counter_rate": 15 + 12 * d + 3 * k, "melee_rate": 45 + 10 * d + 3 * k,
            "atk_combo_rate": 50 + 12 * d + 4 * k, "atk_strong_rate": 10 + 5 * d, "counter_tate": 10,
            "stop_atk_rate": 30 - 8 * d - 2 * k, "normal_skill_rate": 20 + 5 * d,
            "normal_skill_continue_rate": 50 + 10 * d + 2 * k, "ultimate_skill_rate": 15 + 5 * d, "charge_rate": 10,
            "transorm_rate": 0, "action_delay": r2(0.6 - 0.15 * d - 0.04 * k),
            "think_delay": r2(1.2 - 0.3 * d - 0.08 * k), "defend_ultimate_rate": 20 + 20 * d + 5 * k})
    write("DataTable/ConfigAI.json", table(3, "id", ai))

    write("DataTable/ConfigBigBossAI.json", table(4, "diffcult", [
        {"id": 0, "diffcult": 0, "thinkDelay": v2(1.4, 2.4), "thinkDelayMin": 1.4, "thinkDelayMax": 2.4},
        {"id": 1, "diffcult": 1, "thinkDelay": v2(1.0, 1.8), "thinkDelayMin": 1.0, "thinkDelayMax": 1.8},
        {"id": 2, "diffcult": 2, "thinkDelay": v2(0.6, 1.2), "thinkDelayMin": 0.6, "thinkDelayMax": 1.2}],
        arrayConfigAtk=[{"lengthDistance": 0, "arrayNameConfigCombat": ["Boss_Hit_01", "Boss_Hit_02"]},
                        {"lengthDistance": 3, "arrayNameConfigCombat": ["Boss_Hit_02", "Boss_Hit_04"]},
                        {"lengthDistance": 6, "arrayNameConfigCombat": ["Boss_Hit_04", "Boss_Hit_03"]}],
        nameLinkCutSceneBossIntro="Cutscene_BigBoss_Intro", nameLinkCutSceneBossDead="Cutscene_BigBoss_Dead"))

    bosses = [("Murk Titan", "Boss_MurkTitan", 3000, 28, 45, 500, "MurkTitan_Body"),
              ("Cinder Colossus", "Boss_CinderColossus", 3600, 32, 52, 650, "CinderColossus_Body"),
              ("Frost Warden", "Boss_FrostWarden", 4200, 36, 58, 800, "FrostWarden_Body")]
    boss_moves = []
    for i in range(1, 5):
        name = f"Boss_Hit_{i:02d}"
        length = r2(1.2 + 0.2 * i)
        if i == 3:
            m = {"type": "ConfigHitDataBullet", "nameAnim": name, "nameAnimOriginal": name, "nameAnimBase": f"combat_{i:02d}",
                 "checkEventHitted": v2(r2(length * 0.4), r2(length * 0.6)), "duationNextCombat": r2(length * 0.9),
                 "duationNextCombatMiss": r2(length * 0.9), "listNameSoundStart": ["skill_cast"],
                 "listBulletData": [pool("Boss_Hit_03", "Prefabs/Skills/Boss/Boss_Hit_03", 2)]}
        else:
            final = i == 4
            m = {"type": "ConfigHitDataCombat", "nameAnim": name, "nameAnimOriginal": name,
                 "nameAnimBase": f"combat_{i:02d}", "moveToNearOpponentInfo": {"speed": 4.0 if i == 2 else 0.0, "plusPosX": 0.6},
                 "checkEventHitted": v2(r2(length * 0.4), r2(length * 0.6)), "duationNextCombat": r2(length * 0.9),
                 "duationNextCombatMiss": r2(length * 0.9), "plusDuarationToIdle": 0.2,
                 "listNameSoundStart": ["whoosh"],
                 "hitEvent": {"hitIndex": HIT["ATK_COMBO_FINAL"] if final else HIT["ATK_COMBO_NORMAL"],
                              "nameSoundHitted": "hit_hard", "plusDurationStun": 0.3, "durationEffectHitted": 0.06,
                              "hitCollider": {"localPos": v3(1.6, 1.5, 0), "localRot": v3(0, 0, 0), "size": v2(2.2, 1.8)},
                              "listHittedForceInfo": forces(7.0 if final else 4.0, 3.0 if final else 1.0, 0.2),
                              "listForceOnWall": forces(-2.0, 2.5, 0.15),
                              "cameraShakeHitted": {"directorShake": v2(0.4, 0.2), "durationShake": 0.3, "vibrato": 14, "easeType": EASE_OUT_QUAD},
                              "shakeOpponentOnHitted": {"directorShake": v2(0.1, 0.05), "durationShake": 0.2, "vibrato": 10, "easeType": EASE_OUT_QUAD},
                              "hitAnimNormal": {"nameAnim": f"Boss_hitted_Normal_{i:02d}", "nameAnimBase": f"beaten_Normal_{i:02d}", "listDurationCheckHitGround": []},
                              "hitAnimOnWall": {"nameAnim": f"Boss_hitted_Hard_{i:02d}", "nameAnimBase": f"beaten_Hard_{i:02d}", "listDurationCheckHitGround": [0.7]},
                              "hitAnimDead": {"nameAnim": "Boss_hitted_Hard_06", "nameAnimBase": "beaten_Hard_06", "listDurationCheckHitGround": [0.5, 1.0]},
                              "hitAnimDeadOnWall": {"nameAnim": "Boss_hitted_Hard_07", "nameAnimBase": "beaten_Hard_07", "listDurationCheckHitGround": [0.6, 1.1]},
                              "wakeUpAnim": "Boss_wakeUp_01", "wakeUpAnimBase": "wakeUp_01",
                              "hitType": HIT_TYPE["Hard"] if final else HIT_TYPE["Normal"],
                              "effectHitData": effect("NormalHitBossEffect1", "Prefabs/Effects/NormalHitBossEffect1", 3, (0.2, 0.4, 0))}}
        boss_moves.append(m)

    def swaps(prefix, slot, count):
        return [{"animLink": f"{prefix}_{i:02d}", "animOriginal": f"{slot}_{i:02d}", "animBase": f"{slot}_{i:02d}"}
                for i in range(1, count + 1)]
    def sprites(kind):
        return [{"nameSprite": b[0], "sprite": f"bigboss_{kind}_{b[1][5:].lower()}"} for b in bosses]
    write("DataTable/ConfigBigBossInfo.json", table(5, "nameBigBoss", [
        {"nameBigBoss": n, "nameLinkBigBossPrefab": link, "hp": hp, "dmgNormal": dn, "dmgHard": dh,
         "rewardAmount": rew, "nameParentPartLink": parent, "matSkin": f"Mat_{link}", "titlePopup": "BIGBOSS_" + link[5:].upper()}
        for n, link, hp, dn, dh, rew, parent in bosses],
        listConfigCombatType01=boss_moves,
        arrayNameAnimBase=[{"animLink": "Boss_idle", "animOriginal": "idle", "animBase": "idle"},
                           {"animLink": "Boss_walk", "animOriginal": "move_forward", "animBase": "move_forward"},
                           {"animLink": "Boss_dead", "animOriginal": "dead", "animBase": "dead"}],
        arrayNameAnimHittedNormal=swaps("Boss_hitted_Normal", "beaten_Normal", 7),
        arrayNameAnimHittedHard=swaps("Boss_hitted_Hard", "beaten_Hard", 7),
        arrayNameAnimHittedSkill=swaps("Boss_hitted_Skill", "beaten_Skil", 2),
        arrayNameAnimHittedUltimate=swaps("Boss_hitted_Ultimate", "beaten_Ultimate", 2),
        arrayNameAnimWakeUp=swaps("Boss_wakeUp", "wakeUp", 2),
        listSpirteBigBossAvatar=sprites("avatar"), listSpirteBigBossEditHero=sprites("hub"),
        listSpirteBigBossPopup=sprites("popup")))

    sounds = [("run", True, 0.6), ("walk", True, 0.5), ("dead", False, 1.0), ("whoosh", False, 0.7), ("punch_01", False, 0.9), ("kick_01", False, 0.9),
              ("hit_normal", False, 1.0), ("hit_hard", False, 1.0), ("block", False, 0.9), ("skill_cast", False, 1.0),
              ("ultimate_cast", False, 1.0), ("ko", False, 1.0), ("jump", False, 0.8)]
    write("DataTable/ConfigSoundCharacter.json", {
        "listData": [{"nameSound": n, "nameClip": f"sfx_{n}", "volume": v, "pitch": 1.0, "isLoop": loop}
                     for n, loop, v in sounds],
        "listSoundClipsData": [f"sfx_{n}" for n, _, _ in sounds]})

    intro = []
    for key, _, _, _, _ in ROSTER:
        info = [{"nameAnim": f"{key}_menu_idle", "nameAnimBase": "idle", "durationAnim": 1.6, "animStartWithFrame": v2(0, 0),
                 "durationStartWithFrame": 0, "speed": 1.0, "delay": 0, "valueSmoothAnim": 0.15, "loopTime": 1}]
        info += [{"nameAnim": f"{key}_menu_pose_{i:02d}", "nameAnimBase": f"combat_{i:02d}", "durationAnim": r2(1.0 + 0.1 * i),
                  "animStartWithFrame": v2(0, 0), "durationStartWithFrame": 0, "speed": 1.0, "delay": 0.2,
                  "valueSmoothAnim": 0.1, "loopTime": 1} for i in range(1, 6)]
        fights = [{"nameAnim": f"{key}_intro_{i:02d}", "nameAnimBase": f"beaten_Normal_{i:02d}",
                   "durationAnim": r2(2.0 + 0.4 * i), "animStartWithFrame": v2(0, 0), "durationStartWithFrame": 0,
                   "speed": 1.0, "delay": 0.1, "valueSmoothAnim": 0.1, "loopTime": 1,
                   "sound": "sfx_ultimate_cast", "delayPlaySound": 0.3} for i in range(1, 3)]
        intro.append({"nameCharacter": key, "listAnimInfo": info, "listAnimIntroFightInfo": fights})
    write("DataTable/ConfigIntroAnimationCharacter.json", table(6, "nameCharacter", intro))

    # Story: 30 levels; level 0 meets hero 20 (parts 125-130); every fifth is a boss level.
    order = [20, 0, 7, 2, 12, 1, 13, 4, 17, 6, 9, 23, 11, 14, 3, 16, 21, 18, 8, 22, 10, 15, 19, 24, 5, 20, 0, 3, 8, 15]
    levels = []
    for i, hero in enumerate(order):
        if i % 5 == 4:
            boss = 0  # Boss
        elif i % 5 == 2 and i > 5:
            boss = 1  # Warning
        elif i % 7 == 6:
            boss = 2  # FullPart
        else:
            boss = -1
        body = first_part(hero)
        s = i / 29.0
        part_reward = boss in (0, 1)
        levels.append({
            "id": i + 1, "characterId": hero,
            "scaleValueEasy": {"scaleDMG": r2(0.2 * s), "scaleHP": r2(0.3 * s)},
            "scaleValueMedium": {"scaleDMG": r2(0.05 + 0.35 * s), "scaleHP": r2(0.05 + 0.5 * s)},
            "scaleValueHard": {"scaleDMG": r2(0.1 + 0.5 * s), "scaleHP": r2(0.1 + 0.7 * s)},
            "indexAI": min(8, i * 9 // 30), "bossType": boss, "forceNormal": 0.25, "forceUltimate": 0.4,
            "unlockType": E_UNLOCK["Free"] if part_reward else -1,
            "reward": reward("PART", body + (1 if boss == 1 else 0)) if part_reward else reward("COIN", 100 + 20 * i),
            "alternativeReward": reward("COIN", 300 + 20 * i) if part_reward else reward("COIN", 100 + 20 * i)})
    write("DataTable/ConfigShowNpcOnMatch.json", table(7, "id", levels))

    up = []
    for rarity, base in [(0, 1.0), (1, 1.1), (2, 1.2), (3, 1.35), (4, 1.5)]:
        for d in range(3):
            up.append({"rarity": rarity, "percentUpNpc": r2(1.0 + (base - 1.0) * (1 + 0.5 * d)), "difficulty": d})
    write("DataTable/ConfigUpLevelNpc.json", table(8, "rarity", up))

    write("DataTable/ConfigBooster.json", table(9, "boosterType", [
        {"boosterType": 0, "arrayAmountPercent": [0.2, 0.3], "content": "BOOSTER_HP", "icon": "icon_booster_hp"},
        {"boosterType": 1, "arrayAmountPercent": [0.15, 0.25], "content": "BOOSTER_DMG", "icon": "icon_booster_dmg"},
        {"boosterType": 2, "arrayAmountPercent": [0.5, 1.0], "content": "BOOSTER_MP", "icon": "icon_booster_mp"},
        {"boosterType": 3, "arrayAmountPercent": [-0.2, -0.3], "content": "BOOSTER_JS", "icon": "icon_booster_js"}]))
    return levels, bosses


def main():
    parts = parts_and_characters()
    for index, entry in enumerate(ROSTER):
        hero_assets(index, entry)
    shared_animation()
    levels, bosses = fight_tables(parts)
    economy.generate(write, table, reward, v2, parts, levels, bosses, E_UNLOCK, first_part)
    rig.generate(write, table, v3, ROSTER, [e[4] for e in ROSTER], parts,
                 [(b[0], b[1], b[6], f"Mat_{b[1]}") for b in bosses], MAP_MATERIALS)
    fighters.generate(write, ROOT, [e[0] for e in ROSTER])
    cinematics.generate(write, ROOT)
    skills.generate(write, ROOT, [e[0] for e in ROSTER], rig.hero_palette,
                    kits1.generated_links() | kits2.generated_links())
    kits1.generate(write, ROSTER, lambda i: fighters.rgba(skills.ultimate_colour(i, len(ROSTER))))
    kits2.generate(write, ROSTER, lambda i: fighters.rgba(skills.ultimate_colour(i, len(ROSTER))))


if __name__ == "__main__":
    main()
