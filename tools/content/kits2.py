"""The kits of Tarrax, Vanguardo, Plushor, Ashvar, Gubbin (purple and yellow), Zorvex, Growlo, Kairon and Gale:
their skill and ultimate templates and their pooled effects.

Called from generate_content.py after the hero records are written:

    kits2.generate(write, roster, backdrop_colour)

Built on kits1's helpers (hit events, phases, nodes, shapes, the hero's colours); every kit ends well inside
the fighter's 10 s hold.
"""
from kits1 import (DESPAWN, HAND, HIPS, HIT_DATA, MOVE, SMALL, SOUND, SPAWN, SPAWN_EFFECT, ULT, animator, box, circle,
                   effect_record, ev, hit, node, phase, shape, template, v2, v3, write_kits)

# Gubbin's two colours share one kit design; each has its own classes and template data.
GUBBIN = ("GubbinPurple", "GubbinYellow")


def hit_box(tag, size):
    return node("HitBox", tag, [box(size, enabled=False)], active=True)


def hit_circle(tag, radius):
    return node("HitCircle", tag, [circle(radius, enabled=False)], active=True)


def run_phase(k, kind, extra=()):
    return phase(k, kind, 1, [ev(0.0, SOUND)] + list(extra), sounds=["run"])


def tarrax(h):
    k = h.key
    strikes = [hit(k, "skill", pos=(0.9, 1.0), size=(1.2, 0.9), rot=r) for r in (0, 20)] + [
        hit(k, "skill", hard=True, pos=(1.0, 1.0), size=(1.4, 1.1), rot=-20, clip=2)]
    skill = template(f"{k}Skill", SMALL, {
        "type": "TarraxSkill",
        "listAnimationInfo": [run_phase(k, "skill"),
                              phase(k, "skill", 2, [ev(0.05, SPAWN_EFFECT, SOUND), ev(0.15, HIT_DATA),
                                                    ev(0.35, HIT_DATA), ev(0.55, HIT_DATA)], strikes,
                                    sounds=["whoosh"], duration=0.9)],
        "projectileData": {"propObject": "Strike", "offset": v3(0.9, 1.0), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D", "plusDistanceToStarSkill": 1.1, "charMoveSpeed": 8.0},
        [node("Strike", SMALL, [shape("quad", (0.6, 1.2), h.accent)]), hit_box(SMALL, (1.2, 0.9))])
    lunge = [hit(k, "ultimate", pos=(0.8, 1.0), size=(1.2, 1.0), rot=r, effect_time=0.1) for r in (0, 10, -10, 0)]
    finish = [hit(k, "ultimate", hard=True, pos=(0.9, 1.0), size=(1.5, 1.2), clip=2)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "TarraxUltimate",
        "listAnimationInfo": [run_phase(k, "ultimate"),
                              phase(k, "ultimate", 2, [ev(0.05, SPAWN_EFFECT, SOUND), ev(0.15, SPAWN),
                                                       ev(0.3, MOVE), ev(1.0, DESPAWN)], lunge,
                                    sounds=["ultimate_cast"], duration=1.2),
                              phase(k, "ultimate", 3, [ev(0.15, HIT_DATA, SOUND)], finish, sounds=["whoosh"],
                                    duration=0.6)],
        "arrayProjectileData": [{"propObject": "Burst", "offset": v3(0.7, 1.0), "moveSpeed": 0},
                                {"propObject": "Mark", "offset": v3(0.0, 1.3), "moveSpeed": 0}],
        "boxCollider2D": "HitBox:BoxCollider2D", "plusDistanceToStarSkill": 1.2, "charMoveSpeed": 8.5,
        "charMoveToHitSpeed": 9.0, "targetPosX": 2.0, "durationDespawnEffect": 0.5},
        [node("Burst", ULT, [shape("circle", (1.2, 1.2), h.glow)]),
         node("Mark", ULT, [shape("circle", (0.6, 0.6), h.accent, 14)]), hit_box(ULT, (1.2, 1.0))], h.backdrop)
    return {"TarraxSkill": skill, "TarraxUltimate": ult}


def carry_ultimate(h, kind_name, hits, speed):
    """The carry of Vanguardo and Plushor: a wind-up lighting the body and a hand effect, then the run with the
    prop on the hand striking on a clock, then the finisher."""
    k = h.key
    effects = [node("BodyGlow", ULT, [shape("circle", (1.0, 1.0), h.glow, 13)]),
               node("HandGlow0", ULT, [shape("circle", (0.5, 0.5), h.accent, 13)]),
               node("HandGlow1", ULT, [shape("circle", (0.8, 0.8), h.glow, 13)])]
    prop = node("Prop", ULT, [shape("circle", (0.8, 0.8), h.main), circle(0.6)])
    carry_hits = [hit(k, "ultimate", pos=(0.8, 1.0), check=0.25, effect_time=0.1, stun=0.05) for _ in range(hits - 1)]
    carry_hits.append(hit(k, "ultimate", hard=True, pos=(0.9, 1.0), check=0.25, clip=2))
    return template(f"{k}Ultimate", ULT, {
        "type": kind_name,
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.05, SPAWN_EFFECT, SOUND), ev(0.25, SPAWN_EFFECT)],
                                    sounds=["ultimate_cast"], duration=0.5),
                              phase(k, "ultimate", 2, [ev(0.0, SPAWN_EFFECT, SPAWN), ev(0.05, MOVE, SOUND)],
                                    carry_hits, sounds=["run"]),
                              phase(k, "ultimate", 3, [ev(0.1, SOUND)], sounds=["whoosh"], duration=0.6)],
        "projectileData": {"propObject": "Prop", "offset": v3(0.3, 0.0), "moveSpeed": 0},
        "arrayEffectUltimate": [{"propObject": n["name"], "offset": v3(0.1 * i, 0.0), "timeCreate": 0,
                                 "durationNextAction": 0} for i, n in enumerate(effects)],
        "nameParentBody": HIPS, "nameParentHand": HAND, "circleCollider2D": "Prop:CircleCollider2D",
        "charMoveSpeed": speed}, effects + [prop], h.backdrop)


