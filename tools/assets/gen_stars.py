#!/usr/bin/python3
"""Board pieces: four themes x five colours, each colour with its own emblem, plus selection frames."""
import math

from PIL import Image, ImageDraw

import kit
from kit import s

CELL = 72      # a board cell is about 72 design pixels
FRAME = 84     # selection frames overhang the piece so the glow shows around it
THEMES = ["star", "nature", "sweet", "animal"]


def emblem_on(img, kind, cx, cy, r, colour, ink=(255, 255, 255)):
    """Stamp an emblem with a coloured drop shadow so it reads as embossed."""
    m = kit.emblem_mask(img.size, kind, cx, cy, r)
    kit.fill(img, kit.soften(kit.offset(m, 0, s(1.5)), s(1)), kit.rgba(kit.darker(colour, 0.55), 200))
    kit.fill(img, m, kit.rgba(ink))
    # A slight tint at the foot of the emblem keeps it glossy rather than flat.
    foot = kit.subtract(m, kit.offset(m, 0, -s(2)))
    kit.fill(img, foot, kit.rgba(kit.lighter(colour, 0.6), 160))


def body_star(idx):
    """Theme 1: a glossy rounded tile with a star twinkle in its corner."""
    c = kit.STAR_RGB[idx]
    img = kit.canvas(CELL, CELL)
    m = kit.mask(CELL, CELL)
    kit.draw_rounded(m, (s(4), s(4), s(CELL - 4), s(CELL - 4)), s(16))
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.glossy(img, m, c, rim=2.5)
    emblem_on(img, kit.EMBLEMS[idx], s(36), s(38), s(17), c)
    kit.sparkle_dot(img, 56, 15, 4.5)
    return img


def body_nature(idx):
    """Theme 2: a flower; petals in the colour, emblem on a cream heart."""
    c = kit.STAR_RGB[idx]
    img = kit.canvas(CELL, CELL)
    m = kit.mask(CELL, CELL)
    cx = cy = s(36)
    for i in range(8):
        a = math.pi * 2 * i / 8 + math.pi / 8
        kit.draw_circle(m, cx + math.cos(a) * s(21), cy + math.sin(a) * s(21), s(12))
    kit.draw_circle(m, cx, cy, s(24))
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.glossy(img, m, c, rim=2.2, shine=False)
    # Petal veins: darker lines from the centre.
    veins = kit.mask(CELL, CELL)
    d = ImageDraw.Draw(veins)
    for i in range(8):
        a = math.pi * 2 * i / 8 + math.pi / 8
        d.line((cx + math.cos(a) * s(19), cy + math.sin(a) * s(19), cx + math.cos(a) * s(29), cy + math.sin(a) * s(29)),
               fill=255, width=int(s(1.5)))
    kit.fill(img, kit.soften(veins, s(0.5)), kit.rgba(kit.darker(c, 0.3), 150))
    heart = kit.mask(CELL, CELL)
    kit.draw_circle(heart, cx, cy, s(18))
    kit.fill(img, kit.grow(heart, s(1.5)), kit.rgba(kit.darker(c, 0.35)))
    kit.fill(img, heart, kit.vgradient(img.size, (255, 250, 226), (250, 216, 150), 0.3, 0.75))
    emblem_on(img, kit.EMBLEMS[idx], cx, cy + s(1), s(12.5), c, ink=kit.darker(c, 0.12))
    hl = kit.mask(CELL, CELL)
    ImageDraw.Draw(hl).ellipse((cx - s(11), cy - s(16), cx + s(3), cy - s(9)), fill=255)
    kit.fill(img, kit.soften(hl, s(1.5)), (255, 255, 255, 150))
    return img


