"""The kits of Corvin, Talvok, Crawlex, Brawnox, Stormund, Rivetor, Zenithar and Pecka: their skill and ultimate
templates (and Rivetor's combo bullet), their pooled effects, and the props' shared animator.

Called from generate_content.py after the hero records are written:

    kits1.generate(write, roster)

Props and effects are shapes in the hero's colours (rig.hero_palette); hit events follow the combo records'
shape with the skill and ultimate reactions (`<Hero>_hitted_Skill_0n`, `<Hero>_hitted_Ultimate_0n`). Every kit
ends well inside the fighter's 10 s hold: the times below are chosen so.
"""
import rig
import skills

HEROES = ["Corvin", "Talvok", "Crawlex", "Brawnox", "Stormund", "Rivetor", "Zenithar", "Pecka"]

# enumActionSkill values.
HIT_DATA, MULTI_HIT, SPAWN, MOVE, JUMP, STOP, SOUND, SPAWN_EFFECT, DESPAWN = range(9)
HIT_INDEX = dict(SKILL=10, ULTI_SMALL=50, ULTI_BIG=100)
HARD = 1
HAND = "Character1_RightHand"
HIPS = "Character1_Hips"
PROP_CONTROLLER = "KitProp"
SMALL, ULT = "SMALL_SKILL", "UNTIMATE_SKILL"


def r3(x):
    return round(x, 3)


def v2(x, y):
    return {"x": r3(x), "y": r3(y)}


def v3(x, y, z=0.0):
    return {"x": r3(x), "y": r3(y), "z": r3(z)}


def rgba(rgb, a=1.0):
    return [r3(rgb[0]), r3(rgb[1]), r3(rgb[2]), r3(a)]


def hit(key, kind, hard=False, pos=(0.8, 1.0), size=(1.0, 0.9), rot=0.0, check=0.0, effect_time=0.2, stun=0.1,
        clip=1, no_clip=False):
    """One hit event of a skill (kind "skill") or an ultimate (kind "ultimate"), on the kits' common shape."""
    ultimate = kind == "ultimate"
    index = HIT_INDEX["SKILL"] if not ultimate else HIT_INDEX["ULTI_BIG" if hard else "ULTI_SMALL"]
    event = skills.hit_event(key, "Ultimate" if ultimate else "Skill", clip, index, hard, (pos[0], pos[1], 0), size,
                             check)
    event["durationEffectHitted"] = effect_time
    event["plusDurationStun"] = stun
    event["hitCollider"]["localRot"] = v3(0, 0, rot)
    if no_clip:
        event["hitAnimNormal"]["nameAnim"] = ""
    return event


def ev(t, *actions):
    return {"arrayEnumActionSkill": list(actions), "durationAction": t}


def phase(key, kind, i, events=(), hits=(), effects=(), sounds=(), duration=0.0, clip=True):
    """Phase i (1-3) on the hero's own clip of that kind; duration 0 takes the clip's length."""
    slot = "skil" if kind == "skill" else "ultimate"
    name = f"{key}_{kind}_{i:02d}"
    return {"nameAnim": name, "nameAnimOriginal": name if clip else "", "nameAnimBase": f"{slot}_{i:02d}",
            "durationAnim": duration, "plusDurationAnim": 0, "arrayEventAction": list(events),
            "arrayHitEvents": list(hits), "arrayEffectDatas": list(effects), "arrayNameSound": list(sounds)}


def pool(name, link, num=1):
    return {"namePoolObject": name, "templateLink": link, "num": num}


def effect_record(key, full_name, num=1, offset=(0, 0, 0), angles=(0, 0, 0)):
    return {"intPoolData": pool(full_name, f"Prefabs/Effects/{key}/{full_name}", num),
            "offset": v3(*offset), "eulerAngles": v3(*angles)}


def shape(kind, size, colour, order=12):
    return {"type": "ShapeRenderer", "shape": {"quad": 0, "circle": 1, "capsule": 2}[kind], "size": list(size),
            "color": colour, "sortingOrder": order, "receiveFog": False}


