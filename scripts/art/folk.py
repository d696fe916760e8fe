"""Townsfolk, facing left like the zombies. Farmers are assembled from parts the
game tints: legs (lower body colour), torso (torso colour), head, hands and nose
(skin colour), hair and beard (hair colour); so those parts are drawn in light
neutral greys with ink outlines, and keep their shading after a multiply.
Workers are not tinted: overalls and a barrow with a separate wheel."""
from .svg import *

W, H = 40, 40
FEET = (20, 36)  # farmer parts share one canvas and one pivot: stack them at the feet


def legs():
    return [shadow(20, 35, 10, 3), rect(14, 26, 5, 9, TINT, r=2, sw=2), rect(21, 26, 5, 9, TINT_SHADE, r=2, sw=2),
            ellipse(15, 35, 4, 2, "#6a6a6a", sw=1.5), ellipse(23, 35, 4, 2, "#6a6a6a", sw=1.5)]


def torso():
    return [path("M12 28 Q11 17 16 16 H24 Q29 17 28 28 Z", TINT, sw=2.5),
            path("M24 18 Q27 20 26 27", None, stroke=TINT_SHADE, sw=3),
            line(13, 24, 27, 24, "#9a9a9a", 2)]


def hands():
    return [circle(11, 23, 2.6, TINT, sw=1.8), circle(28, 24, 2.6, TINT_SHADE, sw=1.8)]


def head():
    return [circle(20, 10, 7.5, TINT, sw=2.5), circle(24, 11, 2, TINT_SHADE, sw=1.5),
            circle(16, 9, 1.3, INK, stroke=False), path("M14 13.5 q2 1.5 4 0", None, sw=1.3)]


HAIRS = [
    "M12.5 9 Q12 2 20 2 Q28 2 27.5 10 Q24 5 16 7 Z",                      # short
    "M12 10 Q11 1 20 1.5 Q29 2 28 14 L25 14 Q26 6 17 7 Q14 8 12 10 Z",     # bob
    "M13 7 Q15 0 21 2 Q28 1 28 9 L26 8 Q22 4 13 7 Z M20 2 l2 -3 l2 3",     # tuft
    "M12.5 8 Q13 3 20 3 Q27 3 27.5 8 H12.5 Z M10 8.5 H30",                 # cap
]
BEARDS = [
    "M13 12 Q14 19 20 19 Q25 18 26 13 Q20 16 13 12 Z",                     # full
    "M13.5 13 Q16 11 19 13 Q16 14.5 13.5 13 Z",                            # moustache
    "M14 14 Q16 20 19 16 Q17 15 14 14 Z",                                  # goatee
]
NOSES = ["M13 10 q-3 1.5 0 3", "M13.5 9 q-4 2 -1 4 q1 0 1.5 -0.5", "M14 9.5 a2 2 0 1 0 0.5 3.5"]


def part(d, shade=False):
    return [path(d, TINT_SHADE if shade else TINT, sw=2)]


def hammer():
    return [line(6, 16, 16, 6, INK, 5), line(6, 16, 16, 6, WOOD, 2.5), rect(11, 1, 10, 6, STEEL, r=1.5, sw=2,
                                                                          extra='transform="rotate(45 16 4)"')]


def worker():
    # Overalls, cap and a neckerchief; pushes the barrow in front (to the left).
    return [shadow(22, 39, 11, 3), rect(15, 28, 6, 10, "#3f5a7a", r=2, sw=2), rect(23, 28, 6, 10, "#34506e", r=2, sw=2),
            path("M13 30 Q12 19 17 18 H27 Q32 19 31 30 Z", "#4f6e94", sw=2.5), rect(17, 21, 10, 8, "#6b8bb3", r=2, sw=1.5),
            circle(22, 11, 7.5, "#d9a27c", sw=2.5), path("M14.5 9 Q15 3 22 3 Q29 3 29.5 9 Z", "#e8a33a", sw=2),
            line(12, 9, 29, 9, INK, 2.5), circle(18, 10, 1.3, INK, stroke=False), path("M15 14 q2 1.5 4 0", None, sw=1.3),
            path("M16 18 l6 4 l6 -4", None, stroke=RED, sw=2.5), circle(11, 25, 2.6, "#d9a27c", sw=1.8)]


def barrow():
    # Tub on the left of its handles; the wheel is separate, under the tub's nose.
    return [shadow(26, 34, 22, 4), line(34, 16, 52, 26, INK, 4.5), line(34, 16, 52, 26, WOOD, 2),
            path("M4 12 H38 L34 28 H10 Z", "#8a9aa8", sw=2.5), path("M6 14 H36 L35 18 H7 Z", "#b6c3cf", stroke=False),
            line(20, 28, 18, 36, INK, 3), line(32, 28, 34, 36, INK, 3)]


def barrow_wheel():
    return [circle(8, 8, 6.5, "#2a2433", sw=2.5), circle(8, 8, 2.5, STEEL, sw=1.5), line(8, 2.5, 8, 13.5, STEEL, 1.5)]


def barrow_bones():
    # The load; the game raises it as the barrow fills. Sits behind the tub's rim.
    return [ellipse(17, 12, 15, 7, IVORY, sw=2), path("M8 9 h10 M12 13 h10", None, stroke="#cfc2a4", sw=2.5),
            circle(7, 8, 2.5, IVORY, sw=1.5), circle(19, 8, 2.5, IVORY, sw=1.5)]


def draw(root):
    write(root, "folk/farmer_legs", W, H, FEET, legs(), "tint: lower body")
    write(root, "folk/farmer_torso", W, H, FEET, torso(), "tint: torso")
    write(root, "folk/farmer_hands", W, H, FEET, hands(), "tint: skin; moves with the torso")
    write(root, "folk/farmer_head", W, H, FEET, head(), "tint: skin; pivot at the feet like every farmer part")
    for i, d in enumerate(HAIRS, 1):
        write(root, f"folk/farmer_hair_{i}", W, H, FEET, part(d), "tint: hair; a hairSprites choice")
    for i, d in enumerate(BEARDS, 1):
        write(root, f"folk/farmer_beard_{i}", W, H, FEET, part(d), "tint: hair; a beardSprites choice")
    for i, d in enumerate(NOSES, 1):
        write(root, f"folk/farmer_nose_{i}", W, H, FEET, [path(d, TINT, sw=1.6)], "tint: skin; a noseSprites choice")
    write(root, "folk/farmer_hammer", 24, 20, (8, 15), hammer(), "held while Build; pivot at the grip")
    write(root, "folk/worker_body", 44, 42, (22, 39), worker(), "not tinted")
    write(root, "folk/barrow", 56, 40, (26, 34), barrow(), "wheel at (-0.125, 0.02)")
    write(root, "folk/barrow_wheel", 16, 16, (8, 8), barrow_wheel(), "spins about its centre")
    write(root, "folk/barrow_bones", 34, 20, (17, 14), barrow_bones(), "boneContent fill marker")
