#!/usr/bin/python3
"""Home screen pictures: the daily feature buttons, the player box, the logo glow and the theme flash."""
import math

from PIL import ImageDraw

import kit
from kit import s
import gen_kit

FEATURE = 116  # the bottom row's round buttons


def out(img, w, h, rel, results):
    results.append(kit.save(kit.finish(img, w, h), "resource/" + rel))


def feature_base(colour):
    """A round glossy base like the kit's icon buttons, large enough for a drawn emblem."""
    w = FEATURE
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2 - 3), s(w * 0.43))
    lip = kit.offset(m, 0, s(5))
    kit.shadow(img, lip, dy=3, blur=4, alpha=130)
    kit.fill(img, lip, kit.rgba(kit.darker(colour, 0.4)))
    kit.fill(img, m, (255, 255, 255, 255))
    kit.glossy(img, kit.shrink(m, s(2.5)), colour, rim=1.5, light=0.4, dark=0.15)
    return img


def emblem(img, m, fill, edge):
    """Paints an emblem mask white-outlined over the base, with a darker ring for contrast."""
    kit.fill(img, kit.grow(m, s(3)), kit.rgba(edge))
    kit.fill(img, m, fill)


def calendar(colour=(40, 160, 250)):
    img = feature_base(colour)
    c = FEATURE / 2
    page = kit.mask(FEATURE, FEATURE)
    kit.draw_rounded(page, (s(c - 28), s(c - 24), s(c + 28), s(c + 26)), s(8))
    emblem(img, page, (255, 255, 255, 255), kit.darker(colour, 0.5))
    top = kit.mask(FEATURE, FEATURE)
    kit.draw_rounded(top, (s(c - 28), s(c - 24), s(c + 28), s(c - 8)), s(8))
    kit.fill(img, top, kit.rgba((240, 70, 90)))
    d = ImageDraw.Draw(img)
    for x in (c - 14, c + 14):
        d.rounded_rectangle((s(x - 3), s(c - 32), s(x + 3), s(c - 16)), radius=s(3), fill=kit.rgba(kit.darker(colour, 0.5)))
    tick = kit.mask(FEATURE, FEATURE)
    ImageDraw.Draw(tick).line((s(c - 12), s(c + 8), s(c - 3), s(c + 17), s(c + 14), s(c - 1)), fill=255, width=s(6), joint="curve")
    kit.fill(img, tick, kit.rgba((90, 200, 60)))
    return img


def wheel(colour=(255, 160, 30)):
    img = feature_base(colour)
    c = FEATURE / 2
    r = 30
    d = ImageDraw.Draw(img)
    d.ellipse((s(c - r - 4), s(c - r - 2), s(c + r + 4), s(c + r + 6)), fill=kit.rgba(kit.darker(colour, 0.5)))
    for i in range(8):
        a0 = i * 45 - 90 - 22.5
        d.pieslice((s(c - r), s(c - r + 2), s(c + r), s(c + r + 2)), a0, a0 + 45, fill=kit.rgba(kit.STAR_RGB[i % 5]))
    d.ellipse((s(c - 7), s(c - 5), s(c + 7), s(c + 9)), fill=(255, 255, 255, 255))
    pointer = kit.mask(FEATURE, FEATURE)
    ImageDraw.Draw(pointer).polygon([(s(c - 9), s(c - r - 10)), (s(c + 9), s(c - r - 10)), (s(c), s(c - r + 8))], fill=255)
    emblem(img, pointer, (255, 255, 255, 255), kit.darker(colour, 0.5))
    return img


def chest(colour=(170, 80, 240)):
    img = feature_base(colour)
    c = FEATURE / 2
    body = kit.mask(FEATURE, FEATURE)
    kit.draw_rounded(body, (s(c - 30), s(c - 6), s(c + 30), s(c + 26)), s(6))
    lid = kit.mask(FEATURE, FEATURE)
    ImageDraw.Draw(lid).rounded_rectangle((s(c - 32), s(c - 26), s(c + 32), s(c - 4)), radius=s(12), fill=255)
    edge = kit.darker(colour, 0.55)
    emblem(img, kit.union(body, lid), kit.rgba((196, 120, 60)), edge)
    kit.glossy(img, lid, (214, 140, 70), rim=1.0, light=0.5, dark=0.2)
    d = ImageDraw.Draw(img)
    for x in (c - 20, c + 20):
        d.rectangle((s(x - 4), s(c - 26), s(x + 4), s(c + 26)), fill=kit.rgba(kit.GOLD))
    d.rounded_rectangle((s(c - 7), s(c - 10), s(c + 7), s(c + 6)), radius=s(3), fill=kit.rgba(kit.GOLD))
    return img


