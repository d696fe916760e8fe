"""Towers in nine levels. A level is a base (the building) and a turret (the gun,
drawn pointing along +x, rotated and recoiled by the game). Levels grow taller and
wider; wood at 1-2, stone from 3, a banner from 5, flags from 7, lamps and gold at 9."""
from .svg import *

W, H = 128, 200
PX, PY = 64, 176  # footprint centre, the tower's pivot
DEPTH = 26        # footprint depth


def dims(level):
    bw = 58 + 4 * (level - 1)
    bh = 60 + 6 * (level - 1)
    return bw, bh


def platform_y(level):
    """Centre of the platform's top, in canvas px."""
    bw, bh = dims(level)
    return PY + DEPTH / 2 - bh - (DEPTH + 8 + level) / 2 + 4


def mount(level):
    """Turret pivot above the tower's pivot, in world units."""
    return (PY - platform_y(level)) / PPU


def base(level):
    bw, bh = dims(level)
    x0 = PX - bw / 2
    ground = PY + DEPTH / 2
    top = ground - bh
    wood = level <= 2
    face, shade, hi_ = (WOOD, WOOD_DARK, WOOD_HI) if wood else (STONE, STONE_MID, STONE_HI)
    b = [shadow(PX, ground - 4, bw / 2 + 10, 12)]
    # A footing that flares at the bottom: wider base, taller tower.
    b.append(poly([(x0 - 6, ground), (x0 + bw + 6, ground), (x0 + bw + 2, ground - 16),
                   (x0 - 2, ground - 16)], STONE_DARK))
    b.append(rect(x0, top, bw, bh - 14, face))
    b.append(rect(x0 + bw - 12, top + 2, 10, bh - 18, shade, stroke=False))
    b.append(rect(x0 + 3, top + 2, 6, bh - 18, hi_, stroke=False))
    if wood:
        for k in range(1, 4):
            x = x0 + k * bw / 4
            b.append(line(x, top + 4, x, ground - 18, WOOD_DARK, 2))
        b.append(line(x0 + 4, top + 20, x0 + bw - 4, ground - 24, WOOD_DARK, 4))
    else:
        rows = int((bh - 20) / 14)
        for r in range(1, rows + 1):
            y = top + r * 14
            b.append(line(x0 + 2, y, x0 + bw - 2, y, STONE_DARK, 2))
            for k in range(4):
                x = x0 + (k + (0.5 if r % 2 else 0)) * bw / 4
                if x0 + 4 < x < x0 + bw - 4:
                    b.append(line(x, y - 12, x, y - 2, STONE_DARK, 2))
    b.append(rect(x0, top, bw, bh - 14, None))
    # Door and arrow slits.
    b.append(path(f"M{PX - 9} {ground - 14} v-16 a9 9 0 0 1 18 0 v16 Z", "#3a2a4a"))
    for k in range(1 if level < 4 else 2):
        sx = PX - (0 if level < 4 else 14) + 28 * k
        b.append(rect(sx - 3, top + 18, 6, 14, INK, r=3, stroke=False))
    if level >= 9:
        b.append(rect(x0, top + 10, bw, 5, GOLD, stroke=False))
        b.append(line(x0, top + 10, x0 + bw, top + 10, INK, 2))
        b.append(line(x0, top + 15, x0 + bw, top + 15, INK, 2))
    # Platform seen from above, with crenellations at the back and sides.
    pw, pd = bw + 10, DEPTH + 8 + level
    py = top - pd / 2 + 4
    b.append(rect(PX - pw / 2, py - pd / 2, pw, pd + 6, STONE_MID if not wood else WOOD_DARK, r=6))
    b.append(rect(PX - pw / 2 + 5, py - pd / 2 + 4, pw - 10, pd - 6, STONE_HI if not wood else WOOD_HI, r=4,
                  stroke=INK, sw=2))
    n = 3 + level // 3
    for k in range(n):
        mx = PX - pw / 2 + 4 + k * (pw - 14) / (n - 1)
        b.append(rect(mx, py - pd / 2 - 8, 10, 10, STONE if not wood else WOOD, r=2))
    if level >= 5:
        b += banner(PX - pw / 2 + 6, py - pd / 2 - 2, ROOF, 30 + level)
    if level >= 7:
        b += banner(PX + pw / 2 - 6, py - pd / 2 - 2, GOLD if level >= 9 else ROOF, 26 + level, True)
    if level >= 9:
        for lx in (PX - pw / 2 + 2, PX + pw / 2 - 2):
            b += [circle(lx, py + pd / 2 + 2, 10, GOLD, stroke=False, extra='opacity="0.35"'),
                  circle(lx, py + pd / 2 + 2, 5, "#ffe08a", sw=2)]
    # Level pips on the front: a count you can read without colour.
    pips = level if level <= 4 else 0
    for k in range(pips):
        b.append(circle(PX - (pips - 1) * 5 + k * 10, ground - 36, 3, GOLD, sw=1.5))
    return b


def banner(x, y, color, height, right=False):
    s = -1 if right else 1
    return [line(x, y, x, y - height, INK, 4), line(x, y, x, y - height, WOOD, 2),
            poly([(x, y - height), (x + s * 22, y - height + 5), (x + s * 16, y - height + 10),
                  (x + s * 22, y - height + 15), (x, y - height + 14)], color, sw=2)]


def turret(level):
    """Swivel head with 1..4 barrels along +x; pivot at the swivel's centre."""
    w, h = 120, 90
    cx, cy = 44, 48
    r = 17 + 1.5 * level
    barrels = [1, 1, 2, 2, 2, 3, 3, 4, 4][level - 1]
    length = 26 + 2 * level
    bw = 10 if level < 5 else 12
    metal, metal_dark = (STEEL, STEEL_DARK) if level < 9 else (GOLD, GOLD_DARK)
    b = [shadow(cx, cy + 4, r + 2, r * 0.6)]
    spread = bw + 3
    for k in range(barrels):
        oy = cy + (k - (barrels - 1) / 2) * spread
        b.append(rect(cx, oy - bw / 2, r + length, bw, metal_dark, r=2))
        b.append(rect(cx + r + length - 6, oy - bw / 2 - 2, 8, bw + 4, metal, r=2, sw=2))
    b += [circle(cx, cy, r, metal), circle(cx - 3, cy - 3, r - 6, "#c9d6e3" if level < 9 else "#ffd66b",
                                          stroke=False),
          circle(cx, cy, r * 0.4, metal_dark, sw=2)]
    if level >= 3:
        b.append(rect(cx - r - 6, cy - 6, 10, 12, WOOD_DARK, r=2, sw=2))  # ammo box
    return w, h, (cx, cy), b, (cx + r + length + 2) - cx


def level_badge():
    return [path("M4 4 H36 V22 Q36 34 20 40 Q4 34 4 22 Z", GOLD),
            path("M9 8 H31 V21 Q31 30 20 35 Q9 30 9 21 Z", "#ffd66b", stroke=False)]


def draw(root):
    for level in range(1, 10):
        write(root, f"towers/tower_base_{level}", W, H, (PX, PY), base(level),
              f"turret at (0, {mount(level):.3f})")
        w, h, pivot, body, reach = turret(level)
        write(root, f"towers/tower_turret_{level}", w, h, pivot, body,
              f"points +x; muzzle at ({reach / PPU:.3f}, 0)")
    write(root, "towers/level_badge", 40, 44, (20, 22), level_badge(), "holds textLevel")
