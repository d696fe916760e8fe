"""Zombies, drawn facing left (the game mirrors them). A zombie is a body (legs and
clothes, pivot at the feet), a head (pivot at the neck) and two arms reaching
forward (pivot at the shoulder). Groups differ by silhouette first: hat or hair,
shoulder width, coat length, what they carry."""
from .svg import *

BW, BH = 72, 72
FEET = (36, 64)
NECK = (36, 30)      # head goes here: (0, 0.266) above the feet
SHOULDER = (40, 36)  # arms go here: (0.031, 0.219) above the feet
HW, HH = 60, 60
HN = (30, 50)        # neck point in the head's canvas

# Per group: clothes (top, top shade, trousers), build (shoulder half-width, coat
# length, slim skirt), a detail drawer.
GROUPS = {
    "none": ("#7d7466", "#625a4f", "#5a6478", 12, 0, None),
    "director": ("#4e3f5e", "#3a2f47", "#3a2f47", 12, 0, "tie"),
    "doctor": ("#dfe2e0", "#b9bdbb", "#6a7488", 12, 14, "coat"),
    "firefighter": ("#a3905a", "#857548", "#857548", 15, 8, "stripes"),
    "cop": ("#4a5878", "#39445e", "#2f3850", 12, 0, "badge"),
    "footballer": ("#7a5a8a", "#5f466b", "#d9d4c8", 17, 0, "number"),
    "constructionworker": ("#b9834f", "#946840", "#5a6a86", 14, 0, "vest"),
    "woman": ("#8f6a8f", "#735573", "#8f6a8f", 10, 0, "skirt"),
    "redneck": ("#5a6a8a", "#47546e", "#5a6a86", 13, 0, "overalls"),
    "punk": ("#3a3440", "#2a252e", "#4d5870", 12, 0, "studs"),
    "pyroman": ("#6e6a55", "#575443", "#575443", 14, 6, "tank"),
    "jetman": ("#5d6b78", "#48545e", "#48545e", 13, 0, "jetpack"),
}


def legs(trousers, dangling=False):
    y = FEET[1]
    if dangling:  # hovering: toes pointing down
        return [rect(27, 44, 9, 18, trousers, r=4), rect(37, 44, 9, 16, trousers, r=4),
                ellipse(30, 63, 6, 4, INK, stroke=False), ellipse(41, 61, 6, 4, INK, stroke=False)]
    return [shadow(FEET[0], y - 1, 17, 5),
            rect(37, 46, 9, y - 48, trousers, r=3), ellipse(40, y - 2, 7, 4, "#3a3440", sw=2),
            rect(26, 46, 9, y - 48, trousers, r=3), ellipse(27, y - 2, 8, 4, "#3a3440", sw=2)]


