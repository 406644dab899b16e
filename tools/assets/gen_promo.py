#!/usr/bin/python3
"""Pictures of the more-games panel (icon frame, grid backdrop, title badge); --demo DIR also writes a
sample promotion server tree (catalogue, icons, animated icons) for trying the panel locally."""
import math
import os
import sys

from PIL import Image, ImageDraw

import kit

s = kit.s
FRAME = 200  # the icon area of an app in the grid


def icon_frame(w=FRAME):
    """A gold rounded ring with a clear middle: it sits above the app's icon and must not hide it."""
    img = kit.canvas(w, w)
    outer = kit.mask(w, w)
    kit.draw_rounded(outer, (s(4), s(4), s(w - 4), s(w - 6)), s(40))
    inner = kit.mask(w, w)
    kit.draw_rounded(inner, (s(16), s(16), s(w - 16), s(w - 18)), s(30))
    ring = kit.subtract(outer, inner)
    kit.shadow(img, ring, dy=3, blur=4, alpha=120)
    kit.glossy(img, ring, kit.GOLD, rim=2, light=0.55, shine=False, box=outer.getbbox())
    # A thin dark line inside the ring separates it from light icons.
    edge = kit.subtract(kit.grow(inner, s(1)), inner)
    kit.fill(img, edge, (60, 30, 80, 160))
    return img


def grid_backdrop(w=200):
    """The darker inset behind the scrolling grid; nine-slice with 30 px insets."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (s(4), s(4), s(w - 4), s(w - 4)), s(26))
    kit.fill(img, m, kit.rgba(kit.GOLD, 150))
    inner = kit.shrink(m, s(3))
    kit.fill(img, inner, kit.vgradient(img.size, (28, 18, 70), (44, 26, 96)))
    top = kit.mask(w, w)
    kit.draw_rounded(top, (s(8), s(8), s(w - 8), s(40)), s(20))
    kit.fill(img, kit.soften(kit.intersect(top, inner), s(3)), (0, 0, 0, 60))
    return img


def badge(w=84):
    """A glossy round badge with a game pad, beside the panel's title."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2), s(w / 2 - 5))
    kit.shadow(img, m, dy=3, blur=4, alpha=120)
    kit.glossy(img, m, kit.STAR_RGB[2], rim=2.5)
    pad = kit.mask(w, w)
    d = ImageDraw.Draw(pad)
    cx, cy = s(w / 2), s(w / 2 + 2)
    d.rounded_rectangle((cx - s(24), cy - s(12), cx + s(24), cy + s(13)), radius=s(12), fill=255)
    holes = kit.mask(w, w)
    h = ImageDraw.Draw(holes)
    h.rectangle((cx - s(17), cy - s(2), cx - s(7), cy + s(2)), fill=255)
    h.rectangle((cx - s(14), cy - s(5), cx - s(10), cy + s(5)), fill=255)
    for dx, dy in ((10, -3), (16, 3)):
        kit.draw_circle(holes, cx + s(dx), cy + s(dy), s(3))
    kit.fill(img, kit.subtract(pad, holes), (255, 255, 255, 245))
    return img


def main():
    r = []
    r.append(kit.save(kit.finish(icon_frame(), FRAME, FRAME), "appIconBg.png"))
    r.append(kit.save(kit.finish(grid_backdrop(), 200, 200), "resource/promo_grid_bg.png"))
    r.append(kit.save(kit.finish(badge(), 84, 84), "resource/promo_badge.png"))
    return r


# ---------------------------------------------------------------- sample server for --demo

DEMO_APPS = [
    ("Star Garden", "org.example.stargarden", 0, "heart"),
    ("Moon Drop", "org.example.moondrop", 1, "moon"),
    ("Clover Run", "org.example.cloverrun", 4, "clover"),
    ("Gem Tower", "org.example.gemtower", 3, "star"),
    ("Wave Rider", "org.example.waverider", 2, "drop"),
]


def demo_icon(colour, emblem, turn=0.0, w=200):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (s(10), s(10), s(w - 10), s(w - 10)), s(34))
    kit.glossy(img, m, colour, rim=3)
    e = kit.emblem_mask(img.size, emblem, s(w / 2), s(w / 2 + 6 * math.sin(turn)), s(w * 0.28))
    kit.fill(img, e, (255, 255, 255, 235))
    return kit.finish(img, w, w)


def demo_gif(colour, emblem, path, frames=8):
    """A bobbing emblem on a transparent field, each frame restoring to background."""
    pics = []
    for i in range(frames):
        frame = Image.new("RGBA", (200, 200), (0, 0, 0, 0))
        icon = demo_icon(kit.lighter(colour, 0.25 * (0.5 + 0.5 * math.cos(2 * math.pi * i / frames))),
                         emblem, 2 * math.pi * i / frames)
        frame.alpha_composite(icon)
        pics.append(frame)
    pics[0].save(path, save_all=True, append_images=pics[1:], duration=90, loop=0, disposal=2,
                 transparency=0, optimize=False)


def demo(root):
    os.makedirs(os.path.join(root, "V2"), exist_ok=True)
    os.makedirs(os.path.join(root, "promo"), exist_ok=True)
    gifts = []
    for n, (title, package, colour_index, emblem) in enumerate(DEMO_APPS):
        colour = kit.STAR_RGB[colour_index]
        slug = package.rsplit(".", 1)[-1]
        demo_icon(colour, emblem).save(os.path.join(root, "promo", slug + ".png"))
        demo_gif(colour, emblem, os.path.join(root, "promo", slug + ".gif"))
        gifts.append(
            "  <gift>\n    <title>%s</title>\n    <appid>%d</appid>\n    <packagename>%s</packagename>\n"
            "    <icon_imagePath>promo/%s.png</icon_imagePath>\n    <icon_gifPath>promo/%s.gif</icon_gifPath>\n"
            "    <icon_bannerPath></icon_bannerPath>\n    <info>A sample app</info>\n  </gift>\n"
            % (title, 1000 + n, package, slug, slug))
    with open(os.path.join(root, "V2", "GameAndroid.xml"), "w", encoding="utf-8") as f:
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<apps>\n" + "".join(gifts) + "</apps>\n")
    return root


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--demo":
        print(demo(sys.argv[2]))
    else:
        for p in main():
            print(p)
