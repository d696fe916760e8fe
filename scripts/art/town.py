"""The town: spot markers, the ground, the hut and its door, construction and
ruins, and a few props for the fields."""
import random

from .svg import *

C = 0.77 * PPU


def spot_ground():
    # Paving under an unlocked spot; flat, no outline, so a town of them reads as a square.
    s = C - 4
    b = [rect(2, 2, s, s, STONE, r=10, stroke=STONE_MID, sw=2)]
    for i, (x, y, w, h) in enumerate([(8, 8, 40, 26), (52, 8, 38, 26), (8, 38, 26, 26),
                                      (38, 38, 52, 26), (8, 68, 46, 24), (58, 68, 32, 24)]):
        b.append(rect(x, y, w, h, STONE_HI if i % 3 == 0 else STONE, r=5, stroke=STONE_MID, sw=2))
    return b


def spot_on():
    # Build marker: a bright dashed frame and a plus, the one thing on the map that says "tap".
    s = C - 16
    return [rect(8, 8, s, s, "#ffffff", r=12, stroke=False, extra='opacity="0.18"'),
            rect(8, 8, s, s, None, r=12, stroke=PARCHMENT, sw=4,
                 extra='stroke-dasharray="12 8" opacity="0.9"'),
            circle(C / 2, C / 2, 17, GREEN), rect(C / 2 - 10, C / 2 - 3, 20, 6, WHITE, r=2, stroke=False),
            rect(C / 2 - 3, C / 2 - 10, 6, 20, WHITE, r=2, stroke=False)]


def spot_extend():
    # A locked plot: dark field with a dashed edge and a padlock with a bolt on it.
    s = C - 8
    cx, cy = C / 2, C / 2 + 4
    return [rect(4, 4, s, s, GRASS_DARK, r=12, stroke=False, extra='opacity="0.85"'),
            rect(4, 4, s, s, None, r=12, stroke=STEEL, sw=3, extra='stroke-dasharray="10 8"'),
            path(f"M{cx - 11} {cy - 6} v-8 a11 11 0 0 1 22 0 v8", None, sw=8),
            path(f"M{cx - 11} {cy - 6} v-8 a11 11 0 0 1 22 0 v8", None, stroke=STEEL, sw=4),
            rect(cx - 17, cy - 8, 34, 26, GOLD, r=6),
            rect(cx - 13, cy - 5, 26, 5, "#ffd66b", r=2, stroke=False),
            circle(cx, cy + 5, 4, INK, stroke=False)]


def ground_tile():
    # 2 × 2 units of field that tiles: tufts stay clear of the edges.
    n = 2 * PPU
    rnd = random.Random(7)
    b = [rect(0, 0, n, n, GRASS, stroke=False)]
    for _ in range(10):
        x, y = rnd.uniform(20, n - 40), rnd.uniform(20, n - 30)
        b.append(ellipse(x, y, rnd.uniform(14, 30), rnd.uniform(8, 14), GRASS_LIGHT, stroke=False,
                         extra='opacity="0.5"'))
    for _ in range(22):
        x, y = rnd.uniform(12, n - 12), rnd.uniform(12, n - 12)
        b.append(path(f"M{fmt(x - 4)} {fmt(y)} l2 -7 M{fmt(x)} {fmt(y)} l0 -9 M{fmt(x + 4)} {fmt(y)} l-2 -7",
                      None, stroke=GRASS_DARK, sw=2))
    return b


def crops():
    # A ploughed bed with rows of cabbages: the farmers' fields around the town.
    w, h = 1.5 * PPU, 1.0 * PPU
    b = [rect(4, 4, w - 8, h - 8, "#7a5a3a", r=14, stroke=WOOD_DARK, sw=3)]
    for r in range(4):
        y = 22 + r * 26
        b.append(rect(12, y - 5, w - 24, 10, "#6b4a2b", r=5, stroke=False))
        for k in range(6):
            x = 24 + k * 30 + (r % 2) * 8
            b += [circle(x, y - 2, 8, GRASS_LIGHT, sw=2), circle(x - 2, y - 4, 3, "#b6bd74", stroke=False)]
    return b


