"""Drawing helpers shared by every sprite: the palette, the ink outline, the
shadow, and the file writer. All sizes are SVG px at 128 px per world unit."""
import os

PPU = 128.0
INK = "#1b1726"
OUT = 3  # outline width, constant across the game
SHADOW_DX, SHADOW_DY = 4, 3  # light from the top left

# Palette (ART.md), plus the extensions named where they are used.
GRASS, GRASS_DARK, GRASS_LIGHT, PATH = "#6f7a45", "#58633a", "#8a8f55", "#b59b6b"
STONE, STONE_MID, STONE_DARK = "#c9b58f", "#a38f6c", "#7c6b52"
STONE_HI = "#ddcca8"
WOOD, WOOD_DARK, WOOD_HI = "#8a5a34", "#6b4a2b", "#a8744a"
ROOF, ROOF_DARK, ROOF_HI = "#c8553d", "#a3402e", "#e0735a"
SKIN_Z, SKIN_Z_DARK, SKIN_Z_LIGHT = "#8fae7a", "#6f8f62", "#a3b58c"
IVORY, STEEL, GOLD, CYAN = "#f3ead7", "#8fa7c0", "#f2b233", "#4fd1e8"
STEEL_DARK, GOLD_DARK, CYAN_DARK = "#5f7790", "#c98a1c", "#2a9fb8"
GREEN, AMBER, RED = "#5cb83a", "#e8a33a", "#d6453a"
GREEN_DARK, RED_DARK = "#2d6b1f", "#a3302a"
PARCHMENT = "#f4e6c8"
WHITE = "#ffffff"
# Tinted parts are drawn in these so that a run-time colour multiplies cleanly.
TINT, TINT_SHADE, TINT_HI = "#f2f2f2", "#c4c4c4", "#ffffff"

_written = []


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def _attrs(fill, stroke, sw, extra):
    a = f' fill="{fill}"' if fill else ' fill="none"'
    if stroke:
        a += f' stroke="{INK if stroke is True else stroke}" stroke-width="{fmt(sw)}"'
        a += ' stroke-linejoin="round" stroke-linecap="round"'
    return a + (" " + extra if extra else "")


def rect(x, y, w, h, fill, r=0, stroke=True, sw=OUT, extra=""):
    rr = f' rx="{fmt(r)}"' if r else ""
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{rr}'
            f'{_attrs(fill, stroke, sw, extra)}/>')


def ellipse(cx, cy, rx, ry, fill, stroke=True, sw=OUT, extra=""):
    return (f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"'
            f'{_attrs(fill, stroke, sw, extra)}/>')


def circle(cx, cy, r, fill, stroke=True, sw=OUT, extra=""):
    return ellipse(cx, cy, r, r, fill, stroke, sw, extra)


def path(d, fill, stroke=True, sw=OUT, extra=""):
    return f'<path d="{d}"{_attrs(fill, stroke, sw, extra)}/>'


def poly(points, fill, stroke=True, sw=OUT, extra=""):
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points) + " Z"
    return path(d, fill, stroke, sw, extra)


def line(x1, y1, x2, y2, color=INK, sw=OUT, opacity=None):
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{color}"'
            f' stroke-width="{fmt(sw)}" stroke-linecap="round"{o}/>')


def shadow(cx, cy, rx, ry, opacity=0.25):
    """The one soft shadow every standing thing casts, a little down-right."""
    return ellipse(cx + SHADOW_DX, cy + SHADOW_DY, rx, ry, "#000000", stroke=False,
                   extra=f'opacity="{opacity}"')


def hi(d_or_shape):
    """A highlight shape: no outline."""
    return d_or_shape


def write(root, name, w, h, pivot, body, note=""):
    """Writes sprites/<name>.svg. `pivot` is (px, py) in SVG px from the top left;
    it is stored as the renderer's 0..1 pivot from the bottom left."""
    px, py = pivot
    pv = (px / w, 1.0 - py / h)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="0 0 {fmt(w)} {fmt(h)}" data-pivot="{pv[0]:.3f} {pv[1]:.3f}">\n')
    text += "".join("  " + b + "\n" for b in body if b)
    text += "</svg>\n"
    file = os.path.join(root, name + ".svg")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        f.write(text)
    _written.append((name, w, h, pv, note))


def written():
    return list(_written)