def vanguardo(h):
    k = h.key
    shield = node("Shield", SMALL, [shape("circle", (0.6, 0.6), h.accent), circle(0.3)])
    skill = template(f"{k}Skill", SMALL, {
        "type": "VanguardoSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.2, SPAWN, SOUND)], [hit(k, "skill", pos=(0.6, 1.0))],
                                    sounds=["whoosh", "skill_cast"]),
                              phase(k, "skill", 2, [ev(0.0, SOUND)], duration=0.4)],
        "projectileData": {"propObject": "Shield", "offset": v3(0.6, 1.0), "moveSpeed": 9.0},
        "circleCollider2D": "Shield:CircleCollider2D"}, [shield])
    return {"VanguardoSkill": skill, "VanguardoUltimate": carry_ultimate(h, "VanguardoUltimate", 4, 6.5)}


def plushor(h):
    k = h.key
    burst = effect_record(k, h.effect("Burst", "full", 1.4, 0.5, 8), 2, (0.9, 1.0, 0))
    strikes = [hit(k, "skill", pos=(0.9, 1.0), check=c) for c in (0.1, 0.2)] + [
        hit(k, "skill", hard=True, pos=(0.9, 1.0), check=0.2, clip=2)]
    skill = template(f"{k}Skill", SMALL, {
        "type": "PlushorSkill",
        # The phase lists the burst too, so the battle load fills its pool.
        "listAnimationInfo": [run_phase(k, "skill"),
                              phase(k, "skill", 2, [ev(0.1, SPAWN)], strikes, [burst], duration=1.0)],
        "effectBulletData": burst, "circleCollider2D": "HitCircle:CircleCollider2D",
        "plusDistanceToStarSkill": 1.0, "charMoveSpeed": 7.0}, [hit_circle(SMALL, 0.6)])
    return {"PlushorSkill": skill, "PlushorUltimate": carry_ultimate(h, "PlushorUltimate", 5, 6.0)}


def striker_effects(h):
    k = h.key
    return [effect_record(k, h.effect("Contact", "full", 1.3, 0.4, 8), 1, (0.6, 1.0, 0)),
            effect_record(k, h.effect("Strike", "hands", 0.9, 0.3, 6), 2, (0.9, 1.0, 0))]


def striker_hits(k, n):
    return [hit(k, "ultimate", pos=(0.8, 1.0), effect_time=0.1, stun=0.1) for _ in range(n - 2)] + [
        hit(k, "ultimate", pos=(0.8, 1.0), stun=0.05, no_clip=True), hit(k, "ultimate", hard=True, pos=(0.9, 1.0),
                                                                        clip=2)]


