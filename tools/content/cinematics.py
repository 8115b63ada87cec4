"""The cinematics' content: the cinematic ultimates of the four instant-kit heroes, the two ultimate-by-ad
cinematics (any hero attacks: the player model is dressed from the build) and the big-boss intro and death,
each a template under UltimateCutSceneData/ with its timeline under Timelines/.

Called from generate_content.py once the hero records and the big-boss tables are written:

    cinematics.generate(write, ROOT)

`link(key)` names a hero's cinematic ultimate for its record ("" for heroes without one).
"""

import json
import os

HEROES = ("Viridor", "Siegewright", "Stretcho", "Grinner")
ADS = ("Cutscene_Ads_Sattelite", "Cutscene_Ads_SatteliteBoss")
INTRO_MIN = 5.766667  # a repeated intro starts here, so an intro is at least this long

HIT = dict(ULTI_MOVE_WAIT=49, ULTI_MOVE_SMALL=50, ULTI_MOVE_BIG=100)
PLAY, STOP, CHECK_HIT = 0, 1, 2
MODEL = "Prefabs/Characters/Ver_Color/Char_Empty"


def link(key):
    return key + "_Ultimate" if key in HEROES else ""


def r3(x):
    return round(x, 3)


def read(root, rel):
    with open(os.path.join(root, rel)) as f:
        return json.load(f)


def hit_event(index, stun=0.6):
    reaction = {"nameAnim": "", "nameAnimBase": "", "listDurationCheckHitGround": []}
    return {"hitIndex": index, "nameSoundHitted": "hit_hard", "plusDurationStun": stun, "durationCheckHitted": 0.0,
            "durationEffectHitted": 0.2,
            "hitCollider": {"localPos": {"x": 0, "y": 1, "z": 0}, "localRot": {"x": 0, "y": 0, "z": 0},
                            "size": {"x": 1, "y": 1}},
            "listHittedForceInfo": [], "listForceOnWall": [],
            "cameraShakeHitted": {"directorShake": {"x": 0.1, "y": 0.1}, "durationShake": 0.2, "vibrato": 10,
                                  "easeType": 6},
            "shakeOpponentOnHitted": {"directorShake": {"x": 0.05, "y": 0.02}, "durationShake": 0.15, "vibrato": 10,
                                      "easeType": 6},
            "hitAnimNormal": reaction, "hitAnimOnWall": reaction, "hitAnimDead": reaction,
            "hitAnimDeadOnWall": reaction, "wakeUpAnim": "", "wakeUpAnimBase": "", "hitType": 1,
            "effectHitData": {"intPoolData": {"namePoolObject": "", "templateLink": "", "num": 0},
                              "offset": {"x": 0, "y": 0, "z": 0}, "eulerAngles": {"x": 0, "y": 0, "z": 0}}}


def events(duration, hits, variant):
    """A sound at the start, then `hits` hits spread over the middle of the timeline, each with its own
    whoosh, and the last one heavier."""
    out = [{"arrayActionSkill": [PLAY], "durationAction": 0.1, "arrayHitEvents": [], "arrayNameSound": ["ultimate_cast"],
            "arrayNameStopSound": []}]
    first, last = duration * 0.3, duration * 0.75
    for i in range(hits):
        t = first + (last - first) * i / max(1, hits - 1)
        heavy = i == hits - 1
        index = HIT["ULTI_MOVE_BIG"] if heavy else HIT["ULTI_MOVE_SMALL"]
        actions = [PLAY, CHECK_HIT] if (i + variant) % 2 == 0 else [CHECK_HIT, PLAY]
        out.append({"arrayActionSkill": actions, "durationAction": r3(t),
                    "arrayHitEvents": [hit_event(index, 1.0 if heavy else 0.6)],
                    "arrayNameSound": ["hit_hard" if heavy else "whoosh"], "arrayNameStopSound": []})
    return out


def camera_keys(duration, swing):
    """The dolly (local z) and the rotation node's keys: in close, swing round, back to a battle-like pose."""
    dolly = [{"time": 0, "position": [0, 0, -6.0], "rotation": [0, 0, 0]},
             {"time": r3(duration * 0.5), "position": [0, 0, -4.5], "rotation": [0, 0, 0]},
             {"time": duration, "position": [0, 0, -10.0], "rotation": [0, 0, 0]}]
    rotate = [{"time": 0, "position": [0, 0, 0], "rotation": [8, swing, 0]},
              {"time": r3(duration * 0.5), "position": [0, 0, 0], "rotation": [4, -swing, 0]},
              {"time": duration, "position": [0, 0, 0], "rotation": [3, 0, 0]}]
    return dolly, rotate


def camera_tracks(duration, swing):
    dolly, rotate = camera_keys(duration, swing)
    return [
        {"type": "camera", "name": "CameraDolly", "target": "CameraRoot/Rote/PivotZ", "postPlayback": "leaveAsIs",
         "clips": [{"start": 0, "duration": duration, "camera": "Camera"}], "keys": dolly},
        {"type": "camera", "name": "CameraRotate", "target": "CameraRoot/Rote", "postPlayback": "leaveAsIs",
         "keys": rotate},
    ]