def tree():
    w, h = 96, 140
    return [shadow(48, 126, 34, 10), rect(42, 84, 14, 44, WOOD, r=4),
            circle(48, 58, 38, GRASS_DARK), circle(34, 50, 22, GRASS, stroke=False),
            circle(58, 40, 20, GRASS, stroke=False), circle(40, 36, 10, GRASS_LIGHT, stroke=False),
            circle(48, 58, 38, None)]


def bush():
    return [shadow(32, 40, 26, 8), ellipse(32, 30, 28, 18, GRASS_DARK),
            ellipse(24, 24, 12, 8, GRASS, stroke=False), ellipse(40, 26, 10, 7, GRASS, stroke=False),
            circle(20, 30, 3, RED, sw=1.5), circle(44, 34, 3, RED, sw=1.5)]


def rock():
    return [shadow(28, 34, 24, 7), path("M6 34 Q4 18 18 12 Q34 4 46 14 Q54 24 50 34 Z", STONE_MID),
            path("M16 16 Q28 9 40 14 Q30 16 20 22 Z", STONE_HI, stroke=False)]


def fence():
    # One fence segment, 0.77 units long, posts at both ends.
    w = C
    return [shadow(w / 2, 44, w / 2, 5, 0.2), rect(2, 18, w - 4, 8, WOOD, r=3), rect(2, 32, w - 4, 8, WOOD, r=3),
            rect(4, 8, 12, 40, WOOD_DARK, r=3), rect(w - 16, 8, 12, 40, WOOD_DARK, r=3),
            rect(w / 2 - 6, 12, 12, 36, WOOD_DARK, r=3)]


# The hut: footprint centre at (60, 104); walls 38 px high; door opening 30 px wide.
HW, HH = 124, 144
HCX, HCY = 62, 104
GROUND_Y = 132


def hut():
    b = [shadow(HCX, GROUND_Y - 6, 54, 14)]
    # Front wall: plaster over a timber frame.
    b += [rect(16, 90, 92, GROUND_Y - 90, "#e8d6b0"),
          rect(16, GROUND_Y - 10, 92, 10, STONE_MID, stroke=False),
          line(16, GROUND_Y - 10, 108, GROUND_Y - 10, INK, 2),
          rect(16, 90, 92, GROUND_Y - 90, None),
          line(30, 92, 30, GROUND_Y - 10, WOOD_DARK, 4), line(94, 92, 94, GROUND_Y - 10, WOOD_DARK, 4)]
    # Window with a warm light inside: dusk, somebody is home.
    b += [rect(76, 100, 14, 14, GOLD, r=2), line(83, 100, 83, 114, INK, 2), line(76, 107, 90, 107, INK, 2),
          rect(22, 100, 6, 14, WOOD, r=1, sw=2)]
    # Doorway (the door sprite sits on it).
    b += [path(f"M47 {GROUND_Y} V104 a15 12 0 0 1 30 0 V{GROUND_Y} Z", "#3a2a4a")]
    # Roof from above: front slope, back slope, ridge, chimney.
    b += [poly([(24, 26), (100, 26), (104, 42), (20, 42)], ROOF_DARK),
          poly([(20, 42), (104, 42), (118, 96), (6, 96)], ROOF),
          poly([(26, 48), (98, 48), (102, 58), (22, 58)], ROOF_HI, stroke=False),
          line(14, 70, 110, 70, ROOF_DARK, 2), line(10, 84, 114, 84, ROOF_DARK, 2),
          rect(18, 38, 88, 8, WOOD_DARK, r=4),
          rect(80, 12, 14, 26, STONE_MID, r=2), rect(77, 8, 20, 8, STONE_DARK, r=2),
          poly([(20, 42), (104, 42), (118, 96), (6, 96)], None)]
    return b


