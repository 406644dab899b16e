#!/usr/bin/python3
"""Interface pictures: currency icons, boosters, chests, word pictures, toast, rings, gift cards, dialog bits."""
import math

from PIL import Image, ImageDraw

import kit
from kit import s


def out(img, w, h, rel, results):
    results.append(kit.save(kit.finish(img, w, h), rel))


# ---------------------------------------------------------------- currencies

def gem(w=64, colour=(40, 220, 200)):
    """The gem: a faceted cut stone with a white outline so it reads on any piece colour."""
    img = kit.canvas(w, w)
    cx = s(w / 2)
    top, girdle, bottom = s(w * 0.16), s(w * 0.40), s(w * 0.88)
    half, table = s(w * 0.42), s(w * 0.22)
    outline = [(cx - table, top), (cx + table, top), (cx + half, girdle), (cx, bottom), (cx - half, girdle)]
    m = kit.mask(w, w)
    kit.rounded_polygon(m, outline, s(1.5))
    kit.shadow(img, m, dy=2, blur=3, alpha=130)
    kit.fill(img, kit.grow(m, s(w * 0.05)), (60, 20, 90, 255))
    kit.fill(img, kit.grow(m, s(w * 0.025)), (255, 255, 255, 255))
    facets = [
        ([(cx - table, top), (cx + table, top), (cx + table * 0.55, girdle), (cx - table * 0.55, girdle)], kit.lighter(colour, 0.55)),
        ([(cx - table, top), (cx - table * 0.55, girdle), (cx - half, girdle)], kit.lighter(colour, 0.25)),
        ([(cx + table, top), (cx + half, girdle), (cx + table * 0.55, girdle)], kit.darker(colour, 0.05)),
        ([(cx - half, girdle), (cx - table * 0.55, girdle), (cx, bottom)], kit.darker(colour, 0.05)),
        ([(cx - table * 0.55, girdle), (cx + table * 0.55, girdle), (cx, bottom)], colour),
        ([(cx + table * 0.55, girdle), (cx + half, girdle), (cx, bottom)], kit.darker(colour, 0.3)),
    ]
    for pts, c in facets:
        fm = kit.mask(w, w)
        ImageDraw.Draw(fm).polygon(pts, fill=255)
        kit.fill(img, kit.intersect(fm, m), kit.rgba(c))
    kit.sparkle_dot(img, w * 0.36, w * 0.26, w * 0.1)
    return img