def flash_track(duration, times):
    return {"type": "activation", "name": "Flash", "target": "Effects/Flash",
            "clips": [{"start": r3(t), "duration": 0.15} for t in times if t + 0.15 <= duration]}


def ultimate_timeline(key, duration, hit_times):
    """The attacker's ultimate clips on "Player", the victim idling then taking the blows on "Enemy", the
    map's first object kept on over the whole scene on "Environment"."""
    third = r3(duration / 3)
    player = [{"start": 0, "duration": third, "clip": f"{key}_ultimate_01", "name": "Attack_01"},
              {"start": third, "duration": third, "clip": f"{key}_ultimate_02", "name": "Attack_02"},
              {"start": r3(2 * third), "duration": r3(duration - 2 * third), "clip": f"{key}_ultimate_03",
               "name": "Attack_03"}]
    first_hit = hit_times[0] if hit_times else duration / 2
    enemy = [{"start": 0, "duration": r3(first_hit), "clip": "idle", "name": "Idle_Opponent", "loop": True},
             {"start": r3(first_hit), "duration": r3(duration - first_hit), "clip": "beaten_Ultimate_01",
              "name": "Beaten"}]
    return {"duration": duration, "tracks": [
        {"type": "animation", "name": "Player", "target": "PosPlayer", "clips": player},
        {"type": "animation", "name": "Enemy", "clips": enemy},
        {"type": "activation", "name": "Environment", "postPlayback": "revert",
         "clips": [{"start": 0, "duration": duration}]},
        flash_track(duration, hit_times),
    ] + camera_tracks(duration, 25 if len(hit_times) % 2 else -25)}


def rig_children(with_player_model):
    """The slots, the camera rig (root > rotation node > dolly > camera), effects, weapons and sound."""
    pos_player = {"name": "PosPlayer", "transform": {"position": [-1.6, 0, 0]}}
    if with_player_model:
        pos_player["children"] = [{"template": MODEL}]
    camera = {"name": "Camera", "components": [{"type": "Camera", "orthographic": False, "fieldOfView": 38,
                                                 "depth": 5, "backgroundColor": [0.05, 0.04, 0.08, 1]}]}
    return [
        pos_player,
        {"name": "PosOpponent", "transform": {"position": [1.6, 0, 0], "scale": [-1, 1, 1]}},
        {"name": "CameraRoot", "transform": {"position": [0, 1.3, 0]}, "children": [
            {"name": "Rote", "children": [{"name": "PivotZ", "transform": {"position": [0, 0, -6]},
                                           "children": [camera]}]}]},
        {"name": "Effects", "children": [
            {"name": "Flash", "active": False, "transform": {"position": [1.4, 1.1, -0.2]},
             "components": [{"type": "ShapeRenderer", "shape": 0, "size": [1.2, 1.2], "color": [1, 0.85, 0.3, 0.9],
                             "sortingOrder": 20}]},
            {"name": "Aura", "transform": {"position": [-1.6, 1.0, 0.1]},
             "components": [{"type": "ParticleSystem", "duration": 1.5, "count": 24, "radius": 1.1, "dotSize": 0.08,
                             "color": [0.6, 0.9, 1.0, 0.8], "sortingOrder": 15}]}]},
        {"name": "Weapons"},
        # On only with the sound setting; the scene's sounds are the events' (through the attacker's sounds).
        {"name": "Sound"},
    ]


def ultimate_template(name, timeline, event_list, custom_damage, wake):
    c = {"type": "BaseSkillCutSceneTimeLine", "playableDirector": ":TimelinePlayer",
         "cutSceneTimeLineData": {"arrayEventAction": event_list},
         "nameAnimCustom": "", "nameAnimCustomOriginal": "", "nameAnimDeadOriginal": "beaten_Ultimate_02",
         "nameAnimWakeUp": wake[0], "nameAnimWakeUpOriginal": wake[1],
         "posPlayer": "PosPlayer", "skinMappingPlayer": "PosPlayer/Char_Empty:SkinMapping",
         "posOpponent": "PosOpponent", "posCameraRoot": "CameraRoot", "roteCamera": "CameraRoot/Rote",
         "cameraPivotZ": "CameraRoot/Rote/PivotZ", "cameraCutScene": "CameraRoot/Rote/PivotZ/Camera:Camera",
         "cameraHolder": "CameraRoot", "effects": "Effects", "weapons": "Weapons", "sound": "Sound",
         "delayHideTotalHit": 2.5, "frameStartFadeBg": r3(timeline["duration"] - 0.6),
         "canCustomDame": custom_damage[0], "percentMaxDame": custom_damage[1]}
    return {"name": name, "components": [{"type": "TimelinePlayer", "timeline": "Timelines/" + name}, c],
            "children": rig_children(True)}