def node(name, tag, components=(), children=(), position=None, active=False):
    """A child of a skill template; props start hidden (the kits show them)."""
    n = {"name": name, "tag": tag, "active": active}
    if position:
        n["transform"] = {"position": list(position)}
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def circle(radius, enabled=True):
    return {"type": "CircleCollider2D", "enabled": enabled, "radius": radius, "isTrigger": True}


def box(size, enabled=True, offset=(0, 0)):
    return {"type": "BoxCollider2D", "enabled": enabled, "size": list(size), "offset": list(offset), "isTrigger": True}


def animator():
    return {"type": "Animator", "controller": PROP_CONTROLLER, "clipLibraries": [PROP_CONTROLLER]}


def template(name, tag, component, children, colour=None):
    if colour is not None:
        component["colorUltimate"] = colour
    return {"name": name, "tag": tag, "components": [component], "children": children}


class Hero:
    def __init__(self, key, index, count):
        self.key = key
        pal = rig.hero_palette(index, count)
        self.pal = pal
        self.main = rgba(pal["full"], 0.95)
        self.accent = rgba(pal["hands"], 0.95)
        self.glow = rgba(pal["head"], 0.8)
        self.backdrop = None  # the ultimate's tint, set by generate
        self.effects = {}

    def effect(self, name, part="hands", size=0.8, life=0.4, dots=6):
        """A pooled effect of this hero (written with the kit), and its record for a phase."""
        full = f"{self.key}_{name}"
        self.effects[full] = skills.effect_template(full, rig.hexc(self.pal[part], 0.85), size, life, dots)
        return full


def corvin(h):
    k = h.key
    skill_prop = node("Prop", SMALL, [shape("circle", (0.45, 0.45), h.accent), circle(0.25), animator()])
    skill = template(f"{k}Skill", SMALL, {
        "type": "CorvinSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.1, SPAWN), ev(0.15, SOUND), ev(0.3, MOVE)],
                                    [hit(k, "skill", pos=(0.8, 1.0))], sounds=["whoosh"])],
        "projectileData": {"propObject": "Prop", "offset": v3(0.3, 0.0), "moveSpeed": 9.0},
        "nameParentHand": HAND, "circleCollider2D": "Prop:CircleCollider2D", "animBullet": "Prop:Animator",
        "nameAnimBullet": "spin"}, [skill_prop])
    ult_prop = node("Prop", ULT, [shape("circle", (0.6, 0.6), h.accent), circle(0.3), animator()])
    effects = [node(f"Effect{i}", ULT, [shape("circle", (1.2 + 0.4 * i, 1.2 + 0.4 * i), h.glow, 13)]) for i in range(2)]
    chain = [hit(k, "ultimate", check=0.05, clip=2)] + [hit(k, "ultimate", check=0.3, stun=0.05, no_clip=True)
                                                       for _ in range(2)] + [hit(k, "ultimate", hard=True, check=0.3)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "CorvinUltimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.15, SPAWN), ev(0.2, SOUND), ev(0.4, MOVE)], chain,
                                    sounds=["ultimate_cast"])],
        "projectileData": {"propObject": "Prop", "offset": v3(0.3, 0.0), "moveSpeed": 10.0},
        "arrayEffectUltimate": [{"propObject": f"Effect{i}", "offset": v3(0, 1.0), "timeCreate": 0.2,
                                 "durationNextAction": 0.3} for i in range(2)],
        "nameParentHand": HAND, "nameParentOpponentBody": HIPS, "circleCollider2D": "Prop:CircleCollider2D",
        "animBullet": "Prop:Animator", "arrayNameAnimBullet": ["stick", "spin"]}, [ult_prop] + effects, h.backdrop)
    return {"CorvinSkill": skill, "CorvinUltimate": ult}