def torso(top, shade, half, coat, detail):
    cx = 36
    bottom = 50 + coat
    if detail == "skirt":
        shape = poly([(cx - 8, 30), (cx + 8, 30), (cx + 16, 56), (cx - 16, 56)], top)
    else:
        shape = path(f"M{cx - half} {bottom} L{cx - half + 1} 36 Q{cx - half} 29 {cx - 6} 29 "
                     f"H{cx + 6} Q{cx + half} 29 {cx + half - 1} 36 L{cx + half} {bottom} Z", top)
    b = []
    if detail == "tank":
        b += [rect(cx + 8, 26, 16, 30, "#a34a3a", r=7), rect(cx + 11, 29, 5, 22, "#c86a55", r=2, stroke=False)]
    if detail == "jetpack":
        b += [rect(cx + 8, 24, 18, 28, STEEL_DARK, r=5), rect(cx + 12, 50, 10, 6, INK, r=2, stroke=False),
              circle(cx + 17, 31, 4, AMBER, sw=2)]
    b.append(shape)
    b.append(path(f"M{cx + half - 5} 33 L{cx + half - 4} {bottom - 2}", None, stroke=shade, sw=5))
    if detail == "tie":
        b += [poly([(cx - 4, 30), (cx + 4, 30), (cx, 36)], "#e8e4dc", sw=2),
              poly([(cx - 2, 34), (cx + 2, 34), (cx + 3, 46), (cx, 49), (cx - 3, 46)], "#9a3a3a", sw=2)]
    elif detail == "coat":
        b += [line(cx, 31, cx, bottom - 1, "#b9bdbb", 2), circle(cx - 4, 40, 1.5, INK, stroke=False),
              path(f"M{cx - 8} 31 Q{cx - 10} 42 {cx - 2} 44", None, stroke="#4a4a58", sw=2),
              circle(cx - 2, 44, 2.5, STEEL, sw=1.5)]
    elif detail == "stripes":
        b += [rect(cx - half + 1, 42, 2 * half - 2, 4, "#e8e0a8", stroke=False),
              rect(cx - half + 1, 52, 2 * half - 2, 4, "#e8e0a8", stroke=False)]
    elif detail == "badge":
        b += [poly([(cx - 6, 33), (cx - 2, 33), (cx - 2, 37), (cx - 4, 39), (cx - 6, 37)], GOLD, sw=1.5),
              rect(cx - half + 1, 46, 2 * half - 2, 4, INK, stroke=False)]
    elif detail == "number":
        b += [rect(cx - 4, 35, 8, 10, None, stroke="#d9d4c8", sw=2.5)]
    elif detail == "vest":
        b += [rect(cx - half + 1, 31, 7, bottom - 32, "#d9a04a", stroke=False),
              rect(cx + half - 8, 31, 7, bottom - 32, "#d9a04a", stroke=False),
              rect(cx - half + 1, 42, 2 * half - 2, 3, "#eee6c0", stroke=False)]
    elif detail == "overalls":
        b += [rect(cx - 9, 38, 18, 13, "#5a6a86", sw=2), line(cx - 7, 30, cx - 7, 39, "#5a6a86", 3),
              line(cx + 7, 30, cx + 7, 39, "#5a6a86", 3), circle(cx - 7, 40, 1.5, GOLD, stroke=False)]
    elif detail == "studs":
        for k in range(4):
            b.append(circle(cx - half + 4 + k * (2 * half - 8) / 3, 32, 1.5, "#c9ccd6", stroke=False))
        b.append(line(cx - 6, 30, cx + 2, 50, "#55505e", 2))
    elif detail == "tank":
        b.append(path(f"M{cx + 10} 50 Q{cx} 56 {cx - 10} 48", None, stroke=INK, sw=3))
    # A torn hem: zombies are not dressed with care.
    b.append(path(f"M{cx - half + 3} {bottom} l3 -4 l3 4", None, stroke=shade, sw=2))
    return b


def body(group):
    top, shade, trousers, half, coat, detail = GROUPS[group]
    b = legs(trousers, dangling=(group == "jetman"))
    if group == "jetman":
        b.insert(0, shadow(FEET[0], FEET[1] + 2, 12, 3, 0.15))
    b += torso(top, shade, half, coat, detail)
    return b


def face(cx, cy, r):
    """Skin disc with the face on the left: a big eye, a small eye, a crooked mouth."""
    return [circle(cx, cy, r, SKIN_Z), path(f"M{cx + r - 6} {cy - r + 8} q5 6 0 14", None, stroke=SKIN_Z_DARK, sw=4),
            circle(cx - r * 0.45, cy - 2, 4.2, "#f3f0d8", sw=2), circle(cx - r * 0.5, cy - 2, 1.6, INK, stroke=False),
            circle(cx - r * 0.05, cy - 3, 2.8, "#f3f0d8", sw=1.5), circle(cx - r * 0.05, cy - 3, 1, INK, stroke=False),
            path(f"M{cx - r * 0.7} {cy + 6} q5 3 11 -1", None, sw=2),
            line(cx - r * 0.45, cy + 5, cx - r * 0.45, cy + 8, INK, 1.5)]


