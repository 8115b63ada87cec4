"""The parts rig's content: the hero model template Char_Empty (every hero's six parts as puppet shapes with
their materials, the weapon arms, part colliders, items, effect bones, the animator and the puppet), the big
bosses' models, the material library, the capture stage and the part-view pose table.

Called from generate_content.py; writes only through its `write`, so a rerun reproduces every file.
"""
import colorsys

PART_TYPES = ["Body", "Head", "R_Hand", "L_Hand", "R_Foot", "L_Foot"]
BONES = ["Character1_Hips", "Character1_Head", "Character1_RightHand", "Character1_LeftHand", "Character1_RightFoot",
         "Character1_LeftFoot"]
CAPTURE_LAYER = 17
CIRCLE, CAPSULE, QUAD = 1, 2, 0

# Where each slot rests on the model (metres, facing +x, feet on y = 0). The puppet moves the parts every
# frame; these are only where a model starts. A puppet is flat: its parts stack by sorting order, far limbs
# behind the body, near ones in front, so a mirrored puppet is the exact mirror image.
REST = [(0.0, 0.80, 0.0), (0.03, 1.44, 0.0), (0.30, 0.80, 0.0), (-0.26, 0.82, 0.0), (0.14, 0.08, 0.0),
        (-0.12, 0.08, 0.0)]
ORDER = [13, 15, 16, 12, 14, 10]  # by slot: body, head, right hand, left hand, right foot, left foot
WEAPON_ORDER = {"R": 17, "L": 11}
# Shape sizes by weight class: body capsule, head, hand, foot.
BUILD = {
    "light": dict(body=(0.42, 0.78), head=0.40, hand=0.20, foot=(0.28, 0.14)),
    "medium": dict(body=(0.50, 0.82), head=0.42, hand=0.22, foot=(0.30, 0.15)),
    "heavy": dict(body=(0.62, 0.86), head=0.44, hand=0.26, foot=(0.34, 0.16)),
}


def hexc(rgb, a=1.0):
    r, g, b = (max(0, min(255, round(c * 255))) for c in rgb)
    return "#%02X%02X%02X%02X" % (r, g, b, round(a * 255))


def hero_palette(index, count):
    """Distinct colours per hero: hues spread by the golden angle, two lightness bands so neighbours differ."""
    hue = (index * 0.381966) % 1.0
    light = 0.46 if index % 2 == 0 else 0.60
    sat = 0.72 if index % 3 else 0.55
    body = colorsys.hls_to_rgb(hue, light, sat)
    head = colorsys.hls_to_rgb(hue, min(0.82, light + 0.22), sat * 0.8)
    hands = colorsys.hls_to_rgb((hue + 0.5) % 1.0, 0.5, 0.65)
    feet = colorsys.hls_to_rgb(hue, light * 0.55, sat)
    full = colorsys.hls_to_rgb(hue, min(0.78, light + 0.14), min(1.0, sat + 0.2))
    return dict(body=body, head=head, hands=hands, feet=feet, full=full)


def slot_color(palette, slot):
    return palette[["body", "head", "hands", "hands", "feet", "feet"][slot]]


def shape_of(slot, build):
    if slot == 0:
        return CAPSULE, list(build["body"])
    if slot == 1:
        return CIRCLE, [build["head"], build["head"]]
    if slot in (2, 3):
        return CIRCLE, [build["hand"], build["hand"]]
    return CAPSULE, list(build["foot"])


def mesh(slot, build, material, **extra):
    shape, size = shape_of(slot, build)
    comp = {"type": "SkinnedMeshRenderer", "sortingOrder": ORDER[slot], "shape": shape, "size": size,
            "material": material}
    comp.update(extra)
    return comp


def part_node(name, slot, build, material, active=False):
    x, y, z = REST[slot]
    return {"name": name, "active": active, "transform": {"position": [x, y, z]},
            "components": [mesh(slot, build, material)]}


def material_name(part):
    return "Mat_" + part["mappingName"]


def bones_node(items=True):
    children = [{"name": b, "transform": {"position": list(REST[i])}} for i, b in enumerate(BONES[1:], start=1)]
    if items:
        # The item skills attach effects to rides on the right hand.
        children[1]["children"] = [{"name": "Items", "components": [
            {"type": "CharacterItemsData", "arrayObjItems": ["Character1_Hips/Character1_RightHand/Items/Item_0"]}],
            "children": [{"name": "Item_0"}]}]
    return {"name": BONES[0], "transform": {"position": list(REST[0])}, "children": children}


def bone_paths():
    return [BONES[0]] + [BONES[0] + "/" + b for b in BONES[1:]]


def animator(libraries):
    return {"type": "Animator", "controller": "Fighter", "clipLibraries": libraries}