def talvok(h):
    k = h.key
    strike = node("Strike", SMALL, [shape("quad", (0.5, 1.1), h.accent)])
    hit_circle = node("HitCircle", SMALL, [circle(0.55, enabled=False)], active=True)
    skill_hits = [hit(k, "skill", pos=(0.9, 1.0), check=c) for c in (0.15, 0.25)] + [
        hit(k, "skill", hard=True, pos=(0.9, 1.0), check=0.25, clip=2)]
    skill = template(f"{k}Skill", SMALL, {
        "type": "TalvokSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.0, SOUND)], sounds=["run"]),
                              phase(k, "skill", 2, [ev(0.05, SPAWN), ev(0.05, SOUND)], skill_hits, sounds=["whoosh"])],
        "projectileData": {"propObject": "Strike", "offset": v3(0.9, 1.0), "moveSpeed": 0},
        "circleCollider2D": "HitCircle:CircleCollider2D", "plusDistanceToStarSkill": 1.2, "charMoveSpeed": 7.0},
        [strike, hit_circle])
    # The long phase: a jump forward, a box hit, a run, a box hit, the projectile, a last box hit.
    events = [ev(0.05, JUMP, SOUND), ev(0.45, STOP), ev(0.55, HIT_DATA), ev(0.8, MOVE), ev(1.1, STOP),
              ev(1.2, HIT_DATA), ev(1.45, SPAWN, SOUND), ev(2.3, HIT_DATA)]
    ult_hits = [hit(k, "ultimate", pos=(0.9, 1.0), size=(1.2, 1.0), rot=r, effect_time=0.25, clip=1)
                for r in (0, 15, -15)] + [hit(k, "ultimate", pos=(0.9, 1.0), size=(1.2, 1.0), effect_time=0.25)
                                         for _ in range(3)] + [hit(k, "ultimate", hard=True, pos=(1.0, 1.0),
                                                                   size=(1.5, 1.2), clip=2)]
    bullet_effect = effect_record(k, h.effect("UltimateBulletEffect", "head", 0.9, 0.5), 1, (0.6, 1.2, 0))
    projectile = node("Projectile", ULT, [shape("quad", (0.7, 0.35), h.accent), box((0.7, 0.35))])
    hit_box = node("HitBox", ULT, [box((1.2, 1.0), enabled=False)], active=True)
    ult = template(f"{k}Ultimate", ULT, {
        "type": "TalvokUltimate",
        # The phase lists the projectile's effect too, so the battle load fills its pool.
        "listAnimationInfo": [phase(k, "ultimate", 1, events, ult_hits, [bullet_effect],
                                    ["ultimate_cast", "skill_cast"], duration=3.0)],
        "boxCollider2D": "HitBox:BoxCollider2D", "charMoveSpeed": 6.0, "charJumpMoveSpeed": 4.0,
        "projectileUltimateData": {"propObject": "Projectile", "offset": v3(0.8, 1.4), "canHitted": False,
                                   "canMoving": False, "isFirstHitted": False, "moveSpeed": 6.0,
                                   "boxCollider2D": "Projectile:BoxCollider2D", "durationDeSpawn": 1.2},
        "effectBulletData": bullet_effect,
        "nameParentOpponentBody": HIPS}, [projectile, hit_box], h.backdrop)
    return {"TalvokSkill": skill, "TalvokUltimate": ult}


def shots(prefix, tag, colour, offsets, radius, speed, extra=None):
    nodes, records = [], []
    for i, (x, y) in enumerate(offsets):
        name = f"{prefix}{i}"
        nodes.append(node(name, tag, [shape("circle", (radius * 2, radius * 2), colour), circle(radius)]))
        record = {"propObject": name, "circleCollider2D": f"{name}:CircleCollider2D", "offset": v3(x, y),
                  "canHitted": False, "moveSpeed": speed}
        if extra:
            record.update(extra(i))
        records.append(record)
    return nodes, records


