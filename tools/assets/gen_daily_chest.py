#!/usr/bin/python3
"""Pictures of the daily chests popup and the player-name editor: the two chests, the video badge, the dice."""
from PIL import ImageDraw

import gen_reward
import gen_ui
import kit

s = kit.s


def halo(w, colour):
    """A soft round light for a chest to stand in, so it reads as a prize on the dark panel."""
    img = kit.canvas(w, w)
    img.alpha_composite(kit.radial(img.size, kit.rgba(colour, 150), kit.rgba(colour, 0), radius=0.5))
    return img


def free_chest(w):
    """The everyday chest: the wooden chest of the game on a cool blue light."""
    img = halo(w, (120, 200, 255))
    inner = int(w * 0.82)
    img.alpha_composite(gen_ui.chest(inner), (s((w - inner) // 2), s(int(w * 0.06))))
    return img


def royal_chest(w):
    """The video chest: a purple chest with thick gold bands and a gem lock, under golden rays."""
    img = kit.canvas(w, w)
    img.alpha_composite(gen_reward.sunburst(w, colour=(255, 214, 90)))
    body_rgb, band = (150, 60, 210), kit.GOLD
    bx0, bx1 = s(w * 0.18), s(w * 0.82)
    by0, by1 = s(w * 0.50), s(w * 0.84)
    body = kit.mask(w, w)
    kit.draw_rounded(body, (bx0, by0, bx1, by1), s(w * 0.04))
    kit.shadow(img, body, dy=w * 0.03, blur=w * 0.05, alpha=140)
    kit.glossy(img, body, body_rgb, rim=w * 0.02, light=0.35, shine=False)
    lid = kit.mask(w, w)
    ImageDraw.Draw(lid).rounded_rectangle((bx0 - s(w * 0.015), s(w * 0.30), bx1 + s(w * 0.015), by0 + s(w * 0.015)),
                                          radius=int(s(w * 0.11)), fill=255)
    cut = kit.mask(w, w)
    ImageDraw.Draw(cut).rectangle((0, by0 + s(w * 0.015), s(w), s(w)), fill=255)
    lid = kit.subtract(lid, cut)
    kit.glossy(img, lid, kit.lighter(body_rgb, 0.1), rim=w * 0.02, light=0.45)
    shape = kit.union(body, lid)
    # Gold rim along the lid's seam and two upright bands, over lid and body alike.
    seam = kit.mask(w, w)
    kit.draw_rounded(seam, (bx0 - s(w * 0.02), by0 - s(w * 0.025), bx1 + s(w * 0.02), by0 + s(w * 0.03)), s(w * 0.015))
    for x in (0.30, 0.70):
        bm = kit.mask(w, w)
        kit.draw_rounded(bm, (s(w * (x - 0.045)), 0, s(w * (x + 0.045)), s(w)), s(2))
        kit.glossy(img, kit.intersect(bm, shape), band, rim=w * 0.008, light=0.5, shine=False)
    kit.glossy(img, seam, band, rim=w * 0.008, light=0.5, shine=False)
    lock = kit.mask(w, w)
    kit.draw_rounded(lock, (s(w * 0.42), by0 - s(w * 0.05), s(w * 0.58), by0 + s(w * 0.12)), s(w * 0.03))
    kit.glossy(img, lock, band, rim=w * 0.01, light=0.5, shine=False)
    g = gen_ui.gem(int(w * 0.12), (250, 56, 52))
    img.alpha_composite(g, (s(int(w * 0.44)), int(by0) - s(int(w * 0.03))))
    for x, y, r in ((0.2, 0.26, 0.05), (0.84, 0.36, 0.04), (0.72, 0.16, 0.035), (0.12, 0.62, 0.03)):
        kit.sparkle_dot(img, w * x, w * y, w * r)
    return img


def video_badge(w, h):
    """The badge on the video chest: a red tag with a white play mark."""
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(3), s(3), s(w - 3), s(h - 5)), s(h * 0.4))
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.fill(img, m, (255, 255, 255, 255))
    kit.glossy(img, kit.shrink(m, s(3)), (235, 50, 70), rim=1.5, light=0.4)
    play = kit.mask(w, h)
    cx, cy, r = w * 0.5, (h - 2) * 0.5, h * 0.24
    kit.rounded_polygon(play, [(s(cx - r * 0.8), s(cy - r)), (s(cx + r), s(cy)), (s(cx - r * 0.8), s(cy + r))], s(1.5))
    kit.fill(img, play, (255, 255, 255, 255))
    return img


def dice(w):
    """A white die showing five: the random-name button's mark."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (s(w * 0.1), s(w * 0.1), s(w * 0.9), s(w * 0.9)), s(w * 0.18))
    kit.shadow(img, m, dy=2, blur=3, alpha=120)
    kit.glossy(img, m, (245, 240, 255), rim=w * 0.03, light=0.2, dark=0.18)
    pips = kit.mask(w, w)
    for px, py in ((0.3, 0.3), (0.7, 0.3), (0.5, 0.5), (0.3, 0.7), (0.7, 0.7)):
        kit.draw_circle(pips, s(w * px), s(w * py), s(w * 0.075))
    kit.fill(img, pips, kit.rgba(kit.OUTLINE_PURPLE))
    return img


def main():
    r = []
    for pic, w, h, rel in ((free_chest(220), 220, 220, "resource/daily_chest_free.png"),
                           (royal_chest(220), 220, 220, "resource/daily_chest_video.png"),
                           (video_badge(92, 56), 92, 56, "resource/daily_chest_badge.png"),
                           (dice(64), 64, 64, "resource/name_dice.png")):
        r.append(kit.save(kit.finish(pic, w, h), rel))
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