def ashvar(h):
    k = h.key
    skill = template(f"{k}Skill", SMALL, {
        "type": "AshvarSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.1, SPAWN_EFFECT, SOUND), ev(0.2, HIT_DATA),
                                                    ev(0.45, HIT_DATA)],
                                    [hit(k, "skill", pos=(1.0, 1.0)), hit(k, "skill", hard=True, pos=(1.0, 1.0), clip=2)],
                                    sounds=["skill_cast"])],
        "projectileData": {"propObject": "Flame", "offset": v3(1.0, 1.0), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D"},
        [node("Flame", SMALL, [shape("circle", (1.0, 1.0), h.accent)]), hit_box(SMALL, (1.3, 1.0))])
    row = [node(f"Row{i}", ULT, [shape("circle", (0.5 + 0.2 * i, 0.5 + 0.2 * i), h.glow if i < 2 else h.accent, 13)])
           for i in range(3)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "AshvarUltimate",
        "listAnimationInfo": [run_phase(k, "ultimate"),
                              phase(k, "ultimate", 2, [ev(0.1, SPAWN_EFFECT, SOUND), ev(0.2, HIT_DATA),
                                                       ev(0.35, SPAWN_EFFECT), ev(0.5, HIT_DATA),
                                                       ev(0.65, SPAWN_EFFECT), ev(0.8, HIT_DATA)],
                                    striker_hits(k, 3), striker_effects(h), ["ultimate_cast"])],
        "arrayProjectileData": [{"propObject": f"Row{i}", "offset": v3(0.5 + 0.5 * i, 1.0, 0), "moveSpeed": 0}
                                for i in range(3)],
        "circleCollider2D": "HitCircle:CircleCollider2D", "charMoveSpeed": 8.0},
        row + [hit_circle(ULT, 0.6)], h.backdrop)
    return {"AshvarSkill": skill, "AshvarUltimate": ult}


def trail(h, tag):
    return node("Trail", tag, [shape("capsule", (1.2, 0.3), h.glow, 11)])


def gubbin(h):
    k = h.key
    prop = node("Prop", SMALL, [shape("circle", (0.45, 0.45), h.accent), circle(0.25), animator()])
    skill = template(f"{k}Skill", SMALL, {
        "type": f"{k}Skill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.1, SPAWN), ev(0.15, SOUND), ev(0.3, MOVE)],
                                    [hit(k, "skill", pos=(0.8, 1.0))], sounds=["whoosh"])],
        "projectileData": {"propObject": "Prop", "offset": v3(0.3, 0.0), "moveSpeed": 9.5},
        "nameParentHand": HAND, "circleCollider2D": "Prop:CircleCollider2D", "animBullet": "Prop:Animator",
        "nameAnimBullet": "spin"}, [prop])
    ult = template(f"{k}Ultimate", ULT, {
        "type": f"{k}Ultimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.05, SPAWN_EFFECT, SOUND), ev(0.1, MOVE)], sounds=["run"]),
                              phase(k, "ultimate", 2, [ev(0.15, HIT_DATA, SOUND), ev(0.4, HIT_DATA),
                                                       ev(0.65, HIT_DATA)], striker_hits(k, 3),
                                    sounds=["ultimate_cast"])],
        "circleCollider2D": "HitCircle:CircleCollider2D", "nameParentBody": HIPS, "charMoveSpeed": 9.0,
        "galeSkillData": {"propObject": "Trail", "localPos": v3(-0.4, 0.1), "localEulerAngle": v3(0, 0, 0)}},
        [trail(h, ULT), hit_circle(ULT, 0.6)], h.backdrop)
    return {f"{k}Skill": skill, f"{k}Ultimate": ult}


