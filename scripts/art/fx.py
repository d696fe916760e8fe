"""Short punchy effects: shots, flashes, explosions, dust, markers. Effects may use
gradients and soft opacity; the shots keep the ink outline so they read on grass."""
import math

from .svg import *


def glow(cx, cy, r, color, name):
    return [f'<defs><radialGradient id="{name}"><stop offset="0" stop-color="{color}" stop-opacity="0.9"/>'
            f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient></defs>',
            circle(cx, cy, r, f"url(#{name})", stroke=False)]


def bullet(level):
    # Points along +x; pivot at the tip so it lands where it is aimed.
    s = [1.0, 1.25, 1.5][level - 1]
    color = [AMBER, "#ffd66b", CYAN][level - 1]
    w, h = 40 * s, 16 * s
    cy = h / 2
    return w, h, (w - 2, cy), [
        path(f"M2 {cy} L{w - 16 * s} {cy - 3 * s} L{w - 16 * s} {cy + 3 * s} Z", color, stroke=False,
             extra='opacity="0.55"'),
        ellipse(w - 10 * s, cy, 8 * s, 4.5 * s, color, sw=2), ellipse(w - 8 * s, cy - 1.5 * s, 4 * s, 1.5 * s, WHITE,
                                                                    stroke=False)]


def bomb():
    return [circle(20, 22, 14, "#3a3440"), circle(15, 17, 5, "#6a6478", stroke=False),
            rect(16, 4, 8, 6, STEEL_DARK, r=1, sw=2), path("M20 4 q4 -4 8 -2", None, stroke=WOOD, sw=2.5),
            circle(29, 2.5, 2.5, AMBER, stroke=False)]


def bomb_shadow():
    return [ellipse(20, 8, 18, 7, "#000000", stroke=False, extra='opacity="0.3"')]


def muzzle(frame):
    # Three frames: burst, star, fading puff. Points along +x from its pivot.
    if frame == 1:
        return [poly([(2, 20), (22, 8), (40, 20), (22, 32)], "#ffd66b", sw=2), poly([(8, 20), (22, 13), (32, 20), (22, 27)], WHITE, stroke=False)]
    if frame == 2:
        pts = []
        for k in range(10):
            r = 18 if k % 2 == 0 else 8
            a = math.radians(k * 36)
            pts.append((20 + r * math.cos(a), 20 + r * math.sin(a)))
        return [poly(pts, AMBER, sw=2), circle(20, 20, 6, "#ffe9a8", stroke=False)]
    return [circle(18, 20, 10, "#d9d2c4", stroke=False, extra='opacity="0.6"'), circle(28, 17, 7, "#d9d2c4", stroke=False, extra='opacity="0.4"')]


def explosion_ring():
    return [circle(64, 64, 58, None, stroke="#ffd66b", sw=10, extra='opacity="0.9"'),
            circle(64, 64, 58, None, stroke=WHITE, sw=3, extra='opacity="0.8"')]


def explosion_core():
    b = glow(64, 64, 62, "#ffb84d", "core")
    pts = []
    for k in range(14):
        r = 48 if k % 2 == 0 else 30
        a = math.radians(k * 360 / 14 + 8)
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    b += [poly(pts, AMBER), circle(64, 64, 22, "#ffe9a8", stroke=False), circle(58, 58, 10, WHITE, stroke=False)]
    return b


def debris():
    return [poly([(2, 6), (10, 2), (14, 10), (6, 14)], STONE_MID, sw=2), poly([(18, 4), (24, 2), (26, 8)], WOOD, sw=2)]


def dust():
    return [circle(22, 30, 14, "#d9cbb0", extra='opacity="0.85"', sw=2), circle(38, 26, 12, "#e6dac2", extra='opacity="0.85"', sw=2),
            circle(30, 18, 11, "#efe6d4", extra='opacity="0.85"', sw=2)]