def head(group):
    cx, cy, r = 30, 36, 13
    b = []
    if group == "woman":  # long hair behind the head
        b.append(path(f"M{cx - 8} {cy - 12} Q{cx + 20} {cy - 18} {cx + 16} {cy + 14} L{cx + 4} {cy + 12} Z", "#7a5a3a"))
    if group == "firefighter":  # long back brim
        b.append(ellipse(cx + 4, cy - 6, 21, 8, "#8a3a30"))
    b += face(cx, cy, r)
    if group == "none":
        b += [path(f"M{cx - 2} {cy - r} q2 -6 6 -5", None, sw=2), path(f"M{cx + 4} {cy - r + 1} q3 -5 7 -3", None, sw=2)]
    elif group == "director":
        b.append(path(f"M{cx - r} {cy - 3} Q{cx - r} {cy - r - 4} {cx + 2} {cy - r - 3} Q{cx + r + 3} {cy - r} {cx + r} {cy + 2} "
                      f"L{cx + r - 3} {cy - 4} Q{cx - 2} {cy - 10} {cx - r} {cy - 3} Z", "#2e2838"))
    elif group == "doctor":
        b += [path(f"M{cx - r} {cy - 6} Q{cx} {cy - 12} {cx + r} {cy - 5}", None, stroke="#4a4a58", sw=3),
              circle(cx - 6, cy - 9, 5, "#d9e2ea", sw=2), circle(cx - 7, cy - 10, 1.5, WHITE, stroke=False),
              path(f"M{cx - r + 1} {cy + 3} H{cx + 2} V{cy + 11} Q{cx - 6} {cy + 14} {cx - r + 2} {cy + 9} Z", "#9fc4c8", sw=2)]
    elif group == "firefighter":
        b += [path(f"M{cx - r - 2} {cy - 4} Q{cx - r} {cy - r - 8} {cx + 2} {cy - r - 7} Q{cx + r + 4} {cy - r - 6} {cx + r + 2} {cy - 4} Z", "#a3402e"),
              rect(cx - 8, cy - r - 9, 9, 11, GOLD, r=2, sw=2), line(cx - 4, cy - r - 6, cx - 4, cy - r, "#8a3a30", 2)]
    elif group == "cop":
        b += [rect(cx - r, cy - r - 6, 2 * r + 2, 10, "#39445e", r=3), poly([(cx - r - 8, cy - 5), (cx - r + 2, cy - 8), (cx - r + 4, cy - 4)], INK, sw=2),
              rect(cx - r + 2, cy - 7, 2 * r - 2, 3, INK, stroke=False), circle(cx - 2, cy - r - 1, 2.5, GOLD, sw=1.5)]
    elif group == "footballer":
        b += [path(f"M{cx - r - 1} {cy} Q{cx - r - 2} {cy - r - 5} {cx + 2} {cy - r - 4} Q{cx + r + 5} {cy - r} {cx + r + 3} {cy + 8} L{cx + 2} {cy + 8} L{cx - 4} {cy} Z", "#d9d4c8"),
              line(cx - 2, cy - r - 3, cx + r, cy + 4, "#7a5a8a", 3),
              path(f"M{cx - r - 2} {cy - 3} H{cx - 4} M{cx - r - 1} {cy + 3} H{cx - 4} M{cx - r + 2} {cy - 6} V{cy + 7}", None, stroke=INK, sw=2.5)]
    elif group == "constructionworker":
        b += [path(f"M{cx - r - 1} {cy - 6} Q{cx - r} {cy - r - 7} {cx + 1} {cy - r - 6} Q{cx + r + 2} {cy - r - 5} {cx + r + 1} {cy - 6} Z", "#c8b04a"),
              rect(cx - r - 6, cy - 8, 2 * r + 9, 4, "#c8b04a", r=2, sw=2), line(cx, cy - r - 6, cx, cy - 8, "#a08a34", 2)]
    elif group == "woman":
        b += [path(f"M{cx - r} {cy - 2} Q{cx - r + 2} {cy - r - 5} {cx + 4} {cy - r - 3} Q{cx + r + 2} {cy - r} {cx + r + 1} {cy + 2} "
                   f"Q{cx + 2} {cy - 11} {cx - r} {cy - 2} Z", "#7a5a3a"),
              circle(cx + r + 1, cy - r + 1, 6, "#7a5a3a"), poly([(cx + 4, cy - r - 4), (cx + 12, cy - r - 9), (cx + 12, cy - r + 1)], "#b35a6a", sw=2)]
    elif group == "redneck":
        b += [path(f"M{cx - r + 1} {cy + 1} Q{cx - r + 4} {cy + r + 9} {cx + 4} {cy + r + 4} Q{cx + 10} {cy + 8} {cx + 6} {cy + 2} Z", "#8a5a3a"),
              path(f"M{cx - r + 1} {cy - 5} Q{cx - r + 1} {cy - r - 6} {cx + 2} {cy - r - 5} Q{cx + r + 2} {cy - r - 4} {cx + r} {cy - 5} Z", "#c8553d"),
              rect(cx - r + 3, cy - r - 5, 12, 8, IVORY, r=2, sw=2), rect(cx + 4, cy - 8, 16, 4, "#a3402e", r=2, sw=2)]
    elif group == "punk":
        b.append(poly([(cx - 6, cy - r + 2), (cx - 8, cy - r - 14), (cx - 1, cy - r - 2), (cx + 1, cy - r - 16),
                       (cx + 5, cy - r - 1), (cx + 9, cy - r - 13), (cx + 10, cy - r + 3)], "#a05a8a"))
        b.append(circle(cx + r - 4, cy + 2, 2.2, "#c9ccd6", sw=1.5))
    elif group == "pyroman":
        b += [path(f"M{cx - r - 2} {cy - 4} Q{cx - r} {cy - r - 4} {cx + 2} {cy - r - 3} Q{cx + r + 3} {cy - r} {cx + r + 2} {cy + 4} Q{cx} {cy + r + 3} {cx - r - 2} {cy + 6} Z", "#55524a"),
              circle(cx - 8, cy - 3, 5, "#e8a33a", sw=2), circle(cx + 2, cy - 3, 4, "#e8a33a", sw=2),
              rect(cx - r - 8, cy + 3, 12, 9, STEEL_DARK, r=3, sw=2), line(cx - r - 6, cy + 5, cx - r - 6, cy + 10, INK, 1.5)]
    elif group == "jetman":
        b += [path(f"M{cx - r} {cy - 1} Q{cx - r} {cy - r - 5} {cx + 2} {cy - r - 4} Q{cx + r + 3} {cy - r - 2} {cx + r + 1} {cy + 6} L{cx + 4} {cy + 4} Z", "#8a6a4a"),
              rect(cx - r - 3, cy - 9, 20, 8, "#4a4a58", r=4, sw=2), circle(cx - 9, cy - 5, 3, CYAN, stroke=False),
              circle(cx, cy - 5, 3, CYAN, stroke=False)]
    return b