def gift_card(colour=(90, 200, 60)):
    img = feature_base(colour)
    c = FEATURE / 2
    card = kit.mask(FEATURE, FEATURE)
    kit.draw_rounded(card, (s(c - 32), s(c - 20), s(c + 32), s(c + 22)), s(7))
    emblem(img, card, kit.rgba((255, 246, 220)), kit.darker(colour, 0.5))
    d = ImageDraw.Draw(img)
    d.rectangle((s(c - 32), s(c - 10), s(c + 32), s(c - 2)), fill=kit.rgba((240, 70, 90)))
    gem = kit.emblem_mask(img.size, "star", s(c + 14), s(c + 10), s(9))
    kit.fill(img, gem, kit.rgba(kit.GOLD))
    return img


def tiles(colour=(240, 90, 160)):
    img = feature_base(colour)
    c = FEATURE / 2
    for i, (dx, dy) in enumerate(((-14, -14), (14, -14), (-14, 14), (14, 14))):
        t = kit.mask(FEATURE, FEATURE)
        kit.draw_rounded(t, (s(c + dx - 11), s(c + dy - 11), s(c + dx + 11), s(c + dy + 11)), s(5))
        emblem(img, t, kit.rgba(kit.lighter(kit.STAR_RGB[i + 1], 0.25)), kit.darker(colour, 0.5))
    return img


def trophy(colour=(255, 200, 40)):
    img = feature_base(colour)
    c = FEATURE / 2
    m = kit.mask(FEATURE, FEATURE)
    d = ImageDraw.Draw(m)
    d.pieslice((s(c - 24), s(c - 40), s(c + 24), s(c + 8)), 0, 180, fill=255)
    d.rectangle((s(c - 24), s(c - 24), s(c + 24), s(c - 16)), fill=255)
    d.rectangle((s(c - 5), s(c + 6), s(c + 5), s(c + 18)), fill=255)
    d.rounded_rectangle((s(c - 18), s(c + 16), s(c + 18), s(c + 26)), radius=s(3), fill=255)
    emblem(img, m, kit.rgba((255, 236, 140)), kit.darker(colour, 0.55))
    return img


def info_box(w=260, h=84):
    """The player's box: a HUD pill with a round avatar on its left end."""
    img = gen_kit.pill(w, h)
    m = kit.mask(w, h)
    kit.draw_circle(m, s(h / 2), s(h / 2 - 1), s(h / 2 - 8))
    kit.glossy(img, m, (120, 90, 220), rim=1.5, light=0.45, dark=0.2)
    face = kit.emblem_mask(img.size, "star", s(h / 2), s(h / 2), s(h * 0.26))
    kit.fill(img, kit.grow(face, s(2)), kit.rgba(kit.OUTLINE_PURPLE))
    kit.fill(img, face, kit.rgba(kit.GOLD))
    return img


def logo_glow(w=640, h=300):
    img = kit.canvas(w, h)
    img.alpha_composite(kit.radial(img.size, (255, 220, 150, 190), (255, 140, 220, 0), radius=0.48))
    rnd = kit.rng("home_ui_logo_glow")
    for _ in range(14):
        kit.sparkle_dot(img, rnd.uniform(60, w - 60), rnd.uniform(40, h - 40), rnd.uniform(4, 9))
    return img


def theme_flash(w=470, h=120):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(10), s(10), s(w - 10), s(h - 10)), s(30))
    kit.fill(img, kit.soften(m, s(8)), (255, 255, 230, 150))
    ring = kit.subtract(m, kit.shrink(m, s(4)))
    kit.fill(img, kit.soften(ring, s(1.5)), (255, 250, 200, 255))
    return img


def main():
    r = []
    out(calendar(), FEATURE, FEATURE, "home_ui_btn_sign.png", r)
    out(wheel(), FEATURE, FEATURE, "home_ui_btn_spin.png", r)
    out(chest(), FEATURE, FEATURE, "home_ui_btn_chest.png", r)
    out(gift_card(), FEATURE, FEATURE, "home_ui_btn_shop.png", r)
    out(tiles(), FEATURE, FEATURE, "home_ui_btn_more.png", r)
    out(trophy(), FEATURE, FEATURE, "home_ui_btn_rank.png", r)
    out(info_box(), 260, 84, "home_ui_info_box.png", r)
    out(logo_glow(), 640, 300, "home_ui_logo_glow.png", r)
    out(theme_flash(), 470, 120, "home_ui_theme_flash.png", r)
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