def pp_coin(w, colour=(30, 190, 90)):
    """The cash balance: a green coin stamped with a dollar sign."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2), s(w * 0.44))
    kit.shadow(img, m, dy=w * 0.03, blur=w * 0.04, alpha=130)
    kit.fill(img, kit.grow(m, s(w * 0.02)), (20, 70, 40, 255))
    kit.glossy(img, m, (250, 205, 60), rim=w * 0.03, light=0.5)
    face = kit.mask(w, w)
    kit.draw_circle(face, s(w / 2), s(w / 2), s(w * 0.33))
    kit.glossy(img, face, colour, rim=w * 0.02, light=0.35, shine=False)
    kit.outlined_text(img, "$", w * 0.5, w / 2, w * 0.52, (255, 255, 255), (220, 255, 220), outline=(20, 90, 40),
                      outline_px=w * 0.035, face=kit.text_font(s(w * 0.5)), shadow_px=max(1, w * 0.02))
    kit.sparkle_dot(img, w * 0.30, w * 0.24, w * 0.08)
    return img


# ---------------------------------------------------------------- boxes

def gift_box(w, body=(236, 60, 90), ribbon=(255, 214, 70), lid_open=0.0, tag=None):
    """A wrapped present; lid_open lifts and tilts the lid (0 closed .. 1 fully off)."""
    img = kit.canvas(w, w)
    bx0, bx1 = s(w * 0.16), s(w * 0.84)
    by0, by1 = s(w * 0.44), s(w * 0.92)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (bx0, by0, bx1, by1), s(w * 0.05))
    kit.shadow(img, m, dy=w * 0.03, blur=w * 0.05, alpha=120)
    kit.glossy(img, m, body, rim=w * 0.02, light=0.35, shine=False)
    rb = kit.mask(w, w)
    kit.draw_rounded(rb, (s(w * 0.44), by0, s(w * 0.56), by1), s(2))
    kit.glossy(img, kit.intersect(rb, m), ribbon, rim=w * 0.008, light=0.4, shine=False)
    if lid_open > 0:
        glowm = kit.mask(w, w)
        ImageDraw.Draw(glowm).ellipse((bx0, by0 - s(w * 0.06), bx1, by0 + s(w * 0.08)), fill=255)
        kit.glow(img, glowm, (255, 240, 160, 255), w * 0.12 * lid_open, 1.4)
    lid = kit.canvas(w, w)
    lm = kit.mask(w, w)
    lx0, lx1 = s(w * 0.11), s(w * 0.89)
    ly0, ly1 = s(w * 0.31), s(w * 0.46)
    kit.draw_rounded(lm, (lx0, ly0, lx1, ly1), s(w * 0.04))
    kit.glossy(lid, lm, kit.lighter(body, 0.08), rim=w * 0.02, light=0.4)
    lrb = kit.mask(w, w)
    kit.draw_rounded(lrb, (s(w * 0.43), ly0, s(w * 0.57), ly1), s(2))
    kit.glossy(lid, kit.intersect(lrb, lm), ribbon, rim=w * 0.008, light=0.4, shine=False)
    bow = kit.mask(w, w)
    d = ImageDraw.Draw(bow)
    cx = s(w / 2)
    d.ellipse((cx - s(w * 0.25), ly0 - s(w * 0.15), cx - s(w * 0.02), ly0 + s(w * 0.02)), fill=255)
    d.ellipse((cx + s(w * 0.02), ly0 - s(w * 0.15), cx + s(w * 0.25), ly0 + s(w * 0.02)), fill=255)
    kit.glossy(lid, bow, ribbon, rim=w * 0.015, light=0.45)
    knot = kit.mask(w, w)
    kit.draw_circle(knot, cx, ly0 - s(w * 0.01), s(w * 0.06))
    kit.glossy(lid, knot, kit.darker(ribbon, 0.05), rim=w * 0.01, light=0.3, shine=False)
    if lid_open > 0:
        lid = lid.rotate(18 * lid_open, resample=Image.BICUBIC, center=(lx1, ly1))
        lid = lid.transform(lid.size, Image.AFFINE, (1, 0, 0, 0, 1, s(w * 0.22) * lid_open), resample=Image.BICUBIC)
    img.alpha_composite(lid)
    if tag:
        kit.outlined_text(img, tag, w * 0.16, w * 0.5, w * 0.7, (255, 255, 255), (255, 240, 200), outline_px=w * 0.02,
                          face=kit.text_font(s(w * 0.16)), shadow_px=1)
    return img


def chest_mark(w=64):
    """The chest mark on a piece: a small gift in the lower-right corner, so the piece's emblem stays
    readable, with a white-and-dark rim that shows on every piece colour."""
    img = kit.canvas(w, w)
    small = int(w * 0.62)
    gift = kit.outlined(gift_box(small), [((255, 255, 255), 1.5), ((60, 20, 90), 3)])
    img.alpha_composite(gift, (s(w - small - 1), s(w - small - 1)))
    return img


def chest(w, lid_open=0.0, glow_strength=0.0):
    """A treasure chest of wood and gold bands; lid_open swings the lid back."""
    img = kit.canvas(w, w)
    wood, band = (170, 86, 40), (255, 200, 60)
    bx0, bx1 = s(w * 0.12), s(w * 0.88)
    by0, by1 = s(w * 0.50), s(w * 0.90)
    body = kit.mask(w, w)
    kit.draw_rounded(body, (bx0, by0, bx1, by1), s(w * 0.04))
    kit.shadow(img, body, dy=w * 0.03, blur=w * 0.05, alpha=130)
    if glow_strength > 0:
        g = kit.mask(w, w)
        ImageDraw.Draw(g).ellipse((bx0, by0 - s(w * 0.2), bx1, by0 + s(w * 0.1)), fill=255)
        kit.glow(img, g, (255, 236, 150, 255), w * 0.2 * glow_strength, 1.5)
    kit.glossy(img, body, wood, rim=w * 0.02, light=0.3, shine=False)
    for x in (0.22, 0.78):
        bm = kit.mask(w, w)
        kit.draw_rounded(bm, (s(w * (x - 0.05)), by0, s(w * (x + 0.05)), by1), s(2))
        kit.glossy(img, kit.intersect(bm, body), band, rim=w * 0.008, light=0.4, shine=False)
    lock = kit.mask(w, w)
    kit.draw_rounded(lock, (s(w * 0.43), by0 - s(w * 0.02), s(w * 0.57), by0 + s(w * 0.14)), s(w * 0.02))
    if lid_open > 0.5:
        # Swung back, the lid shows its inner face standing up behind the rim.
        rise = w * (0.10 + 0.22 * lid_open)
        back = kit.mask(w, w)
        kit.rounded_polygon(back, [(bx0 + s(w * 0.02), by0 + s(w * 0.02)), (bx1 - s(w * 0.02), by0 + s(w * 0.02)),
                                   (bx1 + s(w * 0.03), by0 - s(rise)), (bx0 - s(w * 0.03), by0 - s(rise))], s(w * 0.03))
        kit.fill(img, back, kit.rgba(kit.darker(wood, 0.2)))
        kit.fill(img, kit.shrink(back, s(w * 0.025)), kit.vgradient(img.size, kit.darker(wood, 0.55), kit.darker(wood, 0.3),
                                                                     (by0 - s(rise)) / img.height, by0 / img.height))
        for x in (0.22, 0.78):
            bm = kit.mask(w, w)
            kit.draw_rounded(bm, (s(w * (x - 0.05)), 0, s(w * (x + 0.05)), s(w)), s(2))
            kit.fill(img, kit.intersect(bm, back), kit.rgba(kit.darker(band, 0.15)))
        # Gems and gold spill light from inside.
        inside = kit.mask(w, w)
        ImageDraw.Draw(inside).ellipse((bx0 + s(w * 0.04), by0 - s(w * 0.07), bx1 - s(w * 0.04), by0 + s(w * 0.06)), fill=255)
        kit.fill(img, inside, (255, 226, 110, 255))
        for i, (gx, gy) in enumerate(((0.35, 0.47), (0.5, 0.44), (0.64, 0.48))):
            g = gem(int(w * 0.2), [(40, 220, 200), (250, 56, 52), (204, 0, 255)][i])
            img.alpha_composite(g, (s(int(w * (gx - 0.1))), s(int(w * (gy - 0.1)))))
    lid = kit.canvas(w, w)
    lm = kit.mask(w, w)
    ImageDraw.Draw(lm).rounded_rectangle((bx0 - s(w * 0.01), s(w * 0.28), bx1 + s(w * 0.01), by0 + s(w * 0.02)), radius=int(s(w * 0.12)), fill=255)
    cut = kit.mask(w, w)
    ImageDraw.Draw(cut).rectangle((0, by0 + s(w * 0.02), s(w), s(w)), fill=255)
    lm = kit.subtract(lm, cut)
    kit.glossy(lid, lm, kit.lighter(wood, 0.08), rim=w * 0.02, light=0.35)
    for x in (0.22, 0.78):
        bm = kit.mask(w, w)
        kit.draw_rounded(bm, (s(w * (x - 0.05)), 0, s(w * (x + 0.05)), s(w)), s(2))
        kit.glossy(lid, kit.intersect(bm, lm), band, rim=w * 0.008, light=0.4, shine=False)
    if 0 < lid_open <= 0.5:
        # Ajar: seen from the front, the lid gets a little shorter and lifts.
        k = 1.0 - 0.3 * lid_open
        pivot = s(w * 0.30)
        lid = lid.transform(lid.size, Image.AFFINE, (1, 0, 0, 0, 1 / k, pivot - pivot / k + s(w * 0.12) * lid_open / k), resample=Image.BICUBIC)
    if lid_open <= 0.5:
        img.alpha_composite(lid)
    kit.glossy(img, lock, band, rim=w * 0.01, light=0.5, shine=False)
    keyhole = kit.mask(w, w)
    kit.draw_circle(keyhole, s(w * 0.5), by0 + s(w * 0.05), s(w * 0.018))
    kit.fill(img, keyhole, (80, 40, 10, 255))
    return img


# ---------------------------------------------------------------- boosters

def wand_icon(w=100):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    d = ImageDraw.Draw(m)
    d.line((s(w * 0.22), s(w * 0.80), s(w * 0.62), s(w * 0.40)), fill=255, width=int(s(w * 0.11)))
    kit.shadow(img, m, dy=3, blur=3, alpha=120)
    kit.glossy(img, m, (70, 40, 120), rim=w * 0.015, light=0.5, shine=False)
    tip = kit.mask(w, w)
    ImageDraw.Draw(tip).line((s(w * 0.22), s(w * 0.80), s(w * 0.32), s(w * 0.70)), fill=255, width=int(s(w * 0.12)))
    kit.fill(img, kit.intersect(tip, kit.grow(m, 2)), (255, 255, 255, 255))
    st = kit.mask(w, w)
    kit.rounded_polygon(st, kit.star_points(s(w * 0.66), s(w * 0.34), s(w * 0.26), s(w * 0.12)), s(w * 0.02))
    kit.glow(img, st, (255, 230, 120, 255), w * 0.08)
    kit.glossy(img, st, kit.GOLD, rim=w * 0.02, light=0.5)
    for x, y, r in ((0.25, 0.25, 0.07), (0.88, 0.62, 0.06), (0.45, 0.12, 0.04)):
        kit.sparkle_dot(img, w * x, w * y, w * r)
    return img


def hammer_shape(w, angle=0.0, pivot=(0.2, 0.85)):
    """A cartoon mallet, rotated about a point near the end of its handle."""
    img = kit.canvas(w, w)
    handle = kit.mask(w, w)
    ImageDraw.Draw(handle).line((s(w * 0.14), s(w * 0.90), s(w * 0.58), s(w * 0.40)), fill=255, width=int(s(w * 0.11)))
    kit.glossy(img, handle, (190, 120, 60), rim=w * 0.012, light=0.4, shine=False)
    head = kit.canvas(w, w)
    hm = kit.mask(w, w)
    kit.draw_rounded(hm, (s(w * 0.26), s(w * 0.22), s(w * 0.94), s(w * 0.58)), s(w * 0.10))
    kit.glossy(head, hm, (230, 60, 60), rim=w * 0.02, light=0.45)
    for x in (0.34, 0.86):
        bm = kit.mask(w, w)
        kit.draw_rounded(bm, (s(w * (x - 0.035)), s(w * 0.22), s(w * (x + 0.035)), s(w * 0.58)), s(2))
        kit.fill(head, kit.intersect(bm, hm), (255, 214, 70, 255))
    head = head.rotate(-40, resample=Image.BICUBIC, center=(s(w * 0.60), s(w * 0.40)))
    head = head.transform(head.size, Image.AFFINE, (1, 0, s(w * 0.02), 0, 1, s(w * 0.0)), resample=Image.BICUBIC)
    img.alpha_composite(head)
    if angle:
        img = img.rotate(angle, resample=Image.BICUBIC, center=(s(w * pivot[0]), s(w * pivot[1])))
    return img


def hammer_icon(w=100):
    img = kit.canvas(w, w)
    h = hammer_shape(w)
    kit.shadow(img, h.getchannel("A"), dy=3, blur=3, alpha=120)
    img.alpha_composite(h)
    kit.sparkle_dot(img, w * 0.2, w * 0.3, w * 0.06)
    return img


def refresh_icon(w=100):
    """Shuffle: two curved arrows chasing each other round."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    d = ImageDraw.Draw(m)
    cx = cy = s(w / 2)
    r = s(w * 0.30)
    width = int(s(w * 0.12))
    for a0 in (200, 20):
        d.arc((cx - r, cy - r, cx + r, cy + r), a0, a0 + 130, fill=255, width=width)
        a = math.radians(a0 + 130)
        ex, ey = cx + math.cos(a) * (r - width / 2), cy + math.sin(a) * (r - width / 2)
        tx, ty = -math.sin(a), math.cos(a)
        nx, ny = math.cos(a), math.sin(a)
        L = s(w * 0.16)
        d.polygon([(ex + nx * L * 0.95, ey + ny * L * 0.95), (ex - nx * L * 0.95, ey - ny * L * 0.95), (ex + tx * L * 1.2, ey + ty * L * 1.2)], fill=255)
    kit.shadow(img, m, dy=3, blur=3, alpha=120)
    kit.fill(img, kit.grow(m, s(2)), (255, 255, 255, 255))
    kit.glossy(img, m, (40, 200, 120), rim=w * 0.012, light=0.45, shine=False)
    kit.sparkle_dot(img, w * 0.78, w * 0.2, w * 0.06)
    return img


