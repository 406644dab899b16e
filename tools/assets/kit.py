"""Drawing kit shared by the picture generators: supersampled canvases, glossy fills, shapes, outlined text."""
import math
import os
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # everything is drawn at 4x and scaled down, so edges come out smooth

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
FONT_FILE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# The five star colours; the game tints score labels and effects with the same values.
STAR_RGB = [
    (250, 56, 52),
    (246, 146, 4),
    (0, 189, 255),
    (204, 0, 255),
    (100, 191, 0),
]
GOLD = (255, 200, 40)
NIGHT_TOP = (10, 12, 48)
NIGHT_BOTTOM = (52, 22, 92)
OUTLINE_PURPLE = (72, 30, 96)


def rng(seed_text):
    """A generator seeded from a name, so every picture is the same on every run."""
    seed = 0
    for ch in seed_text:
        seed = (seed * 131 + ord(ch)) % (2 ** 32)
    return random.Random(seed)


def font(size_px):
    path = FONT_FILE if os.path.exists(FONT_FILE) else FALLBACK_FONT
    return ImageFont.truetype(path, int(size_px))


def text_font(size_px):
    """DejaVu Bold: wide glyph coverage and sturdy strokes for small text in pictures."""
    return ImageFont.truetype(FALLBACK_FONT, int(size_px))


# ---------------------------------------------------------------- colour helpers

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def lighter(c, t):
    return mix(c[:3], (255, 255, 255), t)


def darker(c, t):
    return mix(c[:3], (0, 0, 0), t)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


# ---------------------------------------------------------------- canvases

def canvas(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * SS, h * SS), colour)


def mask(w, h):
    return Image.new("L", (w * SS, h * SS), 0)


def s(v):
    """Final pixels to supersampled pixels."""
    return v * SS


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def save(img, rel_path):
    path = os.path.join(ASSETS, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if rel_path.lower().endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", quality=88, optimize=True, progressive=False)
    else:
        # Quantising would band the glossy gradients; plain optimised RGBA keeps them.
        img.save(path, "PNG", optimize=True)
    return path


# ---------------------------------------------------------------- masks and fills

def vgradient(size, top, bottom, top_at=0.0, bottom_at=1.0):
    """An RGBA image filled with a vertical gradient (colours may carry alpha)."""
    w, h = size
    top = top if len(top) == 4 else rgba(top)
    bottom = bottom if len(bottom) == 4 else rgba(bottom)
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        t = (y / max(1, h - 1) - top_at) / max(1e-6, bottom_at - top_at)
        px[0, y] = mix(top, bottom, min(1.0, max(0.0, t)))
    return col.resize((w, h))


def radial(size, inner, outer, cx=0.5, cy=0.5, radius=0.5):
    """An RGBA radial gradient; radius is a fraction of the larger side."""
    w, h = size
    n = 256
    small = Image.new("RGBA", (n, n))
    px = small.load()
    inner = inner if len(inner) == 4 else rgba(inner)
    outer = outer if len(outer) == 4 else rgba(outer)
    for y in range(n):
        for x in range(n):
            d = min(1.0, math.hypot(x / n - cx, y / n - cy) / radius)
            # Quadratic fall-off: no visible edge where the gradient meets the outer colour.
            px[x, y] = mix(inner, outer, 1.0 - (1.0 - d) ** 2)
    return small.resize((w, h), Image.BILINEAR)


def fill(img, m, paint):
    """Composite `paint` (a colour or an RGBA image) onto img through mask m."""
    if isinstance(paint, tuple):
        paint = Image.new("RGBA", img.size, paint if len(paint) == 4 else rgba(paint))
    # Colour straight from the paint, coverage from paint alpha x mask: no dark fringes.
    layer = paint.convert("RGBA").copy()
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), m))
    img.alpha_composite(layer)
    return img


def grow(m, px):
    """Dilate a mask by px supersampled pixels."""
    px = int(px)
    if px <= 0:
        return m
    if px <= 3:
        return m.filter(ImageFilter.MaxFilter(2 * px + 1))
    # Rank filters cost the square of their size; a box blur followed by a steep ramp dilates
    # just as well (with rounded corners) at a fraction of the time.
    gain = 2.0 * px / 3.0
    return m.filter(ImageFilter.BoxBlur(px)).point(lambda v: min(255, int(v * gain)))