def hut_door(open_):
    # 30 × 30, pivot at the bottom centre (the doorstep).
    if open_:
        return [path("M1 30 V13 a14 12 0 0 1 28 0 V30 Z", "#1b1726", sw=2),
                rect(3, 18, 24, 12, "#3a2a4a", stroke=False, extra='opacity="0.8"'),
                rect(8, 26, 14, 4, GOLD, stroke=False, extra='opacity="0.5"'),
                poly([(1, 30), (1, 6), (-4, 10), (-4, 31)], WOOD, sw=2)]
    return [path("M1 30 V13 a14 12 0 0 1 28 0 V30 Z", WOOD),
            line(10, 5, 10, 30, WOOD_DARK, 2), line(20, 5, 20, 30, WOOD_DARK, 2),
            rect(3, 12, 24, 4, WOOD_DARK, stroke=False), rect(3, 23, 24, 4, WOOD_DARK, stroke=False),
            circle(22, 19, 2.5, GOLD, sw=1.5)]


def scaffold():
    # Shared "under construction" look of towers and huts: planks, poles and a crate.
    b = [shadow(HCX, GROUND_Y - 6, 52, 13), rect(18, GROUND_Y - 26, 88, 22, STONE_MID, r=4),
         rect(22, GROUND_Y - 24, 80, 6, STONE_HI, stroke=False)]
    for x in (26, 62, 98):
        b.append(rect(x - 4, 34, 8, GROUND_Y - 36, WOOD, r=2))
    b += [rect(14, 56, 96, 8, WOOD_HI, r=2), rect(14, 88, 96, 8, WOOD_HI, r=2),
          line(26, 60, 62, 92, WOOD_DARK, 4), line(62, 60, 98, 92, WOOD_DARK, 4),
          rect(70, GROUND_Y - 20, 26, 20, WOOD, r=2), line(70, GROUND_Y - 20, 96, GROUND_Y, WOOD_DARK, 2),
          poly([(30, 26), (44, 20), (48, 30)], AMBER, sw=2)]  # a little builder's flag
    return b


def rubble():
    rnd = random.Random(3)
    b = [shadow(HCX, GROUND_Y - 10, 52, 14)]
    for i in range(9):
        x, y = rnd.uniform(24, 96), rnd.uniform(GROUND_Y - 34, GROUND_Y - 12)
        w, h = rnd.uniform(16, 26), rnd.uniform(10, 16)
        b.append(rect(x - w / 2, y - h / 2, w, h, [STONE_MID, STONE, ROOF_DARK][i % 3], r=3))
    b += [line(30, GROUND_Y - 40, 70, GROUND_Y - 24, WOOD_DARK, 6), line(54, GROUND_Y - 46, 92, GROUND_Y - 30, WOOD, 6),
          ellipse(46, GROUND_Y - 52, 10, 7, "#5a5560", stroke=False, extra='opacity="0.5"'),
          ellipse(58, GROUND_Y - 66, 14, 9, "#5a5560", stroke=False, extra='opacity="0.35"')]
    return b


def draw(root):
    write(root, "town/spot_ground", C, C, (C / 2, C / 2), spot_ground(), "spot object: unlocked plot (ON, BUILT)")
    write(root, "town/spot_on", C, C, (C / 2, C / 2), spot_on(), "buildSpot marker (ON)")
    write(root, "town/spot_extend", C, C, (C / 2, C / 2), spot_extend(), "extendSpot marker (EXTEND), covers the plot")
    write(root, "town/ground", 2 * PPU, 2 * PPU, (PPU, PPU), ground_tile(), "tiles seamlessly")
    write(root, "town/field_crops", 1.5 * PPU, PPU, (0.75 * PPU, 0.5 * PPU), crops(), "prop")
    write(root, "town/tree", 96, 140, (48, 126), tree(), "prop")
    write(root, "town/bush", 64, 50, (32, 40), bush(), "prop")
    write(root, "town/rock", 60, 42, (28, 34), rock(), "prop")
    write(root, "town/fence", C, 54, (C / 2, 44), fence(), "prop, joins end to end")
    write(root, "town/hut", HW, HH, (HCX, HCY), hut(), "Active; door goes at (0, -0.22)")
    write(root, "town/hut_door_open", 30, 30, (15, 30), hut_door(True), "animator Active = true")
    write(root, "town/hut_door_closed", 30, 30, (15, 30), hut_door(False), "animator Active = false")
    write(root, "town/building_scaffold", HW, HH, (HCX, HCY), scaffold(), "tower or hut, state Building")
    write(root, "town/building_rubble", HW, HH, (HCX, HCY), rubble(), "tower or hut, state Destroyed")
