#!/usr/bin/python3
"""Pictures of the colour wand's picker: the bubble that holds the colours and the pointer under it."""
from PIL import ImageDraw

import kit

# The bubble's own colours, shared with the pointer so the two read as one shape.
FILL_TOP = (98, 66, 176)
FILL_BOTTOM = (62, 36, 124)
BORDER = (255, 214, 120)
BORDER_PX = 4

BUBBLE_W, BUBBLE_H = 160, 100
RADIUS = 30
POINTER_W, POINTER_H = 44, 30
# The pointer's top band overlaps the bubble's bottom edge by this much, hiding the border there.
OVERLAP = 10


def bubble():
    """Rounded, glossy and lightly shadowed; its corners fit inside 40 px nine-slice insets."""
    w, h = BUBBLE_W, BUBBLE_H
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (kit.s(4), kit.s(2), kit.s(w - 4), kit.s(h - 6)), kit.s(RADIUS))
    kit.shadow(img, m, dy=3, blur=4, alpha=120)
    kit.fill(img, m, kit.rgba(BORDER))
    inner = kit.shrink(m, kit.s(BORDER_PX))
    kit.fill(img, inner, kit.vgradient(img.size, FILL_TOP, FILL_BOTTOM, 0.05, 0.95))
    sheen = kit.mask(w, h)
    kit.draw_rounded(sheen, (kit.s(12), kit.s(8), kit.s(w - 12), kit.s(h * 0.42)), kit.s(RADIUS - 10))
    kit.fill(img, kit.soften(sheen, kit.s(2)), (255, 255, 255, 34))
    return kit.finish(img, w, h)


def pointer():
    """A downward tip: bubble fill inside, the bubble's border along its two lower sides only."""
    w, h = POINTER_W, POINTER_H
    img = kit.canvas(w, h)
    outer = kit.mask(w, h)
    tip = [(kit.s(2), 0), (kit.s(w - 2), 0), (kit.s(w / 2), kit.s(h - 1))]
    ImageDraw.Draw(outer).polygon(tip, fill=255)
    kit.fill(img, outer, kit.rgba(BORDER))
    inner = kit.mask(w, h)
    b = BORDER_PX * 1.4
    inset = [(kit.s(2 + b), 0), (kit.s(w - 2 - b), 0), (kit.s(w / 2), kit.s(h - 1 - 2 * b))]
    ImageDraw.Draw(inner).polygon(inset, fill=255)
    # The band that lies over the bubble's bottom is plain fill, so the border opens for the tip.
    ImageDraw.Draw(inner).rectangle((kit.s(2 + b), 0, kit.s(w - 2 - b), kit.s(OVERLAP - 1)), fill=255)
    kit.fill(img, inner, kit.rgba(FILL_BOTTOM))
    return kit.finish(img, w, h)


def main():
    return [
        kit.save(bubble(), "resource/ui_picker_bubble.png"),
        kit.save(pointer(), "resource/ui_picker_pointer.png"),
    ]


if __name__ == "__main__":
    for p in main():
        print(p)