def hit_spark():
    pts = []
    for k in range(8):
        r = 16 if k % 2 == 0 else 5
        a = math.radians(k * 45)
        pts.append((18 + r * math.cos(a), 18 + r * math.sin(a)))
    return [poly(pts, WHITE, sw=2)]


def critical():
    # Pops up over a zombie killed by a critical hit: a red burst with a skull.
    pts = []
    for k in range(16):
        r = 30 if k % 2 == 0 else 22
        a = math.radians(k * 22.5)
        pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    return [poly(pts, RED), circle(32, 29, 12, IVORY, sw=2.5), rect(26, 36, 12, 8, IVORY, r=2, sw=2.5),
            circle(27.5, 29, 3.5, INK, stroke=False), circle(36.5, 29, 3.5, INK, stroke=False),
            line(30, 38, 30, 43, INK, 1.5), line(34, 38, 34, 43, INK, 1.5)]


def range_circle():
    # Radius 1 unit; the game scales it to the tower's range.
    return [circle(128, 128, 124, WHITE, stroke=False, extra='opacity="0.08"'),
            circle(128, 128, 124, None, stroke=WHITE, sw=4, extra='stroke-dasharray="18 12" opacity="0.7"')]


def target_marker():
    return [circle(32, 32, 22, None, stroke=RED, sw=5), circle(32, 32, 22, None, stroke=INK, sw=1.5),
            line(32, 2, 32, 18, RED, 5), line(32, 46, 32, 62, RED, 5), line(2, 32, 18, 32, RED, 5), line(46, 32, 62, 32, RED, 5),
            circle(32, 32, 4, RED, sw=1.5)]


def jet_flame():
    # Under the jet man's pack, pointing down from its pivot at the nozzle.
    return [path("M4 2 Q10 30 10 30 Q16 14 16 2 Z", AMBER, sw=2), path("M7 2 Q10 18 10 18 Q13 10 13 2 Z", "#ffe9a8", stroke=False)]


def jet_rocket():
    return [path("M2 6 L10 2 V10 Z", AMBER, stroke=False, extra='opacity="0.7"'), rect(8, 3, 18, 6, STEEL, r=3, sw=2),
            poly([(24, 3), (30, 6), (24, 9)], RED, sw=2)]


def draw(root):
    for lvl in (1, 2, 3):
        w, h, pv, b = bullet(lvl)
        write(root, f"fx/bullet_{lvl}", w, h, pv, b, "tower shot; levels 1-3, 4-6, 7-9; points +x")
    write(root, "fx/bomb", 36, 36, (20, 22), bomb(), "bomber shot (Projectile)")
    write(root, "fx/bomb_shadow", 40, 16, (20, 8), bomb_shadow(), "on the ground under the bomb; shrink as it rises")
    for f in (1, 2, 3):
        write(root, f"fx/muzzle_flash_{f}", 42, 40, (2, 20), muzzle(f), "frame %d of 3; at the muzzle, points +x" % f)
    write(root, "fx/explosion_ring", 128, 128, (64, 64), explosion_ring(), "scale up and fade")
    write(root, "fx/explosion_core", 128, 128, (64, 64), explosion_core(), "scale up and fade")
    write(root, "fx/debris", 28, 16, (14, 8), debris(), "thrown by explosions")
    write(root, "fx/dust_puff", 54, 44, (30, 40), dust(), "death and walk dust")
    write(root, "fx/hit_spark", 36, 36, (18, 18), hit_spark(), "impact")
    write(root, "fx/critical", 64, 64, (32, 32), critical(), "CriticalIndicator")
    write(root, "fx/range_circle", 256, 256, (128, 128), range_circle(), "radius 1 unit")
    write(root, "fx/target_marker", 64, 64, (32, 32), target_marker(), "tower shooting focus")
    write(root, "fx/jet_flame", 20, 32, (10, 2), jet_flame(), "jet man exhaust; flicker its scale")
    write(root, "fx/jet_rocket", 32, 12, (30, 6), jet_rocket(), "EnemyProjectile; points +x")