def boss_timeline(duration, player_clip, boss_clips, swing):
    n = len(boss_clips)
    step = r3(duration / n)
    boss = [{"start": r3(i * step), "duration": step if i < n - 1 else r3(duration - i * step), "clip": c,
             "name": "Boss_%02d" % (i + 1)} for i, c in enumerate(boss_clips)]
    player = [{"start": 0, "duration": r3(duration / 2), "clip": "idle", "name": "Idle_Player", "loop": True},
              {"start": r3(duration / 2), "duration": r3(duration / 2), "clip": player_clip, "name": "Player_Pose"}]
    return {"duration": duration, "tracks": [
        {"type": "animation", "name": "Player", "target": "PosPlayer", "clips": player},
        {"type": "animation", "name": "Enemy", "clips": boss},
    ] + camera_tracks(duration, swing)}


def boss_template(name, bosses):
    children = rig_children(False)
    vfx = [{"name": "VFX_" + b["nameLinkBigBossPrefab"], "active": False, "transform": {"position": [1.6, 1.5, -0.3]},
            "components": [{"type": "ParticleSystem", "duration": 2.0, "count": 30, "radius": 1.6, "dotSize": 0.1,
                            "color": c, "sortingOrder": 15}]}
           for b, c in zip(bosses, [[0.5, 0.9, 0.4, 0.8], [0.6, 0.85, 1.0, 0.8], [1.0, 0.5, 0.2, 0.8],
                                    [0.8, 0.4, 1.0, 0.8], [1.0, 1.0, 0.5, 0.8]] * 4)]
    children.append({"name": "VFX", "children": vfx})
    c = {"type": "BaseCutSceneBoss", "posPlayer": "PosPlayer", "posOpponent": "PosOpponent",
         "posCameraRoot": "CameraRoot", "roteCamera": "CameraRoot/Rote", "cameraPivotZ": "CameraRoot/Rote/PivotZ",
         "cameraCutScene": "CameraRoot/Rote/PivotZ/Camera:Camera", "playableDirector": ":TimelinePlayer",
         "listVFX": [{"nameBigBoss": b["nameBigBoss"], "objVFX": "VFX/VFX_" + b["nameLinkBigBossPrefab"]}
                     for b in bosses],
         "sound": "Sound"}
    return {"name": name, "components": [{"type": "TimelinePlayer", "timeline": "Timelines/" + name}, c],
            "children": children}


def generate(write, root):
    # The four heroes' own cinematic ultimates; Stretcho's hits deal a share of the victim's health.
    shapes = {"Viridor": (4.0, 3), "Siegewright": (5.0, 4), "Stretcho": (4.5, 5), "Grinner": (3.5, 3)}
    for variant, key in enumerate(HEROES):
        duration, hits = shapes[key]
        event_list = events(duration, hits, variant)
        hit_times = [e["durationAction"] for e in event_list if CHECK_HIT in e["arrayActionSkill"]]
        name = link(key)
        write("Timelines/" + name + ".json", ultimate_timeline(key, duration, hit_times))
        custom = (True, 0.3) if key == "Stretcho" else (False, 0.0)
        wake = (f"{key}_wakeUp_01", "wakeUp_01") if variant % 2 == 0 else ("", "")
        write("UltimateCutSceneData/" + name + ".json", ultimate_template(name, ultimate_timeline(key, duration, hit_times),
                                                                         event_list, custom, wake))

    # The ultimate by ad: a satellite strike any hero calls in; the attacker's model shows its own idle.
    for variant, name in enumerate(ADS):
        duration = 5.0
        event_list = events(duration, 4, variant)
        hit_times = [e["durationAction"] for e in event_list if CHECK_HIT in e["arrayActionSkill"]]
        timeline = ultimate_timeline("Base", duration, hit_times)
        # The attacker points at the sky: base slots every hero's overrides fill.
        for clip, base in zip(timeline["tracks"][0]["clips"], ("ultimate_01", "ultimate_02", "ultimate_03")):
            clip["clip"] = base
        write("Timelines/" + name + ".json", timeline)
        write("UltimateCutSceneData/" + name + ".json",
              ultimate_template(name, timeline, event_list, (True, 0.2), ("", "")))

    # The big boss's intro and death: one effect per boss of the table.
    bosses = read(root, "DataTable/ConfigBigBossInfo.json")["records"]
    ai = read(root, "DataTable/ConfigBigBossAI.json")
    intro, dead = ai["nameLinkCutSceneBossIntro"], ai["nameLinkCutSceneBossDead"]
    write("Timelines/" + intro + ".json", boss_timeline(10.0, "guard", ["idle", "combat_01", "ultimate_01", "idle"], 30))
    write("Timelines/" + dead + ".json", boss_timeline(6.0, "idle", ["beaten_Hard_01", "dead"], -20))
    for name in (intro, dead):
        write("UltimateCutSceneData/" + name + ".json", boss_template(name, bosses))
