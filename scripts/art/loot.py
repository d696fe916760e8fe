"""Loot bags dead zombies leave, and the two pickups that fly to the wallet."""
from .svg import *


def bag(fill, shade, emblem):
    return [shadow(12, 22, 10, 3), path("M4 20 Q2 9 9 8 L7 4 H17 L15 8 Q22 9 20 20 Q12 24 4 20 Z", fill, sw=2.5),
            path("M15 10 Q20 13 18 20", None, stroke=shade, sw=3), line(8, 8, 16, 8, WOOD_DARK, 2.5)] + emblem


def bone(cx, cy, s, fill=IVORY):
    d = (f"M{cx - 6 * s} {cy} h{12 * s}")
    return [path(d, None, stroke=INK, sw=5.5 * s), path(d, None, stroke=fill, sw=2.5 * s)] + [
        circle(cx + dx * s, cy + dy * s, 2.3 * s, fill, sw=1.5 * s) for dx, dy in ((-7, -2), (-7, 2), (7, -2), (7, 2))]


def bolt(cx, cy, r, fill=STEEL, dark=STEEL_DARK):
    import math
    pts = [(cx + r * math.cos(math.radians(30 + 60 * k)), cy + r * math.sin(math.radians(30 + 60 * k))) for k in range(6)]
    return [poly(pts, fill, sw=max(1.5, r / 4)), circle(cx, cy, r * 0.42, dark, sw=max(1, r / 6))]


def draw(root):
    write(root, "loot/bag_bones", 24, 26, (12, 22), bag("#d9c9a3", "#b5a47e", bone(12, 15, 0.55)), "0.19 units")
    write(root, "loot/bag_bolts", 24, 26, (12, 22), bag("#8fa0b0", STEEL_DARK, bolt(12, 15, 4)), "0.19 units")
    write(root, "loot/bone", 24, 14, (12, 7), bone(12, 7, 1), "pickup flying to the wallet")
    write(root, "loot/bolt", 20, 20, (10, 10), bolt(10, 10, 8), "pickup flying to the wallet")