def body_sweet(idx):
    """Theme 3: a round peppermint-style candy with a striped rim and a glossy centre."""
    c = kit.STAR_RGB[idx]
    img = kit.canvas(CELL, CELL)
    cx = cy = s(36)
    m = kit.mask(CELL, CELL)
    kit.draw_circle(m, cx, cy, s(32))
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.glossy(img, m, c, rim=2.0, shine=False)
    stripes = kit.mask(CELL, CELL)
    d = ImageDraw.Draw(stripes)
    n = 10
    for i in range(n):
        a0 = 360 * i / n
        # Curved wedges read as a twisted candy.
        pts = []
        for k in range(13):
            t = k / 12
            a = math.radians(a0 + t * 18 + 14 * t * t)
            r = s(14 + 17 * t)
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        for k in range(12, -1, -1):
            t = k / 12
            a = math.radians(a0 + 14 + t * 18 + 14 * t * t)
            r = s(14 + 17 * t)
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        d.polygon(pts, fill=255)
    stripes = kit.intersect(stripes, kit.shrink(m, s(2.5)))
    kit.fill(img, stripes, (255, 255, 255, 215))
    centre = kit.mask(CELL, CELL)
    kit.draw_circle(centre, cx, cy, s(19))
    kit.fill(img, kit.grow(centre, s(1.5)), kit.rgba(kit.darker(c, 0.3)))
    kit.glossy(img, centre, kit.lighter(c, 0.05), rim=1.0, light=0.35, dark=0.2, shine=False)
    emblem_on(img, kit.EMBLEMS[idx], cx, cy + s(1), s(13), c)
    # Hard candy shine: a crescent highlight over the whole sweet.
    hl = kit.mask(CELL, CELL)
    ImageDraw.Draw(hl).ellipse((cx - s(24), cy - s(28), cx + s(10), cy - s(14)), fill=255)
    kit.fill(img, kit.soften(hl, s(2)), (255, 255, 255, 120))
    return img


# Animal heads: one per colour, each with its own ears so the outline differs too.
ANIMALS = ["cat", "bear", "bunny", "mouse", "frog"]


def animal_silhouette(size, idx, ox=0, oy=0):
    """Head and ears of the animal for colour idx (supersampled mask), centred on a 72 px cell."""
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    cx, cy = s(36) + ox, s(40) + oy
    kind = ANIMALS[idx]
    if kind == "cat":
        kit.rounded_polygon(m, [(cx - s(28), cy - s(4)), (cx - s(25), cy - s(33)), (cx - s(6), cy - s(20))], s(3))
        kit.rounded_polygon(m, [(cx + s(28), cy - s(4)), (cx + s(25), cy - s(33)), (cx + s(6), cy - s(20))], s(3))
    elif kind == "bear":
        kit.draw_circle(m, cx - s(20), cy - s(21), s(10))
        kit.draw_circle(m, cx + s(20), cy - s(21), s(10))
    elif kind == "bunny":
        d.ellipse((cx - s(19), cy - s(38), cx - s(7), cy - s(8)), fill=255)
        d.ellipse((cx + s(7), cy - s(38), cx + s(19), cy - s(8)), fill=255)
    elif kind == "mouse":
        kit.draw_circle(m, cx - s(21), cy - s(18), s(12))
        kit.draw_circle(m, cx + s(21), cy - s(18), s(12))
    elif kind == "frog":
        kit.draw_circle(m, cx - s(15), cy - s(20), s(11))
        kit.draw_circle(m, cx + s(15), cy - s(20), s(11))
    d.ellipse((cx - s(29), cy - s(26), cx + s(29), cy + s(28)), fill=255)
    return m


