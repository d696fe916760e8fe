"""Power-up objects on the map: ice cube, molotov and its flames, wall spikes,
the hut's fan, the wind turbine, the nuke launcher and its bomb."""
from .svg import *


def ice_cube():
    return [shadow(32, 58, 24, 6), path("M8 22 L32 10 L56 22 L56 48 L32 60 L8 48 Z", "#bfeff7", stroke=INK),
            path("M8 22 L32 34 L56 22 L32 10 Z", "#e6fbff", stroke=CYAN_DARK, sw=2),
            path("M32 34 V60", None, stroke=CYAN_DARK, sw=2), path("M32 34 L56 22 L56 48 L32 60 Z", CYAN, stroke=False, extra='opacity="0.35"'),
            line(16, 30, 16, 42, WHITE, 3), line(22, 24, 34, 18, WHITE, 3)]


def ice_shard():
    return [poly([(2, 8), (14, 2), (24, 8), (14, 12)], "#bfeff7", stroke=CYAN_DARK, sw=2), line(8, 7, 15, 5, WHITE, 1.5)]


def molotov():
    return [rect(10, 14, 16, 24, "#7a9a5a", r=6, extra='fill-opacity="0.9"'), rect(14, 4, 8, 12, "#7a9a5a", r=2),
            path("M14 4 q2 -6 8 -3", None, stroke=PARCHMENT, sw=4), circle(24, 1, 3, AMBER, stroke=False),
            rect(13, 18, 4, 14, WHITE, r=2, stroke=False, extra='opacity="0.5"'), rect(10, 24, 16, 8, PARCHMENT, stroke=False)]


def fire(frame):
    # Two frames of one flame, swapped for the flicker; pivot at its foot.
    a = 0 if frame == 1 else 4
    return [path(f"M6 40 Q0 22 {12 - a} {8 + a} Q14 20 18 {4 + a} Q26 16 {24 + a} 0 Q38 20 34 40 Z", RED, sw=2.5),
            path(f"M11 40 Q8 28 {15 - a} 20 Q18 28 22 {16 + a} Q30 28 29 40 Z", AMBER, stroke=False),
            path("M15 40 Q15 32 20 28 Q25 34 24 40 Z", "#ffe9a8", stroke=False)]


def spikes():
    # One cell's row of spikes along a wall, popped up.
    b = [rect(6, 30, 86, 8, STONE_DARK, r=3)]
    for k in range(7):
        x = 10 + k * 12
        b += [poly([(x, 32), (x + 5, 6 + (k % 2) * 6), (x + 10, 32)], "#c9ccd6", sw=2.5), line(x + 5, 10 + (k % 2) * 6, x + 3, 30, WHITE, 1.5)]
    return b


def fan_housing():
    return [shadow(30, 54, 22, 5), rect(24, 30, 12, 24, STEEL_DARK, r=2), rect(14, 50, 32, 6, STEEL_DARK, r=3),
            circle(30, 28, 24, "#c9d6e3"), circle(30, 28, 19, "#3a3440", stroke=False, extra='opacity="0.35"')]


def fan_blades():
    return [path("M20 20 Q20 2 30 4 Q30 14 20 20 Z", STEEL, sw=2), path("M20 20 Q38 20 36 30 Q26 30 20 20 Z", STEEL, sw=2),
            path("M20 20 Q20 38 10 36 Q10 26 20 20 Z", STEEL, sw=2), path("M20 20 Q2 20 4 10 Q14 10 20 20 Z", STEEL, sw=2),
            circle(20, 20, 4, RED, sw=2)]


def wind():
    return [path("M4 12 H40 Q50 12 48 4", None, stroke=WHITE, sw=3, extra='opacity="0.7"'),
            path("M12 22 H56", None, stroke=WHITE, sw=3, extra='opacity="0.5"')]


def turbine_mast():
    return [shadow(20, 124, 16, 5), poly([(14, 124), (26, 124), (23, 12), (17, 12)], "#e6e2d8"),
            rect(10, 4, 20, 14, "#c9ccd6", r=6)]


