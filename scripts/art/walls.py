"""The eleven wall shapes. Every shape is one cell (0.77 units) wide: a square
pillar in the middle and an arm to each connected side that runs to the cell's
edge with no outline on its open end, so neighbouring cells fuse into one wall.
Stone joints sit on a 1/4-cell rhythm measured from the cell's edges, so they line
up across any two shapes."""
from .svg import *

C = 0.77 * PPU          # cell size in px
LIFT = 20               # room above the cell for the raised tops
W, H = C, C + LIFT
CX, CY = C / 2, LIFT + C / 2
T, FH = 36, 18          # arm thickness and front-face height
P, PH = 40, 26          # pillar footprint and height
STEP = C / 4            # joint rhythm

# WallType order; flags are (left, top, right, bottom).
SHAPES = [
    ("Wall4", (1, 1, 1, 1)),
    ("Wall3_Top", (1, 1, 1, 0)),
    ("Wall3_Right", (0, 1, 1, 1)),
    ("Wall3_Left", (1, 1, 0, 1)),
    ("Wall3_Bottom", (1, 0, 1, 1)),
    ("Wall2_Vertical", (0, 1, 0, 1)),
    ("Wall2_Horizontal", (1, 0, 1, 0)),
    ("Wall2_Top_Right", (0, 1, 1, 0)),
    ("Wall2_Top_Left", (1, 1, 0, 0)),
    ("Wall2_Bottom_Right", (0, 0, 1, 1)),
    ("Wall2_Bottom_Left", (1, 0, 0, 1)),
]


def joints_h(x0, x1, y0, h, offset):
    """Vertical joints of one course of a horizontal run, on the cell rhythm."""
    out = []
    k = -4
    while k * STEP + offset <= x1:
        x = k * STEP + offset
        if x0 + 3 < x < x1 - 3:
            out.append(line(x, y0 + 2, x, y0 + h - 2, STONE_DARK, 2))
        k += 1
    return out


def joints_v(y0, y1, x0, w, offset):
    out = []
    k = -4
    base = LIFT - FH  # the cell's top edge as seen on the raised top surface
    while base + k * STEP + offset <= y1:
        y = base + k * STEP + offset
        if y0 + 3 < y < y1 - 3:
            out.append(line(x0 + 2, y, x0 + w - 2, y, STONE_DARK, 2))
        k += 1
    return out


def arm_h(x0, x1):
    """A horizontal arm between x0 and x1: top surface (two courses) and front face."""
    top = CY - T / 2 - FH
    b = [rect(x0, top, x1 - x0, T, STONE, stroke=False),
         rect(x0, top + T, x1 - x0, FH, STONE_MID, stroke=False),
         rect(x0, top + 3, x1 - x0, 5, STONE_HI, stroke=False),
         line(x0, top + T / 2, x1, top + T / 2, STONE_DARK, 2)]
    b += joints_h(x0, x1, top, T / 2, 0) + joints_h(x0, x1, top + T / 2, T / 2, STEP / 2)
    b += joints_h(x0, x1, top + T, FH, STEP / 4)
    b += [line(x0, top, x1, top), line(x0, top + T, x1, top + T, INK, 2),
          line(x0, top + T + FH, x1, top + T + FH)]
    return b


def arm_v(y0, y1, front):
    """A vertical arm between footprint y0 and y1; `front` draws its south face."""
    x0 = CX - T / 2
    t0, t1 = y0 - FH, y1 - FH
    b = [rect(x0, t0, T, t1 - t0, STONE, stroke=False),
         rect(x0 + 3, t0, 5, t1 - t0, STONE_HI, stroke=False),
         line(CX, t0, CX, t1, STONE_DARK, 2)]
    b += joints_v(t0, t1, x0, T / 2, 0) + joints_v(t0, t1, CX, T / 2, STEP / 2)
    if front:
        b += [rect(x0, t1, T, FH, STONE_MID, stroke=False), line(x0, t1, x0 + T, t1, INK, 2),
              line(x0, t1 + FH, x0 + T, t1 + FH)]
        b += [line(x0, t1, x0, t1 + FH), line(x0 + T, t1, x0 + T, t1 + FH)]
    b += [line(x0, t0, x0, t1), line(x0 + T, t0, x0 + T, t1)]
    return b


def pillar():
    x0, top = CX - P / 2, CY - P / 2 - PH
    return [rect(x0, top + P, P, PH, STONE_MID, r=3),
            rect(x0, top + P + PH - 9, P, 9, STONE_DARK, stroke=False, extra='opacity="0.5"'),
            line(x0 + P / 2, top + P + 2, x0 + P / 2, top + P + PH - 2, STONE_DARK, 2),
            rect(x0 - 3, top - 2, P + 6, P + 4, STONE, r=6),
            rect(x0 + 4, top + 4, P - 8, P - 10, STONE_HI, r=4, stroke=False),
            rect(x0 + 10, top + 10, P - 20, P - 22, STONE, r=3, stroke=False)]


def shape(flags):
    left, top, right, bottom = flags
    b = []
    # Shadows first, clipped by the canvas at the open ends so joins stay clean.
    if left:
        b.append(rect(0, CY - T / 2 + 4, CX, T, "#000000", stroke=False, extra='opacity="0.2"'))
    if right:
        b.append(rect(CX, CY - T / 2 + 4, C - CX, T, "#000000", stroke=False,
                      extra='opacity="0.2"'))
    b.append(shadow(CX, CY + 4, P / 2 + 6, P / 2 - 4, 0.25))
    if top:
        b += arm_v(LIFT, CY - P / 2, False)
    if left:
        b += arm_h(0, CX - P / 2 + 2)
    if right:
        b += arm_h(CX + P / 2 - 2, C)
    b += pillar()
    if bottom:
        b += arm_v(CY + P / 2, LIFT + C, True)
    return b


def rubble():
    b = [shadow(CX, CY + 10, 36, 14)]
    stones = [(-26, 4, 20, 14), (-6, 8, 24, 16), (16, 2, 18, 14), (-16, -6, 18, 13),
              (6, -8, 20, 14), (-2, -18, 14, 11)]
    for dx, dy, w, h in stones:
        b.append(rect(CX + dx - w / 2, CY + dy - h / 2, w, h, STONE_MID, r=3))
        b.append(rect(CX + dx - w / 2 + 3, CY + dy - h / 2 + 2, w - 8, 4, STONE_HI, stroke=False))
    return b


def draw(root):
    for name, flags in SHAPES:
        write(root, "walls/" + name, W, H, (CX, CY), shape(flags),
              "joins " + "+".join(s for s, f in zip(("left", "top", "right", "bottom"), flags) if f))
    write(root, "walls/wall_rubble", W, H, (CX, CY), rubble(), "Destroyed")
