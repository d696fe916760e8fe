"""HUD icons (64 × 64, centred) and the power-up icons under the resource names the
game loads ("Icons/Powerups/icon_powerup_<id>", "background_powerup_<id>")."""
import math

from . import loot
from .svg import *


def star(cx, cy, r1, r2, n=5, rot=-90):
    return [(cx + (r1 if k % 2 == 0 else r2) * math.cos(math.radians(rot + k * 180 / n)),
             cy + (r1 if k % 2 == 0 else r2) * math.sin(math.radians(rot + k * 180 / n))) for k in range(2 * n)]


def bones():
    return loot.bone(32, 34, 2.3) + [path("M18 26 h26", None, stroke=WHITE, sw=2.5, extra='opacity="0.7"')]


def bolts():
    return loot.bolt(32, 32, 24)


def badges():
    return [poly([(20, 6), (28, 6), (32, 24), (26, 24)], RED, sw=2.5), poly([(44, 6), (36, 6), (32, 24), (38, 24)], "#3c6fd0", sw=2.5),
            circle(32, 38, 20, GOLD), poly(star(32, 38, 12, 5), "#ffd66b", sw=2)]


def energy():
    return [poly([(36, 4), (14, 36), (30, 36), (26, 60), (50, 26), (34, 26), (40, 4)], CYAN),
            poly([(34, 10), (22, 30), (28, 30)], WHITE, stroke=False, extra='opacity="0.6"')]


def population():
    return [circle(22, 22, 9, "#d9a27c"), path("M8 52 Q8 34 22 34 Q36 34 36 52 Z", "#3c8cd0"),
            circle(42, 20, 10, "#f1c9a5"), path("M26 56 Q26 34 42 34 Q58 34 58 56 Z", "#e05a3c")]


def threat():
    return [circle(32, 30, 22, SKIN_Z), circle(24, 28, 7, "#f3f0d8", sw=2.5), circle(24, 28, 2.5, INK, stroke=False),
            circle(40, 26, 5, "#f3f0d8", sw=2), circle(40, 26, 2, INK, stroke=False),
            path("M20 42 q12 6 24 -2", None, sw=3), line(28, 43, 28, 48, INK, 2), line(36, 43, 36, 48, INK, 2)]


def wave():
    return [path("M6 44 Q14 26 24 40 Q34 20 44 38 Q52 26 58 40 V56 H6 Z", "#6b3f5a"),
            path("M6 50 Q18 38 30 50 Q42 38 58 50", None, stroke=PARCHMENT, sw=3), poly([(14, 8), (14, 30), (34, 18)], RED),
            line(14, 8, 14, 36, INK, 3)]


def speed():
    return [poly([(8, 14), (30, 32), (8, 50)], PARCHMENT), poly([(30, 14), (52, 32), (30, 50)], PARCHMENT),
            rect(52, 14, 6, 36, PARCHMENT, r=2)]


def settings():
    pts = star(32, 32, 27, 20, 8, -90)
    return [poly(pts, STONE_MID), circle(32, 32, 10, INK, stroke=False), circle(32, 32, 6, STONE_HI, stroke=False)]


def daily():
    return [rect(10, 26, 44, 30, RED, r=4), rect(6, 18, 52, 12, ROOF, r=3), rect(28, 18, 8, 38, GOLD, sw=2),
            path("M32 18 Q20 4 16 12 Q14 18 32 18 Q44 18 48 12 Q44 4 32 18", GOLD, sw=2.5)]


def tower_level():
    return [rect(18, 20, 28, 36, STONE), rect(14, 14, 36, 10, STONE_MID, r=2), poly([(32, 2), (44, 12), (20, 12)], GREEN, sw=2.5),
            line(32, 4, 32, 12, INK, 2), rect(28, 40, 8, 16, "#3a2a4a", r=3, sw=2)]


def menu_towers():
    return [rect(14, 22, 36, 36, STONE), rect(10, 14, 44, 10, STONE_MID, r=2), rect(26, 40, 12, 18, "#3a2a4a", r=5, sw=2),
            rect(16, 6, 8, 10, STONE_MID, r=1), rect(40, 6, 8, 10, STONE_MID, r=1)]