# ---------------------------------------------------------------- word pictures

WORDS = {
    "resource/main_ui_effect_word_good.png": ("Good!", (120, 240, 90), (30, 160, 60), (20, 70, 30)),
    "resource/main_ui_effect_word_great.png": ("Great!", (120, 220, 255), (20, 120, 230), (20, 40, 110)),
    "resource/main_ui_effect_word_excellent.png": ("Excellent!", (255, 160, 255), (190, 40, 230), (70, 20, 100)),
    "resource/main_ui_effect_word_perfect.png": ("Perfect!", (255, 240, 120), (255, 140, 20), (120, 50, 10)),
    "resource/main_ui_effect_word_allclear.png": ("All Clear!", (255, 250, 200), (255, 190, 40), (110, 40, 90)),
}


def word(txt, top, bottom, outline, w=460, h=130, size=84):
    img = kit.canvas(w, h)
    size = kit.fit_text_size(txt, w - 40, h - 30, size)
    kit.outlined_text(img, txt, size, w / 2, h / 2, top, bottom, outline=outline, outline_px=7, shadow_px=5)
    for x, y in ((0.08, 0.25), (0.93, 0.7)):
        kit.sparkle_dot(img, w * x, h * y, 9)
    return img


# ---------------------------------------------------------------- rings, toast, small bits