def crawlex(h):
    k = h.key
    nodes, records = shots("Shot", SMALL, h.accent, [(0.6, 1.25), (0.6, 1.0), (0.6, 0.75)], 0.2, 10.0)
    skill = template(f"{k}Skill", SMALL, {
        "type": "CrawlexSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.15, SPAWN, SOUND), ev(0.3, SPAWN), ev(0.45, SPAWN, SOUND)],
                                    [hit(k, "skill", pos=(0.6, 1.0)) for _ in range(3)], sounds=["skill_cast", "whoosh"])],
        "arrayProjectileData": records}, nodes)
    unodes, urecords = shots("Shot", ULT, h.accent, [(0.6, 1.3), (0.6, 1.0), (0.6, 0.7)], 0.25, 11.0)
    landing = h.effect("Landing", "head", 1.1, 0.5, 8)
    second = node("Second", ULT, [shape("circle", (0.7, 0.7), h.main), circle(0.35)])
    volley_hits = [hit(k, "ultimate", pos=(0.6, 1.0), effect_time=0.2) for _ in range(3)]
    second_hits = [hit(k, "ultimate", effect_time=0.2, stun=0.05) for _ in range(3)] + [
        hit(k, "ultimate", hard=True, effect_time=0.2, clip=2)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "CrawlexUltimate",
        "listAnimationInfo": [
            phase(k, "ultimate", 1, [ev(0.1, SPAWN, SOUND), ev(0.3, SPAWN), ev(0.5, SPAWN)], volley_hits,
                  sounds=["skill_cast"]),
            phase(k, "ultimate", 2, [ev(0.1, SPAWN, SOUND)], second_hits,
                  [effect_record(k, landing, 1)], sounds=["ultimate_cast"])],
        "arrayProjectileSkillData": urecords,
        "projectileUltimateData": {"propObject": "Second", "offset": v3(-2.5, 3.0), "canHitted": False,
                                   "canMoving": False, "isFirstHitted": False, "moveSpeed": 7.0,
                                   "circleCollider2D": "Second:CircleCollider2D"}}, unodes + [second], h.backdrop)
    return {"CrawlexSkill": skill, "CrawlexUltimate": ult}