def shrink(m, px):
    """Erode a mask by px supersampled pixels."""
    if int(px) <= 0:
        return m
    return ImageChops.invert(grow(ImageChops.invert(m), px))


def soften(m, px):
    return m.filter(ImageFilter.GaussianBlur(px))


def subtract(a, b):
    return ImageChops.subtract(a, b)


def union(*ms):
    out = ms[0]
    for m in ms[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def offset(m, dx, dy):
    return ImageChops.offset(m, int(dx), int(dy))


def scale_alpha(m, factor):
    return m.point(lambda v: int(v * factor))


def shadow(img, m, dx=0, dy=6, blur=6, alpha=110, colour=(0, 0, 0)):
    """A soft drop shadow under the shape m (values in final pixels)."""
    sm = soften(offset(m, s(dx), s(dy)), s(blur) / 2)
    fill(img, scale_alpha(sm, alpha / 255), colour)


def outlined(img, rings):
    """Put rings of colour around a finished picture, e.g. [(white, 2), (dark, 4)] in final pixels."""
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    a = img.getchannel("A")
    for colour, px in sorted(rings, key=lambda r: -r[1]):
        fill(out, grow(a, s(px)), colour if len(colour) == 4 else rgba(colour))
    out.alpha_composite(img)
    return out


def glow(img, m, colour, radius, strength=1.0):
    # A square max-filter would show as a box around big shapes, so grow only a little and blur.
    g = soften(grow(m, min(s(radius) // 3, s(2))), s(radius) / 2)
    g = g.point(lambda v: min(255, int(v * strength)))
    fill(img, g, colour)


def glossy(img, m, base, light=0.45, dark=0.35, rim=2.5, shine=True, box=None):
    """The house look: a lit-from-above body with a darker rim and a soft highlight."""
    x0, y0, x1, y1 = box or m.getbbox() or (0, 0, img.width, img.height)
    h = y1 - y0
    grad = Image.new("RGBA", img.size, rgba(darker(base, dark)))
    band = vgradient((x1 - x0, h), lighter(base, light), darker(base, dark * 0.6))
    grad.paste(band, (x0, y0))
    fill(img, m, rgba(darker(base, dark + 0.15)))
    inner = shrink(m, s(rim))
    fill(img, inner, grad)
    if shine:
        hl = mask(img.width // SS, img.height // SS)
        d = ImageDraw.Draw(hl)
        w = x1 - x0
        d.ellipse((x0 + w * 0.12, y0 + h * 0.05, x1 - w * 0.12, y0 + h * 0.52), fill=255)
        hl = intersect(hl, shrink(inner, s(rim)))
        shade = vgradient(img.size, (255, 255, 255, 235), (255, 255, 255, 20), y0 / img.height, (y0 + h * 0.5) / img.height)
        fill(img, soften(hl, s(1)), shade)
    return img


def sparkle_dot(img, x, y, r, colour=(255, 255, 255), alpha=255):
    """A small four-pointed twinkle in final-pixel coordinates."""
    m = mask(img.width // SS, img.height // SS)
    d = ImageDraw.Draw(m)
    cx, cy, R = s(x), s(y), s(r)
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = R if i % 2 == 0 else R * 0.22
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=alpha)
    glow(img, m, rgba(colour, 140), r * 0.8)
    fill(img, m, colour)


# ---------------------------------------------------------------- shapes (supersampled coordinates)

def draw_rounded(m, box, radius, value=255):
    ImageDraw.Draw(m).rounded_rectangle([int(v) for v in box], radius=int(radius), fill=value)
    return m


def draw_circle(m, cx, cy, r, value=255):
    ImageDraw.Draw(m).ellipse((cx - r, cy - r, cx + r, cy + r), fill=value)
    return m


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_polygon(m, pts, radius, value=255):
    """A polygon with rounded corners: draw it shrunk, then grow it back."""
    tmp = Image.new("L", m.size, 0)
    d = ImageDraw.Draw(tmp)
    d.polygon(pts, fill=255)
    r = int(radius)
    if r > 0:
        tmp = grow(shrink(tmp, r), r)
        tmp = soften(tmp, 1)
    m.paste(value, (0, 0), tmp)
    return m


# ---------------------------------------------------------------- emblems
# Each star colour owns one emblem in every theme, so shape alone tells the colours apart.

EMBLEMS = ["heart", "star", "drop", "moon", "clover"]


def emblem_mask(size, kind, cx, cy, r):
    """A mask of the emblem `kind` centred at (cx, cy) with about radius r (supersampled)."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    if kind == "heart":
        pts = []
        for i in range(120):
            t = 2 * math.pi * i / 120
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * r / 16.5, cy - (y + 2.5) * r / 16.5))
        d.polygon(pts, fill=255)
    elif kind == "star":
        rounded_polygon(m, star_points(cx, cy + r * 0.08, r * 1.08, r * 0.5), r * 0.08)
    elif kind == "drop":
        pts = []
        for i in range(120):
            t = 2 * math.pi * i / 120
            # A teardrop: round at the bottom, pointed at the top.
            x = math.sin(t) * math.sin(t / 2) ** 1.3
            y = math.cos(t)
            pts.append((cx + x * r * 0.95, cy - y * r * 1.05 + r * 0.08))
        d.polygon(pts, fill=255)
    elif kind == "moon":
        draw_circle(m, cx, cy, r * 0.98)
        cut = Image.new("L", size, 0)
        draw_circle(cut, cx + r * 0.48, cy - r * 0.30, r * 0.80)
        m = subtract(m, cut)
    elif kind == "clover":
        rr = r * 0.44
        for a in range(4):
            ang = math.pi / 4 + a * math.pi / 2
            draw_circle(m, cx + math.cos(ang) * r * 0.50, cy + math.sin(ang) * r * 0.50, rr)
        draw_circle(m, cx, cy, r * 0.42)
    else:
        raise ValueError(kind)
    return m


# ---------------------------------------------------------------- text

def text_mask(size, txt, fnt, cx, cy, stroke=0, spacing=0):
    """Mask of text centred at (cx, cy) in supersampled pixels."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    d.text((cx, cy), txt, font=fnt, fill=255, anchor="mm", stroke_width=int(stroke), stroke_fill=255,
           align="center", spacing=spacing)
    return m


def outlined_text(img, txt, size_px, cx, cy, top, bottom, outline=OUTLINE_PURPLE, outline_px=5,
                  face=None, shadow_px=4):
    """Large game text: gradient face, thick outline, soft shadow (final-pixel arguments)."""
    fnt = face or font(s(size_px))
    body = text_mask(img.size, txt, fnt, s(cx), s(cy))
    ring = text_mask(img.size, txt, fnt, s(cx), s(cy), stroke=s(outline_px))
    shadow(img, ring, dy=shadow_px, blur=shadow_px, alpha=150)
    fill(img, ring, rgba(outline))
    box = body.getbbox() or (0, 0, img.width, img.height)
    grad = Image.new("RGBA", img.size, (0, 0, 0, 0))
    grad.paste(vgradient((img.width, box[3] - box[1] + 1), top, bottom), (0, box[1]))
    fill(img, body, grad)
    # A thin bright line along the top of the letters reads as gloss.
    hl = subtract(body, offset(body, 0, s(size_px) * 0.06))
    fill(img, soften(hl, SS), (255, 255, 255, 110))
    return img


def fit_text_size(txt, max_w, max_h, start, face_fn=font):
    size = start
    while size > 8:
        f = face_fn(s(size))
        x0, y0, x1, y1 = f.getbbox(txt)
        if (x1 - x0) <= s(max_w) and (y1 - y0) <= s(max_h):
            return size
        size -= 2
    return size


# ---------------------------------------------------------------- panels and buttons

def panel(w, h, radius=28, top=(82, 52, 150), bottom=(46, 26, 96), border=(255, 214, 120), border_px=4,
          margin=12):
    """A rounded popup panel with a light border and a soft shadow."""
    img = canvas(w, h)
    m = mask(w, h)
    draw_rounded(m, (s(margin), s(margin - 4), s(w - margin), s(h - margin - 4)), s(radius))
    shadow(img, m, dy=6, blur=8, alpha=130)
    fill(img, m, rgba(border))
    inner = shrink(m, s(border_px))
    box = inner.getbbox()
    grad = Image.new("RGBA", img.size, (0, 0, 0, 0))
    grad.paste(vgradient((box[2] - box[0], box[3] - box[1]), top, bottom), (box[0], box[1]))
    fill(img, inner, grad)
    # Top sheen.
    sheen = mask(w, h)
    draw_rounded(sheen, (box[0] + s(6), box[1] + s(4), box[2] - s(6), box[1] + (box[3] - box[1]) * 0.35), s(radius - 6))
    fill(img, soften(sheen, s(2)), (255, 255, 255, 26))
    return img