def countdown_ring(w=140):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    d = ImageDraw.Draw(m)
    d.ellipse((s(6), s(6), s(w - 6), s(w - 6)), outline=255, width=int(s(13)))
    kit.glow(img, m, (255, 230, 120, 255), 5)
    kit.glossy(img, m, (255, 196, 40), rim=1.5, light=0.5, shine=False)
    return img


def loading_ring(w=96):
    img = kit.canvas(w, w)
    cx = cy = s(w / 2)
    r = s(w * 0.40)
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        dot = kit.mask(w, w)
        kit.draw_circle(dot, cx + math.cos(a) * r, cy + math.sin(a) * r, s(w * (0.035 + 0.045 * (i + 1) / n)))
        kit.fill(img, dot, (255, 255, 255, int(60 + 195 * (i + 1) / n)))
    return img


def toast_bg(w=120, h=72):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(4), s(4), s(w - 4), s(h - 6)), s(26))
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.fill(img, m, (255, 220, 140, 235))
    inner = kit.shrink(m, s(2.5))
    kit.fill(img, inner, kit.vgradient(img.size, (92, 56, 150, 235), (54, 28, 100, 235), 0.1, 0.9))
    return img


def tip_icon(w=44):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2), s(w * 0.44))
    kit.shadow(img, m, dy=1.5, blur=2, alpha=120)
    kit.fill(img, kit.grow(m, s(1.5)), (255, 255, 255, 255))
    kit.glossy(img, m, (246, 120, 20), rim=1.2, light=0.4)
    kit.outlined_text(img, "!", w * 0.6, w / 2, w * 0.52, (255, 255, 255), (255, 240, 220), outline=(120, 50, 0),
                      outline_px=1.5, face=kit.text_font(s(w * 0.6)), shadow_px=1)
    return img