def menu_troops():
    return [circle(32, 18, 11, "#f1c9a5"), path("M20 16 Q20 4 32 4 Q44 4 44 16 Z", "#e8a33a"), path("M12 58 Q12 32 32 32 Q52 32 52 58 Z", "#4f6e94")]


def menu_tasks():
    return [rect(12, 6, 40, 52, PARCHMENT, r=4), rect(22, 2, 20, 10, WOOD, r=3),
            path("M20 24 l5 5 l9 -10", None, stroke=GREEN, sw=4), line(20, 40, 44, 40, WOOD_DARK, 3), line(20, 48, 38, 48, WOOD_DARK, 3)]


def menu_library():
    return [rect(8, 12, 14, 44, "#3c6fd0", r=2), rect(24, 8, 14, 48, RED, r=2), rect(40, 16, 14, 40, GREEN, r=2, extra='transform="rotate(8 47 36)"'),
            line(10, 20, 20, 20, GOLD, 2), line(26, 16, 36, 16, GOLD, 2)]


def menu_powerups():
    return [circle(32, 32, 26, "#6b3f5a"), poly([(36, 8), (18, 36), (30, 36), (26, 56), (46, 26), (34, 26), (40, 8)], CYAN, sw=2.5)]


def button_delete():
    return [circle(32, 32, 26, RED), line(22, 22, 42, 42, WHITE, 7), line(42, 22, 22, 42, WHITE, 7)]


def build_wall():
    return [rect(6, 26, 52, 28, STONE), line(6, 40, 58, 40, STONE_DARK, 2.5), line(24, 26, 24, 40, STONE_DARK, 2.5),
            line(42, 26, 42, 40, STONE_DARK, 2.5), line(16, 40, 16, 54, STONE_DARK, 2.5), line(34, 40, 34, 54, STONE_DARK, 2.5),
            line(50, 40, 50, 54, STONE_DARK, 2.5), rect(6, 26, 52, 28, None)]


def build_hut():
    return [rect(14, 30, 36, 26, "#e8d6b0"), poly([(6, 32), (32, 8), (58, 32)], ROOF), rect(27, 38, 10, 18, WOOD, r=4, sw=2)]


def bar_back():
    return [rect(1.5, 1.5, 61, 11, "#2a2433", r=5.5, stroke=INK, sw=3)]


def bar_fill():
    return [rect(0, 0, 58, 8, WHITE, r=4, stroke=False), rect(2, 1, 54, 2.5, WHITE, r=1, stroke=False)]


# Power-up icons: drawn from the same shapes as their map objects, in the HUD size.
def pu_gunner():
    return [circle(26, 34, 16, STEEL), rect(30, 22, 28, 8, STEEL_DARK, r=2), rect(30, 32, 28, 8, STEEL_DARK, r=2),
            rect(30, 42, 28, 8, STEEL_DARK, r=2), circle(24, 32, 6, "#c9d6e3", stroke=False)]


def pu_sniper():
    return [circle(32, 32, 22, None, stroke=INK, sw=7), circle(32, 32, 22, None, stroke=RED, sw=4),
            line(32, 4, 32, 60, INK, 3), line(4, 32, 60, 32, INK, 3), circle(32, 32, 4, RED, sw=2)]


def pu_bomber():
    return [circle(30, 36, 20, "#3a3440"), circle(23, 29, 7, "#6a6478", stroke=False), rect(26, 10, 10, 8, STEEL_DARK, r=1, sw=2.5),
            path("M31 10 q6 -6 14 -3", None, stroke=WOOD, sw=3), poly(star(48, 8, 7, 3, 5), AMBER, sw=1.5)]


def pu_fan():
    return [circle(32, 32, 26, "#c9d6e3")] + [path("M32 32 Q32 8 44 10 Q44 24 32 32 Z", STEEL, sw=2.5, extra=f'transform="rotate({a} 32 32)"')
                                            for a in (0, 90, 180, 270)] + [circle(32, 32, 5, RED, sw=2)]