def char_empty(roster, parts, classes):
    """The hero model: every hero's parts, hidden, in hero order, with the rig that dresses them."""
    heroes = []
    entries = []
    extras = []
    for hero, entry in enumerate(roster):
        key, cls = entry[0], classes[hero]
        build = BUILD[cls]
        own = [p for p in parts if p["characterId"] == hero]
        nodes = [part_node(p["mappingName"], p["partType"], build, material_name(p)) for p in own]
        weapon = any(p["isWeaponPart"] for p in own)
        # A weapon hero's parts sit under "Weapon_Arm" (the part views pose them with the weapon records).
        folder = key + "/Weapon_Arm" if weapon else key
        heroes.append({"name": key, "children": [{"name": "Weapon_Arm", "children": nodes}] if weapon else nodes})
        first = {}
        for p in own:
            first.setdefault(p["partType"], p)
        entries.append({"name": entry[1], "parts": [folder + "/" + first[t]["mappingName"] if t in first else None
                                                    for t in range(6)]})
        extras += [{"part": folder + "/" + p["mappingName"], "slot": p["partType"]} for p in own
                   if first[p["partType"]] is not p]
    weapon_arm = lambda side: {"name": "WeaponARM_" + side, "active": False,
                               "transform": {"position": list(REST[2 if side == "R" else 3])}, "components": [
        {"type": "SkinnedMeshRenderer", "sortingOrder": WEAPON_ORDER[side], "shape": CAPSULE, "size": [0.09, 0.78],
         "offset": [0.0, 0.34], "material": "Mat_WeaponArm"}]}
    # Named after their part types: a tap on the hub model lists the type of the part it hits.
    colliders = [{"name": t, "components": [
        {"type": "PickableBox", "center": [REST[i][0], REST[i][1], 0], "size": [0.5, 0.8, 0.5] if i == 0 else [0.3, 0.3, 0.3]}]}
        for i, t in enumerate(PART_TYPES)]
    libraries = ["Base", "Anim_Fix"] + [e[0] for e in roster]
    return {"name": "Char_Empty", "components": [
        animator(libraries),
        {"type": "SkinMapping", "characters": entries, "objWeaponARM_L": "WeaponARM_L",
         "objWeaponARM_R": "WeaponARM_R", "animator": ".", "listPartCollider": ["PartColliders/" + c["name"] for c in colliders]},
        {"type": "FighterPuppet", "animator": ".", "skinMapping": ".", "bones": bone_paths(), "extraParts": extras}],
        "children": [bones_node(), weapon_arm("R"), weapon_arm("L"), {"name": "PartColliders", "children": colliders}]
        + heroes}


BOSS_COLORS = {"Boss_MurkTitan": (0.30, 0.55, 0.28), "Boss_CinderColossus": (0.70, 0.30, 0.12),
               "Boss_FrostWarden": (0.45, 0.70, 0.88)}


def boss_model(name, link, part_link):
    """A big boss: one puppet of six parts, bigger than any hero, with its own rig entry."""
    base = link[5:]
    build = dict(body=(0.80, 0.95), head=0.50, hand=0.34, foot=(0.40, 0.18))
    nodes = [part_node(f"{base}_{t}", i, build, f"Mat_{base}_{t}", active=True) for i, t in enumerate(PART_TYPES)]
    assert nodes[0]["name"] == part_link
    return {"name": link, "transform": {"scale": [1.5, 1.5, 1.5]}, "components": [
        animator(["Base", "Boss"]),
        {"type": "SkinMapping", "characters": [{"name": name, "parts": [base + "/" + n["name"] for n in nodes]}],
         "animator": "."},
        {"type": "FighterPuppet", "animator": ".", "skinMapping": ".", "bones": bone_paths()}],
        "children": [bones_node(items=False), {"name": base, "children": nodes}]}


def materials(roster, parts, bosses, maps):
    out = []
    add = lambda name, color, rim=None: out.append(dict(name=name, color=color, **({"rim": rim} if rim else {})))
    for hero, entry in enumerate(roster):
        pal = hero_palette(hero, len(roster))
        for p in parts:
            if p["characterId"] != hero:
                continue
            if "_Gilded_" in p["mappingName"]:
                add(material_name(p), hexc((0.86, 0.70, 0.22)), hexc((1.0, 0.95, 0.6)))
            else:
                add(material_name(p), hexc(slot_color(pal, p["partType"])))
        # The full set: the hero's colour brightened, with a gold rim around every part.
        add(f"Mat_{entry[0]}_FullSet", hexc(pal["full"]), hexc((1.0, 0.84, 0.0)))
    add("Mat_WeaponArm", hexc((0.72, 0.74, 0.80)), hexc((0.25, 0.25, 0.3)))
    for name, link, part_link, skin in bosses:
        base = link[5:]
        col = BOSS_COLORS.get(link, (0.5, 0.5, 0.5))
        for i, t in enumerate(PART_TYPES):
            shade = 1.0 if i == 0 else 0.8 if i == 1 else 0.65
            add(f"Mat_{base}_{t}", hexc(tuple(c * shade for c in col)))
        add(skin, hexc(tuple(min(1.0, c * 1.3) for c in col)), hexc((0.9, 0.1, 0.1)))
    for name in maps:
        add(name, map_color(name))
    add("GreyMaterial", hexc((0.55, 0.55, 0.55)))
    add("platformWhite", hexc((0.92, 0.92, 0.92)))
    add("platformYellow", hexc((0.95, 0.80, 0.20)))
    out.sort(key=lambda m: m["name"])
    return {"materials": out}