def rating_star(w, full):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.rounded_polygon(m, kit.star_points(s(w / 2), s(w * 0.54), s(w * 0.46), s(w * 0.22)), s(w * 0.05))
    kit.shadow(img, m, dy=2, blur=3, alpha=110)
    if full:
        kit.glow(img, m, (255, 230, 120, 255), w * 0.06)
        kit.glossy(img, m, kit.GOLD, rim=w * 0.04, light=0.5)
    else:
        kit.fill(img, m, (120, 100, 150, 255))
        kit.fill(img, kit.shrink(m, s(w * 0.06)), (70, 50, 100, 255))
    return img


def edit_box(w=440, h=76):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(4), s(4), s(w - 4), s(h - 4)), s(22))
    kit.fill(img, m, (150, 110, 210, 255))
    inner = kit.shrink(m, s(3))
    kit.fill(img, inner, kit.vgradient(img.size, (232, 226, 246), (255, 255, 255), 0.05, 0.5))
    return img


# ---------------------------------------------------------------- gift cards (generic, no brand art)

# Card type order: the shop's five card kinds. The first is dark, because the shop writes its price in white.
CARDS = [
    ("resource/mall_once_amazon_cion.png", (40, 46, 66), (255, 170, 40), "cart"),
    ("resource/mall_google_3.png", (246, 246, 250), (60, 140, 240), "play"),
    ("resource/mall_paypal.png", (228, 240, 255), (20, 90, 190), "wallet"),
    ("resource/mall_starbucks.png", (232, 248, 236), (20, 130, 80), "cup"),
    ("resource/mall_steam.png", (230, 236, 246), (50, 70, 110), "pad"),
]