def zorvex(h):
    k = h.key
    # The strike phase outlasts the 1.5 s after its first hit: the last hit is never cast.
    strikes = [hit(k, "skill", pos=(0.9, 1.0)) for _ in range(3)] + [hit(k, "skill", hard=True, pos=(0.9, 1.0), clip=2)]
    skill = template(f"{k}Skill", SMALL, {
        "type": "ZorvexSkill",
        "listAnimationInfo": [run_phase(k, "skill"),
                              phase(k, "skill", 2, [ev(0.1, HIT_DATA, SOUND), ev(0.5, HIT_DATA), ev(0.9, HIT_DATA),
                                                    ev(1.8, HIT_DATA)], strikes, sounds=["whoosh"], duration=2.0)],
        "projectileData": {"propObject": "Blade", "offset": v3(0.9, 1.0), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D", "plusDistanceToStarSkill": 1.1, "charMoveSpeed": 8.0},
        [node("Blade", SMALL, [shape("quad", (0.3, 1.3), h.accent)]), hit_box(SMALL, (1.2, 1.0))])
    clock = [hit(k, "ultimate", pos=(0.8, 1.0), check=c, effect_time=0.1, stun=0.05) for c in (0.1, 0.2, 0.2)] + [
        hit(k, "ultimate", hard=True, pos=(0.9, 1.0), check=0.3, clip=2)] + [
        hit(k, "ultimate", pos=(0.9, 1.0), check=0.2, stun=0.05)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "ZorvexUltimate",
        "listAnimationInfo": [run_phase(k, "ultimate"),
                              phase(k, "ultimate", 2, [ev(0.05, SPAWN, SOUND)], clock, sounds=["ultimate_cast"],
                                    duration=1.6)],
        "projectileData": {"propObject": "Vortex", "offset": v3(0.9, 1.0), "moveSpeed": 0},
        "circleCollider2D": "HitCircle:CircleCollider2D", "plusDistanceToStarSkill": 1.0, "charMoveSpeed": 8.5},
        [node("Vortex", ULT, [shape("circle", (1.3, 1.3), h.glow)]), hit_circle(ULT, 0.65)], h.backdrop)
    return {"ZorvexSkill": skill, "ZorvexUltimate": ult}


def growlo(h):
    k = h.key
    quake = [hit(k, "skill", pos=(1.0, 0.6), size=(1.6, 0.8 + 0.1 * i), check=0.3, effect_time=0.1, stun=0.05)
             for i in range(3)] + [hit(k, "skill", hard=True, pos=(1.0, 0.6), size=(1.8, 1.1), check=0.3, clip=2)]
    skill = template(f"{k}Skill", SMALL, {
        "type": "GrowloSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.15, SPAWN, SOUND)], quake, sounds=["skill_cast"])],
        "projectileData": {"propObject": "Rock", "offset": v3(1.0, 0.3), "moveSpeed": 0},
        "boxCollider2D": "HitBox:BoxCollider2D"},
        [node("Rock", SMALL, [shape("quad", (0.9, 0.6), h.main)]), hit_box(SMALL, (1.6, 0.8))])
    ult = template(f"{k}Ultimate", ULT, {
        "type": "GrowloUltimate",
        "listAnimationInfo": [run_phase(k, "ultimate"),
                              phase(k, "ultimate", 2, [ev(0.15, HIT_DATA, SOUND), ev(0.45, HIT_DATA),
                                                       ev(0.75, HIT_DATA), ev(1.05, HIT_DATA)], striker_hits(k, 4),
                                    striker_effects(h), ["ultimate_cast"])],
        "circleCollider2D": "HitCircle:CircleCollider2D", "charMoveSpeed": 7.5, "expenSize": v2(1.1, 2.1)},
        [hit_circle(ULT, 0.7)], h.backdrop)
    return {"GrowloSkill": skill, "GrowloUltimate": ult}


def kairon(h):
    k = h.key
    muzzle = effect_record(k, h.effect("Muzzle", "head", 0.7, 0.3, 5), 1, (0.6, 1.1, 0), (0, 0, 15))
    nodes, records = [], []
    for i, y in enumerate((1.2, 1.0, 0.8)):
        name = f"Shot{i}"
        nodes.append(node(name, SMALL, [shape("circle", (0.34, 0.34), h.accent), circle(0.17)]))
        records.append({"propObject": name, "circleCollider2D": f"{name}:CircleCollider2D", "offset": v3(0.6, y),
                        "canHitted": False, "moveSpeed": 11.0})
    skill = template(f"{k}Skill", SMALL, {
        "type": "KaironSkill",
        "listAnimationInfo": [phase(k, "skill", 1, [ev(0.1, SPAWN_EFFECT), ev(0.2, SPAWN, SOUND), ev(0.3, SPAWN),
                                                    ev(0.4, SPAWN)],
                                    [hit(k, "skill", pos=(0.6, 1.0)) for _ in range(3)], [muzzle],
                                    sounds=["skill_cast"])],
        "arrayProjectileData": records}, nodes)
    beam = node("Beam", ULT, [shape("quad", (3.2, 0.3), h.accent)],
                [node("Box", ULT, [box((3.2, 0.5), enabled=False)], position=(1.6, 0, 0), active=True)])
    charge = node("Charge", ULT, [shape("circle", (0.6, 0.6), h.glow, 14)])
    shots = [hit(k, "ultimate", pos=(0, 0), effect_time=0.1, stun=0.05) for _ in range(3)] + [
        hit(k, "ultimate", hard=True, pos=(0, 0), clip=2)]
    ult = template(f"{k}Ultimate", ULT, {
        "type": "KaironUltimate",
        "listAnimationInfo": [phase(k, "ultimate", 1, [ev(0.05, SPAWN_EFFECT, SOUND), ev(0.6, DESPAWN, SPAWN, SOUND),
                                                       ev(0.7, HIT_DATA), ev(0.9, HIT_DATA), ev(1.1, HIT_DATA),
                                                       ev(1.3, HIT_DATA), ev(1.6, DESPAWN)], shots,
                                    sounds=["ultimate_cast", "skill_cast"], duration=1.9)],
        "chargeEfectData": {"propObject": "Charge", "offset": v3(0, 0), "moveSpeed": 0},
        "projectileData": {"propObject": "Beam", "offset": v3(0.7, 1.1, -0.1), "moveSpeed": 0},
        "boxCollider2D": "Beam/Box:BoxCollider2D", "nameParentHand": HAND}, [beam, charge], h.backdrop)
    return {"KaironSkill": skill, "KaironUltimate": ult}


def gale(h):
    k = h.key
    gust = [hit(k, "skill", pos=(0.8, 1.0), effect_time=0.1, stun=0.05), hit(k, "skill", pos=(0.8, 1.0), no_clip=True),
            hit(k, "skill", hard=True, pos=(0.9, 1.0), clip=2)]
    trail_record = {"propObject": "Trail", "localPos": v3(-0.4, 0.1), "localEulerAngle": v3(0, 0, 0)}
    skill = template(f"{k}Skill", SMALL, {
        "type": "GaleSkill",
        "listAnimationInfo": [run_phase(k, "skill"),
                              phase(k, "skill", 2, [ev(0.1, HIT_DATA, SOUND), ev(0.3, HIT_DATA), ev(0.5, HIT_DATA)],
                                    gust, sounds=["whoosh"])],
        "projectileData": {"propObject": "Gust", "offset": v3(0.8, 1.0), "moveSpeed": 0},
        "nameParentBody": HIPS, "circleCollider2D": "HitCircle:CircleCollider2D", "charMoveSpeed": 10.0,
        "galeSkillData": trail_record},
        [node("Gust", SMALL, [shape("circle", (0.9, 0.9), h.accent)]), trail(h, SMALL), hit_circle(SMALL, 0.55)])
    ult = template(f"{k}Ultimate", ULT, {
        "type": "GaleUltimate",
        "listAnimationInfo": [run_phase(k, "ultimate"),
                              phase(k, "ultimate", 2, [ev(0.1, HIT_DATA, SOUND), ev(0.35, HIT_DATA),
                                                       ev(0.6, HIT_DATA), ev(0.85, HIT_DATA)], striker_hits(k, 4),
                                    sounds=["ultimate_cast"])],
        "nameParentBody": HIPS, "circleCollider2D": "HitCircle:CircleCollider2D", "charMoveSpeed": 10.5,
        "galeSkillData": trail_record}, [trail(h, ULT), hit_circle(ULT, 0.65)], h.backdrop)
    return {"GaleSkill": skill, "GaleUltimate": ult}


KITS = {"Tarrax": tarrax, "Vanguardo": vanguardo, "Plushor": plushor, "Ashvar": ashvar, GUBBIN[0]: gubbin,
        GUBBIN[1]: gubbin, "Zorvex": zorvex, "Growlo": growlo, "Kairon": kairon, "Gale": gale}


def generate(write, roster, backdrop_colour):
    """Writes the kits in KITS. backdrop_colour(index) gives a hero's ultimate tint as [r, g, b, a]."""
    write_kits(write, roster, backdrop_colour, KITS)


def generated_links():
    """The skill links these kits write, which the stand-in writer leaves alone."""
    return {f"Prefabs/Skills/{key}/{key}{kind}" for key in KITS for kind in ("Skill", "Ultimate")}
