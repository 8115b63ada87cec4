"""The hero editor's generated content: the hub model's collect clips, the clips its collect states
("custom_01".."custom_04") play while a part merges into the model.

Each clip lasts as long as the hub's showcase of its part type (`durationAnimParent` of the set-ups in
assets/UI/Menu/EditHeroMenu.json), so the model's pose (src/fight/rig/PuppetPose.cpp) reaches for the incoming
part at about a third of the clip, when the set-up swaps the part's mesh, shows the new part off and settles
back into the menu idle as the showcase ends.
"""

# (clip, seconds): body, head, either hand, either foot.
COLLECT_CLIPS = [
    ("Anim_Fix/Equipment/CollectPartBody", 1.2),
    ("Anim_Fix/Equipment/CollectPartHead", 1.0),
    ("Anim_Fix/Equipment/CollectPartHand", 1.1),
    ("Anim_Fix/Equipment/CollectPartLeg", 1.1),
]


def collect_clips():
    """The collect clips as (name, length, loop) entries of a clip library: played once."""
    return [(name, length, False) for name, length in COLLECT_CLIPS]