def card_symbol(size, kind, cx, cy, r):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    if kind == "cart":
        d.rounded_rectangle((cx - r, cy - r * 0.6, cx + r * 0.8, cy + r * 0.3), radius=int(r * 0.15), fill=255)
        d.line((cx - r * 1.3, cy - r * 0.9, cx - r, cy - r * 0.6), fill=255, width=int(r * 0.2))
        kit.draw_circle(m, cx - r * 0.6, cy + r * 0.65, r * 0.22)
        kit.draw_circle(m, cx + r * 0.45, cy + r * 0.65, r * 0.22)
    elif kind == "play":
        kit.rounded_polygon(m, [(cx - r * 0.7, cy - r), (cx + r, cy), (cx - r * 0.7, cy + r)], r * 0.2)
    elif kind == "wallet":
        d.rounded_rectangle((cx - r, cy - r * 0.7, cx + r, cy + r * 0.8), radius=int(r * 0.25), fill=255)
        cut = Image.new("L", size, 0)
        ImageDraw.Draw(cut).rounded_rectangle((cx + r * 0.25, cy - r * 0.15, cx + r * 1.1, cy + r * 0.35), radius=int(r * 0.15), fill=255)
        m = kit.subtract(m, cut)
        kit.draw_circle(m, cx + r * 0.55, cy + r * 0.1, r * 0.12)
    elif kind == "cup":
        d.polygon([(cx - r * 0.8, cy - r * 0.6), (cx + r * 0.8, cy - r * 0.6), (cx + r * 0.55, cy + r), (cx - r * 0.55, cy + r)], fill=255)
        d.rounded_rectangle((cx - r * 0.95, cy - r * 0.95, cx + r * 0.95, cy - r * 0.6), radius=int(r * 0.1), fill=255)
        d.arc((cx + r * 0.4, cy - r * 0.4, cx + r * 1.2, cy + r * 0.4), -90, 90, fill=255, width=int(r * 0.18))
    elif kind == "pad":
        d.rounded_rectangle((cx - r * 1.2, cy - r * 0.6, cx + r * 1.2, cy + r * 0.7), radius=int(r * 0.6), fill=255)
        cut = Image.new("L", size, 0)
        dc = ImageDraw.Draw(cut)
        dc.rectangle((cx - r * 0.85, cy - r * 0.08, cx - r * 0.35, cy + r * 0.08), fill=255)
        dc.rectangle((cx - r * 0.68, cy - r * 0.25, cx - r * 0.52, cy + r * 0.25), fill=255)
        kit.draw_circle(cut, cx + r * 0.5, cy - r * 0.1, r * 0.14)
        kit.draw_circle(cut, cx + r * 0.8, cy + r * 0.15, r * 0.14)
        m = kit.subtract(m, cut)
    return m