def arm(front):
    skin, dark = (SKIN_Z, SKIN_Z_DARK) if front else (SKIN_Z_DARK, "#5a7550")
    # From the shoulder (right) forward to the left, hand with three fingers.
    return [path("M40 6 Q26 4 12 8 L12 14 Q26 12 40 14 Z", skin),
            path("M14 7 l-8 -2 M13 11 l-9 0 M14 14 l-8 2", None, stroke=INK, sw=5),
            path("M14 7 l-8 -2 M13 11 l-9 0 M14 14 l-8 2", None, stroke=skin, sw=2.5),
            line(24, 11, 36, 11, dark, 2)]


def meatball_body():
    w, h = 110, 100
    cx, feet = 55, 92
    return w, h, (cx, feet), [
        shadow(cx, feet - 1, 40, 8),
        rect(30, 70, 14, 20, "#5a6478", r=5), rect(64, 70, 14, 20, "#5a6478", r=5),
        ellipse(36, feet - 2, 10, 5, "#3a3440"), ellipse(72, feet - 2, 10, 5, "#3a3440"),
        ellipse(cx, 50, 44, 34, SKIN_Z), ellipse(cx - 8, 56, 30, 22, SKIN_Z_LIGHT, stroke=False),
        path(f"M{cx - 40} 42 Q{cx} 26 {cx + 40} 42 L{cx + 38} 58 Q{cx} 46 {cx - 38} 58 Z", "#8a6f5a", sw=3),
        path(f"M{cx + 30} 30 q10 18 0 40", None, stroke=SKIN_Z_DARK, sw=5),
        path(f"M{cx - 18} 62 l6 4 l6 -4 l6 4", None, sw=2),  # stitches across the belly
        circle(cx - 10, 70, 2.5, SKIN_Z_DARK, stroke=False), ellipse(cx, 50, 44, 34, None)]


def meatball_head():
    cx, cy, r = 24, 26, 11
    return 48, 40, (24, 36), [circle(cx, cy, r, SKIN_Z), circle(cx - 5, cy - 2, 3.2, "#f3f0d8", sw=2),
                               circle(cx - 5, cy - 2, 1.3, INK, stroke=False), path(f"M{cx - 9} {cy + 5} h10", None, sw=2.5),
                               path(f"M{cx - 2} {cy - r} l2 4 l2 -4 l2 4", None, sw=1.5)]