def body_animal(idx):
    """Theme 4: a round animal face; the emblem sits on its forehead."""
    c = kit.STAR_RGB[idx]
    img = kit.canvas(CELL, CELL)
    m = animal_silhouette(img.size, idx)
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.glossy(img, m, c, rim=2.2, light=0.4)
    cx, cy = s(36), s(40)
    d_inner = kit.mask(CELL, CELL)
    kind = ANIMALS[idx]
    # Inner ears / eye bumps in a lighter tone.
    if kind == "mouse":
        for sg in (-1, 1):
            kit.draw_circle(d_inner, cx + sg * s(22), cy - s(19), s(7))
    elif kind == "cat":
        for sg in (-1, 1):
            kit.rounded_polygon(d_inner, [(cx + sg * s(23), cy - s(10)), (cx + sg * s(22), cy - s(27)), (cx + sg * s(10), cy - s(19))], s(2))
    elif kind == "bear":
        for sg in (-1, 1):
            kit.draw_circle(d_inner, cx + sg * s(20), cy - s(21), s(5))
    elif kind == "bunny":
        for sg in (-1, 1):
            ImageDraw.Draw(d_inner).ellipse((cx + sg * s(13) - s(3), cy - s(34), cx + sg * s(13) + s(3), cy - s(14)), fill=255)
    kit.fill(img, d_inner, kit.rgba(kit.lighter(c, 0.55), 220))
    # Muzzle.
    muz = kit.mask(CELL, CELL)
    ImageDraw.Draw(muz).ellipse((cx - s(13), cy + s(6), cx + s(13), cy + s(23)), fill=255)
    kit.fill(img, muz, kit.rgba(kit.lighter(c, 0.7), 235))
    # Eyes: dark with a white glint.
    eyes = kit.mask(CELL, CELL)
    for sg in (-1, 1):
        ex = cx + sg * s(14)
        if kind == "frog":
            kit.draw_circle(eyes, ex, cy - s(20), s(5))
        else:
            kit.draw_circle(eyes, ex, cy + s(3), s(4.2))
    kit.fill(img, eyes, (34, 20, 44, 255))
    glints = kit.mask(CELL, CELL)
    for sg in (-1, 1):
        ex = cx + sg * s(14)
        ey = cy - s(20) if kind == "frog" else cy + s(3)
        kit.draw_circle(glints, ex + s(1.4), ey - s(1.6), s(1.5))
    kit.fill(img, glints, (255, 255, 255, 255))
    nose = kit.mask(CELL, CELL)
    ImageDraw.Draw(nose).ellipse((cx - s(4), cy + s(9), cx + s(4), cy + s(14)), fill=255)
    kit.fill(img, nose, kit.rgba(kit.darker(c, 0.6)))
    mouth = kit.mask(CELL, CELL)
    dm = ImageDraw.Draw(mouth)
    dm.arc((cx - s(6), cy + s(11), cx, cy + s(18)), 20, 160, fill=255, width=int(s(1.3)))
    dm.arc((cx, cy + s(11), cx + s(6), cy + s(18)), 20, 160, fill=255, width=int(s(1.3)))
    kit.fill(img, mouth, kit.rgba(kit.darker(c, 0.6)))
    ey = cy - s(10) if kind != "frog" else cy - s(4)
    emblem_on(img, kit.EMBLEMS[idx], cx, ey, s(9.5), c)
    return img


BODIES = {"star": body_star, "nature": body_nature, "sweet": body_sweet, "animal": body_animal}


def ring_frame(m, size_px):
    """A glowing ring around the shape m, on a canvas of size_px."""
    img = kit.canvas(size_px, size_px)
    outer = kit.grow(m, s(4))
    ring = kit.subtract(outer, kit.grow(m, s(1)))
    kit.glow(img, ring, (255, 236, 140, 255), 5, 1.2)
    kit.fill(img, ring, (255, 255, 255, 255))
    inner_line = kit.subtract(kit.grow(m, s(2)), kit.grow(m, s(1)))
    kit.fill(img, inner_line, (255, 210, 60, 255))
    return img


def standard_frame():
    m = kit.mask(FRAME, FRAME)
    pad = (FRAME - CELL) // 2
    kit.draw_rounded(m, (s(pad + 3), s(pad + 3), s(pad + CELL - 3), s(pad + CELL - 3)), s(17))
    return ring_frame(m, FRAME)


def animal_frame(idx):
    pad = (FRAME - CELL) // 2
    m = animal_silhouette((s(FRAME), s(FRAME)), idx, s(pad), s(pad))
    return ring_frame(m, FRAME)


def main():
    out = []
    for theme in THEMES:
        for idx in range(5):
            img = kit.finish(BODIES[theme](idx), CELL, CELL)
            out.append(kit.save(img, "resource/main_ui_skin_%s_%d.png" % (theme, idx + 1)))
    out.append(kit.save(kit.finish(standard_frame(), FRAME, FRAME), "resource/main_ui_skin_frame.png"))
    for idx in range(5):
        out.append(kit.save(kit.finish(animal_frame(idx), FRAME, FRAME), "resource/main_ui_skin_animal_%d_frame.png" % (idx + 1)))
    return out


if __name__ == "__main__":
    for p in main():
        print(p)