def gift_card(bg, accent, kind, w=200, h=128):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(6), s(5), s(w - 6), s(h - 8)), s(16))
    kit.shadow(img, m, dy=3, blur=4, alpha=130)
    kit.fill(img, m, kit.rgba(kit.darker(bg, 0.25) if sum(bg) > 400 else kit.lighter(bg, 0.3)))
    inner = kit.shrink(m, s(2))
    kit.fill(img, inner, kit.vgradient(img.size, kit.lighter(bg, 0.12), kit.darker(bg, 0.06)))
    band = kit.mask(w, h)
    ImageDraw.Draw(band).polygon([(0, s(h * 0.72)), (s(w), s(h * 0.50)), (s(w), s(h)), (0, s(h))], fill=255)
    kit.fill(img, kit.intersect(band, inner), kit.rgba(accent, 70))
    sym = card_symbol(img.size, kind, s(w * 0.5), s(h * 0.42), s(h * 0.2))
    kit.fill(img, kit.soften(kit.offset(sym, 0, s(2)), s(1.5)), (0, 0, 0, 70))
    kit.fill(img, sym, kit.rgba(accent))
    kit.sparkle_dot(img, w * 0.86, h * 0.22, 6)
    return img


def shop_row(w, h, top, bottom, border):
    return kit.panel(w, h, radius=26, top=top, bottom=bottom, border=border, border_px=4, margin=8)


# ---------------------------------------------------------------- main

def main():
    r = []
    out(gem(64), 64, 64, "resource/mian_ui_icon_conis.png", r)
    out(pp_coin(160), 160, 160, "resource/icon_pp22.png", r)
    out(pp_coin(52), 52, 52, "resource/icon_pp_2.png", r)
    out(chest_mark(64), 64, 64, "resource/gift_2.png", r)
    out(gift_box(220, body=(40, 170, 90), ribbon=(255, 214, 70)), 220, 220, "resource/gift_1.png", r)
    out(chest(220), 220, 220, "resource/gift_5.png", r)
    out(wand_icon(100), 100, 100, "resource/main_ui_prop_wand.png", r)
    out(refresh_icon(100), 100, 100, "resource/main_ui_prop_refresh.png", r)
    out(hammer_icon(100), 100, 100, "resource/main_ui_prop_hammer.png", r)
    for rel, (txt, top, bottom, outline) in WORDS.items():
        out(word(txt, top, bottom, outline), 460, 130, rel, r)
    out(word("Revive!", (255, 255, 255), (120, 230, 255), (30, 50, 130), w=260, h=86, size=56), 260, 86,
        "resource/main_ui_word_resurrection.png", r)
    out(countdown_ring(140), 140, 140, "resource/icon_countdown.png", r)
    out(loading_ring(96), 96, 96, "resource/home_loading_ui_start_ring.png", r)
    # Nine-slice pictures are cut in thirds by default; 84 px high keeps each corner inside its third.
    out(toast_bg(120, 84), 120, 84, "resource/home_ui_toast_bg.png", r)
    out(tip_icon(44), 44, 44, "resource/icon_tip.png", r)
    out(rating_star(84, False), 84, 84, "res/exit_ui_xingxing1.png", r)
    out(rating_star(84, True), 84, 84, "res/exit_ui_xingxing2.png", r)
    out(edit_box(440, 76), 440, 76, "res/1.png", r)
    for rel, bg, accent, kind in CARDS:
        out(gift_card(bg, accent, kind), 200, 128, rel, r)
    out(shop_row(680, 250, (255, 214, 110), (240, 150, 40), (255, 250, 220)), 680, 250, "resource/mall_once_bg.png", r)
    out(shop_row(680, 250, (96, 66, 170), (58, 34, 116), (200, 170, 255)), 680, 250, "resource/mall_google_1.png", r)
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