def brawnox(h):
    k = h.key
    effect = node("Strike", SMALL, [shape("circle", (1.0, 1.0), h.glow)])
    hit_box = node("HitBox", SMALL, [box((1.2, 1.0), enabled=False)], active=True)
    skill = template(f"{k}Skill", SMALL, {
        "type": "BrawnoxSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.0, SOUND)], sounds=["run"]),
                              phase(k, "skill", 2, [ev(0.2, HIT_DATA, SOUND), ev(0.5, HIT_DATA), ev(0.8, HIT_DATA)],
                                    [hit(k, "skill"), hit(k, "skill"), hit(k, "skill", hard=True, clip=2)],
                                    sounds=["punch_01"])],
        "projectileData": {"propObject": "Strike", "offset": v3(0.9, 1.0), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D", "plusDistanceToStarSkill": 1.0, "charMoveSpeed": 7.5},
        [effect, hit_box])
    prop = node("Slam", ULT, [shape("circle", (1.4, 1.4), h.accent)])
    ult_box = node("HitBox", ULT, [box((1.2, 1.0), enabled=False)], active=True)
    ult_hits = [hit(k, "ultimate", size=(1.2, 1.0)), hit(k, "ultimate", size=(1.4, 1.1))] + [
        hit(k, "ultimate", pos=(1.0, 0.8), size=(1.6, 1.4), check=0.3, stun=0.05) for _ in range(2)] + [
        hit(k, "ultimate", hard=True, pos=(1.0, 0.8), size=(1.6, 1.4), check=0.3, clip=2)]
    events = [ev(0.1, MOVE, SOUND), ev(0.6, STOP), ev(0.7, HIT_DATA), ev(0.9, HIT_DATA), ev(1.1, SPAWN, SOUND)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "BrawnoxUltimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, events, ult_hits, sounds=["run", "ultimate_cast"], duration=1.8)],
        "projectileData": {"propObject": "Slam", "offset": v3(1.0, 0.8), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D", "charMoveSpeed": 6.5}, [prop, ult_box], h.backdrop)
    return {"BrawnoxSkill": skill, "BrawnoxUltimate": ult}


def stormund(h):
    k = h.key
    shield = node("Shield", SMALL, [shape("quad", (0.55, 0.55), h.accent), box((0.55, 0.55))])
    skill = template(f"{k}Skill", SMALL, {
        "type": "StormundSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.2, SPAWN, SOUND)], [hit(k, "skill")], sounds=["whoosh"]),
                              phase(k, "skill", 2, [ev(0.0, SOUND)], sounds=["skill_cast"], duration=0.5)],
        "projectileData": {"propObject": "Shield", "offset": v3(0.6, 1.1), "moveSpeed": 8.0},
        "boxCollider2D": "Shield:BoxCollider2D"}, [shield])
    glow = h.effect("WeaponGlow", "hands", 0.6, 0.6, 5)
    at_hero = h.effect("PowerUp", "full", 1.4, 0.5, 8)
    at_opponent = h.effect("Impact", "head", 1.2, 0.4, 8)
    effects = [effect_record(k, glow), effect_record(k, at_hero, 1, (0.0, 1.0, 0)),
               effect_record(k, at_opponent, 2, (0.0, 1.0, 0))]
    weapon = node("Weapon", ULT, [shape("capsule", (0.2, 0.9), h.main)])
    ult_box = node("HitBox", ULT, [box((1.2, 1.0), enabled=False)], active=True)
    combo = [hit(k, "ultimate", pos=(0.8, 1.0), size=(1.1, 1.0), effect_time=0.1),
             hit(k, "ultimate", pos=(0.9, 1.1), size=(1.3, 1.1), check=0.3)] + [
        hit(k, "ultimate", pos=(0.9, 1.1), size=(1.3, 1.1), check=0.25, stun=0.05, no_clip=True) for _ in range(2)] + [
        hit(k, "ultimate", hard=True, pos=(0.9, 1.1), size=(1.4, 1.2), check=0.25, clip=2)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "StormundUltimate",
        "listAnimationInfo": [
            # The jump casts nothing; its hit event is there so the battle load fills the effects' pools.
            phase(k, "ultimate", 1, [ev(0.05, MOVE, SOUND), ev(0.3, SPAWN), ev(0.6, STOP)], [hit(k, "ultimate")],
                  effects, ["jump"], duration=0.8),
            phase(k, "ultimate", 2, [ev(0.0, SOUND)], sounds=["run"]),
            phase(k, "ultimate", 3, [ev(0.05, HIT_DATA, SOUND), ev(0.5, HIT_DATA), ev(0.6, MULTI_HIT),
                                     ev(1.7, SPAWN)], combo, effects, ["ultimate_cast"], duration=2.1)],
        "projectileData": {"propObject": "Weapon", "offset": v3(0.0, 0.3), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D", "charMoveSpeed": 7.0, "charJumpMoveSpeed": 3.5,
        "expenSize": v2(0.9, 1.9),
        "arrayEventActionOpponent": [ev(0.2, SPAWN), ev(0.4, SOUND)]}, [weapon, ult_box], h.backdrop)
    return {"StormundSkill": skill, "StormundUltimate": ult}


def rivetor(h):
    k = h.key
    beam = node("Beam", SMALL, [shape("quad", (2.6, 0.18), h.accent)],
                [node("Box", SMALL, [box((2.6, 0.3), enabled=False)], active=True)])
    beam_hits = lambda n: [hit(k, "skill", check=0.2, effect_time=0.1, stun=0.05) for _ in range(n)]
    skill = template(f"{k}Skill", SMALL, {
        "type": "RivetorSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.3, SPAWN, SOUND)], beam_hits(3), sounds=["skill_cast"]),
                              phase(k, "skill", 2, [], beam_hits(4)),
                              phase(k, "skill", 3, [], duration=0.6)],
        "projectileData": {"propObject": "Beam", "offset": v3(0.6, 1.2), "moveSpeed": 0},
        "boxCollider2D": "Beam/Box:BoxCollider2D", "nameParentOpponentBody": HIPS}, [beam])
    fist = node("Fist", ULT, [shape("circle", (0.5, 0.5), h.main), box((0.6, 0.5), enabled=False)])
    lasers = [node(f"Laser{i}", ULT, [shape("quad", (2.4, 0.14), h.accent)]) for i in range(3)]
    laser_box = node("LaserBox", ULT, [box((2.4, 0.25), enabled=False)], active=True)
    fist_hit = [hit(k, "ultimate", pos=(0.1, 0.0), size=(0.6, 0.5))]
    volley = [hit(k, "ultimate", check=0.15, effect_time=0.1, stun=0.05) for _ in range(5)] + [
        hit(k, "ultimate", hard=True, check=0.15, clip=2)]
    events = [ev(0.2, SPAWN, SOUND), ev(0.55, STOP), ev(0.6, SPAWN), ev(0.95, STOP), ev(1.0, SPAWN), ev(1.5, STOP)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "RivetorUltimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.0, SOUND)], fist_hit, sounds=["ultimate_cast"],
                                    duration=0.6),
                              phase(k, "ultimate", 2, [ev(0.0, SOUND)], sounds=["run"]),
                              phase(k, "ultimate", 3, events, volley, sounds=["skill_cast"], duration=2.0)],
        "arrayProjectileData": [{"propObject": f"Laser{i}", "offset": v3(0.5, 1.0 + 0.25 * i), "moveSpeed": 0}
                                for i in range(3)],
        "nameParentHand": HAND, "nameParentOpponentBody": HIPS, "boxCollider2D": "Fist:BoxCollider2D",
        "boxColliderLazer2D": "LaserBox:BoxCollider2D", "charMoveSpeed": 6.0}, [fist] + lasers + [laser_box],
        h.backdrop)
    bullet_prop = node("Bolt", SMALL, [shape("circle", (0.5, 0.5), h.accent), box((0.9, 0.7))])
    bullet = template(f"{k}_Hit_05", SMALL, {
        "type": "Rivetor_Hit_05",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.0, SOUND), ev(0.5, STOP)],
                                    [hit(k, "skill", pos=(1.0, 1.0), size=(0.9, 0.7)) for _ in range(3)],
                                    sounds=["whoosh"], duration=0.6, clip=False)],
        "projectileData": {"propObject": "Bolt", "offset": v3(1.0, 1.0), "moveSpeed": 0},
        "boxCollider2D": "Bolt:BoxCollider2D"}, [bullet_prop])
    return {"RivetorSkill": skill, "RivetorUltimate": ult, "Rivetor_Hit_05": bullet}