def turbine_rotor():
    b = []
    for ang in (0, 120, 240):
        b.append(path("M40 40 Q36 16 40 2 Q46 18 40 40 Z", WHITE, sw=2.5, extra=f'transform="rotate({ang} 40 40)"'))
    return b + [circle(40, 40, 5, RED, sw=2)]


def nuke_launcher():
    # Sits on the hut's roof; the hatch opens and the missile climbs out.
    return [rect(6, 20, 52, 26, "#5f6b4e", r=4), rect(6, 20, 52, 8, "#77845f", r=4),
            poly([(14, 38), (22, 30), (30, 38)], GOLD, sw=1.5), poly([(34, 38), (42, 30), (50, 38)], GOLD, sw=1.5),
            line(22, 31, 22, 38, INK, 1.5), line(42, 31, 42, 38, INK, 1.5)]


def nuke_hatch():
    return [rect(2, 2, 48, 10, "#77845f", r=3), line(26, 2, 26, 12, INK, 2)]


def nuke_bomb():
    # Pointing up for the launch; rotate 180° for the fall.
    return [path("M14 4 Q24 -2 24 14 V46 H4 V14 Q4 -2 14 4 Z", "#e6e2d8"), rect(4, 24, 20, 8, GOLD, stroke=False),
            circle(14, 28, 3, INK, stroke=False), poly([(4, 40), (-4, 54), (4, 50)], RED, sw=2), poly([(24, 40), (32, 54), (24, 50)], RED, sw=2),
            path("M14 4 Q24 -2 24 14 V46 H4 V14 Q4 -2 14 4 Z", None), path("M8 48 Q14 60 20 48 Z", AMBER, sw=2)]


def nuke_blast():
    b = ['<defs><radialGradient id="nb"><stop offset="0" stop-color="#ffffff"/><stop offset="0.4" stop-color="#ffd66b"/>'
         '<stop offset="0.8" stop-color="#e8a33a" stop-opacity="0.7"/><stop offset="1" stop-color="#d6453a" stop-opacity="0"/></radialGradient></defs>',
         circle(128, 128, 126, "url(#nb)", stroke=False)]
    return b


def draw(root):
    write(root, "powerups/ice_cube", 64, 64, (32, 58), ice_cube(), "IceCube; drops from above")
    write(root, "powerups/ice_shard", 26, 14, (13, 7), ice_shard(), "scatter on impact")
    write(root, "powerups/molotov", 36, 40, (18, 24), molotov(), "Molotov bottle; spins in flight")
    for f in (1, 2):
        write(root, f"powerups/fire_{f}", 40, 42, (20, 40), fire(f), "molotov and pyroman flames, frame %d" % f)
    write(root, "powerups/spikes", 98, 40, (49, 34), spikes(), "Spikes along a wall cell; scale y to pop")
    write(root, "powerups/fan_housing", 60, 60, (30, 54), fan_housing(), "Ventilator; blades at (0, 0.203)")
    write(root, "powerups/fan_blades", 40, 40, (20, 20), fan_blades(), "spin about the centre")
    write(root, "powerups/wind", 60, 28, (30, 14), wind(), "fan and turbine gusts, blow along +x")
    write(root, "powerups/turbine_mast", 40, 130, (20, 124), turbine_mast(), "WindTurbine; rotor at (0, 0.86)")
    write(root, "powerups/turbine_rotor", 80, 80, (40, 40), turbine_rotor(), "spins about the hub")
    write(root, "powerups/nuke_launcher", 64, 48, (32, 46), nuke_launcher(), "on the hut's roof; hatch at (0, 0.2)")
    write(root, "powerups/nuke_hatch", 52, 14, (2, 7), nuke_hatch(), "hinged at its left end")
    write(root, "powerups/nuke_bomb", 36, 60, (14, 30), nuke_bomb(), "NukeActivate and NukeBomb; points up")
    write(root, "powerups/nuke_blast", 256, 256, (128, 128), nuke_blast(), "radius 1 unit; scale up and fade")
