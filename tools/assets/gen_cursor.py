#!/usr/bin/python3
"""The keyboard cursor of the board: a bright cornered frame drawn over one 69-pixel cell."""
import kit
from kit import s

CELL = 69
SIZE = 84  # overhangs the cell like the selection frames, so a selected piece stays visible inside
CORNER = 28  # length of each corner bracket's arms


def bracket_mask():
    """Four corner brackets: the cell's middle stays open, so the piece under it reads clearly."""
    box = kit.mask(SIZE, SIZE)
    kit.draw_rounded(box, (s(4), s(4), s(SIZE - 4), s(SIZE - 4)), s(14))
    ring = kit.subtract(box, kit.shrink(box, s(7)))
    arms = kit.mask(SIZE, SIZE)
    for x0, y0 in ((0, 0), (SIZE - CORNER, 0), (0, SIZE - CORNER), (SIZE - CORNER, SIZE - CORNER)):
        kit.draw_rounded(arms, (s(x0), s(y0), s(x0 + CORNER), s(y0 + CORNER)), s(4))
    return kit.intersect(ring, arms)


def cursor():
    m = bracket_mask()
    body = kit.canvas(SIZE, SIZE)
    kit.glossy(body, m, (120, 230, 255), light=0.55, dark=0.25, rim=1.5, shine=False)
    # A dark edge keeps the light frame readable over the light pieces too.
    body = kit.outlined(body, [(kit.OUTLINE_PURPLE, 1.5)])
    img = kit.canvas(SIZE, SIZE)
    kit.shadow(img, m, dy=2, blur=4, alpha=140)
    kit.glow(img, m, (120, 230, 255, 255), 6, 1.3)
    img.alpha_composite(body)
    return img


def main():
    return [kit.save(kit.finish(cursor(), SIZE, SIZE), "resource/main_ui_key_cursor.png")]


if __name__ == "__main__":
    for path in main():
        print(path)