def zenithar(h):
    k = h.key
    stuck = h.effect("BeamMark", "head", 0.5, 0.5, 4)
    beam = node("Beam", SMALL, [shape("quad", (3.0, 0.2), h.accent)],
                [node("Box", SMALL, [box((3.0, 0.35), enabled=False)], position=(1.5, 0, 0), active=True)])
    skill = template(f"{k}Skill", SMALL, {
        "type": "ZenitharSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.2, SPAWN, SOUND)],
                                    [hit(k, "skill", check=0.2, effect_time=0.1, stun=0.05) for _ in range(4)],
                                    [effect_record(k, stuck, 2, (0.0, 0.0, 0))], ["skill_cast"], duration=1.6)],
        "projectileData": {"propObject": "Beam", "offset": v3(0.6, 1.3), "moveSpeed": 0},
        "boxCollider2D": "Beam/Box:BoxCollider2D", "nameParentOpponentBody": HIPS}, [beam])
    contact = h.effect("Contact", "full", 1.3, 0.4, 8)
    strike = h.effect("Strike", "hands", 0.9, 0.3, 6)
    strike_effects = [effect_record(k, contact, 1, (0.6, 1.0, 0)), effect_record(k, strike, 2, (0.9, 1.0, 0))]
    strikes = [hit(k, "ultimate", pos=(0.8, 1.0), effect_time=0.1, stun=0.1) for _ in range(2)] + [
        hit(k, "ultimate", pos=(0.8, 1.0), stun=0.05, no_clip=True), hit(k, "ultimate", hard=True, pos=(0.9, 1.0),
                                                                        clip=2)]
    circle_node = node("HitCircle", ULT, [circle(0.6, enabled=False)], active=True)
    ult = template(f"{k}Ultimate", ULT, {
        "type": "ZenitharUltimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.0, SOUND)], sounds=["run"]),
                              phase(k, "ultimate", 2, [ev(0.2, HIT_DATA, SOUND), ev(0.5, HIT_DATA), ev(0.8, HIT_DATA),
                                                       ev(1.1, HIT_DATA)], strikes, strike_effects, ["ultimate_cast"])],
        "circleCollider2D": "HitCircle:CircleCollider2D", "charMoveSpeed": 8.0, "expenSize": v2(1.0, 1.9)},
        [circle_node], h.backdrop)
    return {"ZenitharSkill": skill, "ZenitharUltimate": ult}


