#!/usr/bin/python3
"""The desktop icon in the hicolor sizes: four of the game's own star pieces on a night-sky tile."""
import os

from PIL import Image

import gen_stars
import kit
from kit import s

APP_ID = "org.zintra.Zintra"
SIZES = [48, 64, 128, 256]
# Drawn once at a design size where each piece keeps the board's own cell size, then scaled down,
# so the icon shows exactly the pieces a player meets on the board.
DESIGN = 180
TILE = gen_stars.CELL
GAP = 4
OUT_DIR = os.path.join(kit.ROOT, "packaging", "icons")
# Orange star, blue drop, red heart, green clover: four emblems, so the icon reads in greyscale too.
PIECES = [1, 2, 0, 4]


def icon():
    img = kit.canvas(DESIGN, DESIGN)
    # The tile leaves a margin for its shadow, as the hicolor icons of other programs do.
    tile = kit.mask(DESIGN, DESIGN)
    kit.draw_rounded(tile, (s(8), s(6), s(DESIGN - 8), s(DESIGN - 10)), s(34))
    kit.shadow(img, tile, dy=4, blur=5, alpha=150)
    sky = kit.vgradient(img.size, kit.rgba(kit.NIGHT_TOP), kit.rgba(kit.NIGHT_BOTTOM))
    kit.fill(img, tile, kit.rgba(kit.GOLD))
    kit.fill(img, kit.shrink(tile, s(4)), sky)
    origin = (DESIGN - 2 * TILE - GAP) // 2
    for i, colour in enumerate(PIECES):
        x = origin + (i % 2) * (TILE + GAP)
        y = origin - 2 + (i // 2) * (TILE + GAP)
        img.alpha_composite(gen_stars.body_star(colour), (s(x), s(y)))
    return img


def main():
    big = icon()
    out = []
    for size in SIZES:
        path = os.path.join(OUT_DIR, "%dx%d" % (size, size), APP_ID + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        big.resize((size, size), Image.LANCZOS).save(path, "PNG", optimize=True)
        out.append(path)
    return out


if __name__ == "__main__":
    for p in main():
        print(p)
