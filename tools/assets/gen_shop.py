#!/usr/bin/python3
"""Pictures of the gift-card shop and the cash-out popups: the shop header, card slots, condition and mail icons, history rows."""
import math
import os

from PIL import Image, ImageDraw, ImageFont

import kit
from kit import s
import gen_font
import gen_strings
import gen_ui


def out(img, w, h, rel, results):
    results.append(kit.save(kit.finish(img, w, h), "resource/" + rel))


HEADER_WORDS = "Gift Cards"


def glyph_fallback(size_px):
    """The game's own CJK fallback font, for words the game font has no glyphs for."""
    return ImageFont.truetype(os.path.join(kit.ASSETS, gen_font.GLYPH_FALLBACK), int(size_px))


def header(w=680, h=140, words=HEADER_WORDS, face=None):
    """The list's first item: a gold banner with the shop's name and a sparkle or two."""
    img = kit.panel(w, h, radius=30, top=(255, 214, 110), bottom=(240, 140, 40), border=(255, 250, 220),
                    border_px=4, margin=8)
    kit.outlined_text(img, words, 60, w / 2, h * 0.47, (255, 255, 255), (255, 236, 160),
                      outline=(150, 60, 20), outline_px=6, shadow_px=4, face=face)
    for x, y, r in ((0.12, 0.3, 12), (0.88, 0.36, 10), (0.8, 0.74, 7), (0.2, 0.72, 7)):
        kit.sparkle_dot(img, w * x, h * y, r)
    return img


def cell(w=200, h=220):
    """A lighter slot a card stands in, so the three cards of a row read apart."""
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(4), s(4), s(w - 4), s(h - 6)), s(22))
    kit.fill(img, m, (255, 255, 255, 70))
    kit.fill(img, kit.shrink(m, s(3)), kit.vgradient(img.size, (255, 255, 255, 60), (255, 255, 255, 18)))
    return img


def calendar(w=64):
    """Login days: a page with two rings and a ticked day."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (s(8), s(12), s(w - 8), s(w - 6)), s(10))
    kit.shadow(img, m, dy=2, blur=2, alpha=120)
    kit.fill(img, kit.grow(m, s(2)), (255, 255, 255, 255))
    kit.fill(img, m, kit.vgradient(img.size, (255, 255, 255), (226, 220, 246)))
    top = kit.mask(w, w)
    kit.draw_rounded(top, (s(8), s(12), s(w - 8), s(28)), s(10))
    ImageDraw.Draw(top).rectangle((s(8), s(20), s(w - 8), s(28)), fill=255)
    kit.fill(img, kit.intersect(top, m), (240, 70, 90, 255))
    for x in (0.32, 0.68):
        ring = kit.mask(w, w)
        kit.draw_rounded(ring, (s(w * x - 3), s(6), s(w * x + 3), s(20)), s(3))
        kit.fill(img, ring, (90, 60, 170, 255))
    tick = gen_ui_check(img.size, s(w / 2), s(w * 0.68), s(w * 0.16))
    kit.fill(img, tick, (60, 180, 60, 255))
    return img


def gen_ui_check(size, cx, cy, r):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    lw = int(r * 0.55)
    d.line((cx - r, cy, cx - r * 0.2, cy + r * 0.8, cx + r * 1.1, cy - r * 0.8), fill=255, width=lw, joint="curve")
    return m


def envelope(w=120, h=90):
    """Where the card is sent: a white envelope with a gold seal."""
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(6), s(8), s(w - 6), s(h - 8)), s(10))
    kit.shadow(img, m, dy=3, blur=4, alpha=130)
    kit.fill(img, kit.grow(m, s(2)), (90, 60, 170, 255))
    kit.fill(img, m, kit.vgradient(img.size, (255, 255, 255), (228, 222, 246)))
    flap = Image.new("L", img.size, 0)
    ImageDraw.Draw(flap).line((s(10), s(12), s(w / 2), s(h * 0.56), s(w - 10), s(12)), fill=255, width=s(4),
                              joint="curve")
    kit.fill(img, kit.intersect(flap, m), (150, 120, 210, 255))
    seal = kit.mask(w, h)
    kit.draw_circle(seal, s(w / 2), s(h * 0.56), s(11))
    kit.glossy(img, seal, kit.GOLD, rim=1, light=0.5, shine=False)
    return img


def history_icon(w=64):
    """The history button: a list on a clipboard."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (s(12), s(8), s(w - 12), s(w - 4)), s(8))
    kit.shadow(img, m, dy=2, blur=2, alpha=120)
    kit.fill(img, kit.grow(m, s(2)), (255, 255, 255, 255))
    kit.fill(img, m, kit.vgradient(img.size, (255, 226, 130), (250, 170, 50)))
    clip = kit.mask(w, w)
    kit.draw_rounded(clip, (s(w / 2 - 9), s(4), s(w / 2 + 9), s(14)), s(4))
    kit.fill(img, clip, (90, 60, 170, 255))
    for i in range(3):
        y = 24 + i * 11
        line = kit.mask(w, w)
        kit.draw_rounded(line, (s(20), s(y), s(w - 20), s(y + 5)), s(2.5))
        kit.fill(img, line, (120, 60, 20, 255))
    return img


def record_row(w=640, h=110):
    """One history row: a soft inset strip on the panel."""
    return kit.panel(w, h, radius=22, top=(110, 80, 190), bottom=(76, 50, 150), border=(200, 170, 255),
                     border_px=3, margin=6)


def refund(w=150):
    """A failed exchange gives the gems back: a gem inside a turning arrow."""
    img = kit.canvas(w, w)
    c = s(w / 2)
    r = s(w * 0.4)
    ring = Image.new("L", img.size, 0)
    ImageDraw.Draw(ring).arc((c - r, c - r, c + r, c + r), 40, 330, fill=255, width=s(12))
    a = math.radians(40)
    tip = (c + r * math.cos(a), c + r * math.sin(a))
    head = Image.new("L", img.size, 0)
    ImageDraw.Draw(head).polygon([(tip[0] + s(16), tip[1] - s(4)), (tip[0] - s(14), tip[1] - s(8)),
                                  (tip[0] + s(2), tip[1] + s(18))], fill=255)
    arrow = kit.union(ring, head)
    kit.shadow(img, arrow, dy=3, blur=3, alpha=120)
    kit.fill(img, kit.grow(arrow, s(3)), (255, 255, 255, 255))
    kit.fill(img, arrow, (60, 180, 250, 255))
    big = gen_ui.gem(w // 2)  # already drawn at the supersampled size
    img.alpha_composite(big, (int(c - big.width / 2), int(c - big.height / 2)))
    return img


def main():
    r = []
    out(header(680, 140), 680, 140, "shop_header.png", r)
    # The shop finds a language's own header beside the English one, named after its column.
    out(header(680, 140, gen_strings.PICTURE_TEXTS[HEADER_WORDS], glyph_fallback(kit.s(60))), 680, 140,
        "shop_header_zh-Hans.png", r)
    out(cell(200, 220), 200, 220, "shop_cell.png", r)
    out(calendar(64), 64, 64, "shop_icon_calendar.png", r)
    out(envelope(120, 90), 120, 90, "shop_icon_mail.png", r)
    out(history_icon(64), 64, 64, "shop_icon_history.png", r)
    out(record_row(640, 110), 640, 110, "shop_record_row.png", r)
    out(refund(150), 150, 150, "shop_icon_refund.png", r)
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