def pu_ice_cube():
    return [path("M8 20 L32 8 L56 20 L56 46 L32 58 L8 46 Z", "#bfeff7"), path("M8 20 L32 32 L56 20 L32 8 Z", "#e6fbff", stroke=CYAN_DARK, sw=2),
            path("M32 32 L56 20 L56 46 L32 58 Z", CYAN, stroke=False, extra='opacity="0.4"'), line(32, 32, 32, 58, CYAN_DARK, 2),
            path("M8 20 L32 8 L56 20 L56 46 L32 58 L8 46 Z", None)]


def pu_nuke():
    return [circle(32, 32, 26, GOLD)] + [path("M32 32 L20 12 A23 23 0 0 1 44 12 Z", INK, stroke=False, extra=f'transform="rotate({a} 32 32)"')
                                        for a in (0, 120, 240)] + [circle(32, 32, 6, GOLD, sw=2.5), circle(32, 32, 26, None)]


def pu_molotov():
    return [rect(20, 24, 24, 34, "#7a9a5a", r=8), rect(26, 10, 12, 16, "#7a9a5a", r=3), rect(20, 36, 24, 10, PARCHMENT, stroke=False),
            path("M30 10 Q26 0 34 2 Q32 6 38 4 Q40 10 34 10 Z", AMBER, sw=2), rect(23, 28, 5, 22, WHITE, r=2, stroke=False, extra='opacity="0.45"'),
            rect(20, 24, 24, 34, None, r=8)]


def pu_wall_spikes():
    b = [rect(4, 42, 56, 16, STONE), line(4, 50, 60, 50, STONE_DARK, 2)]
    for k in range(4):
        x = 8 + k * 13
        b.append(poly([(x, 44), (x + 6, 8 + (k % 2) * 8), (x + 12, 44)], "#c9ccd6", sw=2.5))
    return b


POWERUPS = {"gunner": (pu_gunner, "#3c6fd0"), "sniper": (pu_sniper, "#6b3f5a"), "bomber": (pu_bomber, RED),
            "fan": (pu_fan, "#4f9aa8"), "ice_cube": (pu_ice_cube, "#2a9fb8"), "nuke": (pu_nuke, "#5f6b4e"),
            "molotov": (pu_molotov, "#c86a2a"), "wall_spikes": (pu_wall_spikes, STONE_DARK)}


def background(color):
    return [rect(4, 6, 120, 120, "#000000", r=26, stroke=False, extra='opacity="0.3"'),
            rect(4, 2, 120, 120, color, r=26, sw=4), rect(14, 10, 100, 30, WHITE, r=14, stroke=False, extra='opacity="0.18"')]


def draw(root):
    hud = {"icon_bones": bones, "icon_bolts": bolts, "icon_badges": badges, "icon_energy": energy,
           "icon_population": population, "icon_threat": threat, "icon_wave": wave, "icon_speed": speed,
           "icon_settings": settings, "icon_daily": daily, "icon_tower_level": tower_level,
           "menu_towers": menu_towers, "menu_troops": menu_troops, "menu_tasks": menu_tasks,
           "menu_library": menu_library, "menu_powerups": menu_powerups, "button_delete": button_delete,
           "build_tower": menu_towers, "build_hut": build_hut, "build_wall": build_wall}
    for name, fn in hud.items():
        write(root, "hud/" + name, 64, 64, (32, 32), fn(), "HUD icon")
    write(root, "hud/bar_back", 64, 14, (32, 7), bar_back(), "world health and build bars")
    write(root, "hud/bar_fill", 58, 8, (0, 4), bar_fill(), "white: tint green/amber/red; scale x to fill")
    for pid, (fn, color) in POWERUPS.items():
        write(root, f"Icons/Powerups/icon_powerup_{pid}", 64, 64, (32, 32), fn(), "power-up icon")
        write(root, f"Icons/Powerups/background_powerup_{pid}", 128, 128, (64, 64), background(color), "behind the icon")