def meatball_arm():
    return [path("M52 8 Q30 2 12 10 L14 24 Q32 18 52 24 Z", SKIN_Z), circle(12, 17, 9, SKIN_Z),
            line(24, 14, 44, 14, SKIN_Z_DARK, 3)]


def truck():
    w, h = 150, 112
    ground = 100
    b = [shadow(75, ground - 4, 64, 10)]
    b += [rect(46, 44, 92, 38, "#6a5a4e", r=6),          # bed
          rect(50, 48, 84, 8, "#85735f", r=3, stroke=False)]
    for k in range(5):  # planks nailed on as armour
        b.append(line(56 + k * 18, 46, 60 + k * 18, 80, "#4e4238", 3))
    b += [poly([(60, 44), (66, 30), (72, 44)], STEEL, sw=2), poly([(92, 44), (98, 28), (104, 44)], STEEL, sw=2),
          poly([(120, 44), (126, 32), (132, 44)], STEEL, sw=2)]
    b += [path("M16 82 V56 Q16 46 26 44 L38 28 H62 V82 Z", "#5f7a6a"),  # cab, facing left
          path("M40 32 H58 V50 H30 Z", "#2a3a44", sw=2), circle(48, 42, 6, SKIN_Z, sw=2),
          circle(45, 41, 1.5, INK, stroke=False), rect(18, 58, 8, 6, AMBER, r=2, sw=2),
          poly([(4, 86), (16, 60), (22, 60), (14, 88)], STEEL_DARK),  # ram
          line(8, 74, 18, 74, INK, 2)]
    for x in (34, 118):
        b += [circle(x, ground - 14, 14, "#2a2433"), circle(x, ground - 14, 6, STEEL, sw=2)]
    return w, h, (75, ground - 6), b


def flag():
    # Carried over the shoulder; the game writes the flag text on the cloth.
    return [line(10, 92, 10, 6, INK, 6), line(10, 92, 10, 6, WOOD, 3),
            path("M12 8 H84 Q78 26 84 44 H12 Z", PARCHMENT), path("M14 10 H80 Q76 12 78 16 H14 Z", WHITE, stroke=False,
                                                               extra='opacity="0.6"'),
            path("M12 8 H84 Q78 26 84 44 H12 Z", None)]


def frozen():
    return [path("M6 70 L4 20 L20 6 L56 4 L70 18 L68 70 Z", CYAN, stroke=CYAN_DARK, sw=3,
                 extra='fill-opacity="0.35"'),
            path("M12 20 L22 10 L40 9", None, stroke=WHITE, sw=4, extra='opacity="0.8"'),
            path("M58 30 L62 50", None, stroke=WHITE, sw=3, extra='opacity="0.6"'),
            path("M6 70 L4 20 L20 6 L56 4 L70 18 L68 70 Z", None, stroke=INK, sw=2, extra='opacity="0.6"')]


def draw(root):
    for g in GROUPS:
        write(root, f"zombies/{g}_body", BW, BH, FEET, body(g), "head at (0, 0.266), arms at (0.031, 0.219)")
        write(root, f"zombies/{g}_head", HW, HH, HN, head(g), "pivot at the neck")
    write(root, "zombies/arm_front", 48, 24, (40, 10), arm(True), "pivot at the shoulder, reaches to -x")
    write(root, "zombies/arm_back", 48, 24, (40, 10), arm(False), "behind the body")
    w, h, pv, b = meatball_body()
    write(root, "zombies/meatball_body", w, h, pv, b, "head at (0, 0.48), arms at (0.02, 0.36)")
    w, h, pv, b = meatball_head()
    write(root, "zombies/meatball_head", w, h, pv, b, "pivot at the neck")
    write(root, "zombies/meatball_arm", 60, 32, (52, 16), meatball_arm(), "pivot at the shoulder")
    w, h, pv, b = truck()
    write(root, "zombies/truck", w, h, pv, b, "single piece; shakes as it drives")
    write(root, "zombies/flag", 90, 96, (10, 92), flag(), "pivot at the pole's foot, in the hand")
    write(root, "zombies/frozen", 74, 76, (37, 70), frozen(), "frozenEffect, over the body at the feet")