def pecka(h):
    k = h.key
    start = node("StartEffect", SMALL, [shape("circle", (0.9, 0.9), h.glow)])
    nodes, records = shots("Feather", SMALL, h.accent, [(0.6, 1.2), (0.6, 1.2), (0.6, 1.2)], 0.18, 9.0,
                           lambda i: {"angleBullet": (0.0, 12.0, -12.0)[i]})
    skill = template(f"{k}Skill", SMALL, {
        "type": "PeckaSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.1, SPAWN_EFFECT), ev(0.25, SPAWN, SOUND), ev(0.35, SPAWN),
                                                    ev(0.45, SPAWN)],
                                    [hit(k, "skill", pos=(0.6, 1.2)) for _ in range(3)], sounds=["skill_cast"])],
        "effectInitSkill": {"propObject": "StartEffect", "offset": v3(0.5, 1.2), "moveSpeed": 0},
        "arrayProjectileData": records}, [start] + nodes)
    strikes = [hit(k, "ultimate", pos=(0.8, 1.0), size=(1.2, 1.2)) for _ in range(2)] + [
        hit(k, "ultimate", hard=True, pos=(0.9, 1.0), size=(1.4, 1.4), clip=2)]
    ult_box = node("HitBox", ULT, [box((1.2, 1.2), enabled=False)], active=True)
    burst = node("Burst", ULT, [shape("circle", (1.3, 1.3), h.glow)])
    ult = template(f"{k}Ultimate", ULT, {
        "type": "PeckaUltimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.0, SOUND)], sounds=["run"]),
                              phase(k, "ultimate", 2, [ev(0.0, SPAWN_EFFECT, SOUND), ev(0.2, HIT_DATA),
                                                       ev(0.5, HIT_DATA), ev(0.8, HIT_DATA)], strikes,
                                    sounds=["ultimate_cast"])],
        "boxCollider2D": "HitBox:BoxCollider2D", "plusDistanceToStarSkill": 1.0, "charMoveSpeed": 9.0,
        "arrayEffectUltimate": [{"propObject": "Burst", "offset": v3(0.9, 1.0), "timeCreate": 0,
                                 "durationNextAction": 0}]}, [ult_box, burst], h.backdrop)
    return {"PeckaSkill": skill, "PeckaUltimate": ult}


# The generated kits, by hero.
KITS = {"Corvin": corvin, "Talvok": talvok, "Crawlex": crawlex, "Brawnox": brawnox, "Stormund": stormund,
        "Rivetor": rivetor, "Zenithar": zenithar, "Pecka": pecka}


def prop_animation(write):
    """The props' own animator: a resting, a spinning and a sticking state on short clips."""
    write(f"Animation/Clips/{PROP_CONTROLLER}.json", {"clips": [
        {"name": f"{PROP_CONTROLLER}_idle", "length": 1.0, "loop": True, "events": []},
        {"name": f"{PROP_CONTROLLER}_spin", "length": 0.3, "loop": True, "events": []},
        {"name": f"{PROP_CONTROLLER}_stick", "length": 0.4, "loop": False, "events": []}]})
    write(f"Animation/Controllers/{PROP_CONTROLLER}.json", {"defaultState": "idle", "states": [
        {"name": s, "clip": f"{PROP_CONTROLLER}_{s}", "loop": s != "stick", "speed": 1.0}
        for s in ("idle", "spin", "stick")]})


def generate(write, roster, backdrop_colour):
    """Writes the kits in KITS. backdrop_colour(index) gives a hero's ultimate tint as [r, g, b, a]."""
    prop_animation(write)
    write_kits(write, roster, backdrop_colour, KITS)


def write_kits(write, roster, backdrop_colour, kits):
    """Writes each hero's templates (kits: hero key -> builder) and the pooled effects its builder made."""
    keys = [e[0] for e in roster]
    for key, build in kits.items():
        index = keys.index(key)
        h = Hero(key, index, len(keys))
        h.backdrop = backdrop_colour(index)
        for name, t in build(h).items():
            write(f"Prefabs/Skills/{key}/{name}.json", t)
        for name, t in h.effects.items():
            write(f"Prefabs/Effects/{key}/{name}.json", t)


def generated_links():
    """The skill links these kits write, which the stand-in writer leaves alone."""
    links = set()
    for key in KITS:
        links.add(f"Prefabs/Skills/{key}/{key}Skill")
        links.add(f"Prefabs/Skills/{key}/{key}Ultimate")
        if key == "Rivetor":
            links.add(f"Prefabs/Skills/{key}/{key}_Hit_05")
    return links