def map_color(name):
    """Day sets are bright, night sets dark; glass is see-through; layers fade toward the back."""
    night = "_Night_" in name
    slot = name.split("_")[-1]
    depth = {"ground": 0, "first": 1, "second": 2, "third": 3, "fourth": 4}[slot.replace("Glass", "")]
    if slot.endswith("Glass"):
        return hexc((0.35, 0.45, 0.7) if night else (0.7, 0.85, 0.95), 0.55)
    base = (0.22, 0.24, 0.34) if night else (0.62, 0.58, 0.50)
    fade = 1.0 - 0.12 * depth
    return hexc(tuple(c * fade for c in base))


def capture_stage():
    """The off-screen stage: far below every arena, on the capture layer, two cameras with 256x256 targets.
    The character camera sits at x = 0 with its model, so a left-facing picture is the exact mirror image."""
    mask = 1 << CAPTURE_LAYER
    cam = lambda name, pos, size: {"name": name, "layer": CAPTURE_LAYER, "active": False,
                                   "transform": {"position": pos, "rotation": [0, 180, 0]}, "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": size, "backgroundColor": [0, 0, 0, 0],
         "clearFlags": 0, "cullingMask": mask, "targetTextureSize": [256, 256], "nearClipPlane": 0.1,
         "farClipPlane": 50}]}
    # The character camera looks back at the model from behind the stage, so a model turned 140 degrees
    # shows its front three quarters facing right.
    return {"name": "CaptureStage", "transform": {"position": [0, -500, 0]}, "components": [
        {"type": "CaptureManager", "cameraCharacter": "Content/CameraCharacter:Camera",
         "cameraPart": "Content/CameraPart:Camera", "partHolder": "Content/PartHolder", "content": "Content",
         "partModel": "Content/PartHolder/PartModel:SkinnedMeshRenderer"}],
        "children": [{"name": "Content", "layer": CAPTURE_LAYER, "children": [
            cam("CameraCharacter", [0, 0.88, 10], 0.95),
            cam("CameraPart", [4, 0, 10], 0.45),
            {"name": "PartHolder", "layer": CAPTURE_LAYER, "active": False,
             "transform": {"position": [4, 0, 0], "scale": [100, 100, 100]}, "children": [
                {"name": "PartModel", "layer": CAPTURE_LAYER, "components": [
                    {"type": "SkinnedMeshRenderer", "shape": CIRCLE, "size": [0.2, 0.2]}]}]}]}]}


def part_poses(parts, v3):
    """Poses of a part shown alone: one per slot, view and weapon flag, plus a special pose per weapon part."""
    size = [1.3, 2.2, 3.6, 3.6, 3.0, 3.0]
    poses = []
    for t in range(6):
        for main, win in [(False, False), (True, False), (False, True)]:
            for weapon in [False, True]:
                poses.append({"partType": t, "pos": v3(0, 0, 0), "rotate": v3(0, 200 if weapon else 180, 0),
                              "size": size[t] * (0.9 if weapon else 1.0), "isWeapont": weapon, "partId": -1,
                              "holderRotatePosZ": 0, "inMainMenu": main, "isAnimalPart": False, "inWinPopup": win,
                              "fillOfViewCam": 0.8 if win else 1.0})
    special = [{"partType": p["partType"], "pos": v3(0.05, 0, 0), "rotate": v3(0, 150, 10), "size": 3.2,
                "isWeapont": True, "partId": p["partId"], "holderRotatePosZ": 0, "inMainMenu": True,
                "isAnimalPart": False, "inWinPopup": False, "fillOfViewCam": 0.9}
               for p in parts if p["isWeaponPart"]]
    return poses, special


def generate(write, table, v3, roster, classes, parts, bosses, map_materials):
    """`bosses`: (name, template link, part link, skin material); `map_materials`: the map sets' material names."""
    write("Prefabs/Characters/Ver_Color/Char_Empty.json", char_empty(roster, parts, classes))
    for name, link, part_link, _ in bosses:
        write(f"Prefabs/Characters/Ver_Color/{link}.json", boss_model(name, link, part_link))
    write("Materials/Materials.json", materials(roster, parts, bosses, map_materials))
    write("Prefabs/CaptureStage.json", capture_stage())
    poses, special = part_poses(parts, v3)
    write("DataTable/ConfigPosAndSizePartUI.json", table(28, "partType", poses, specialParts=special))
