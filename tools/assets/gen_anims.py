#!/usr/bin/python3
"""Numbered frame animations: colour wand, hammer strike, pointing hand, home-screen fireworks."""
import math

from PIL import Image, ImageDraw

import kit
from kit import s
import gen_ui


def ease_out(t):
    return math.sin(t * math.pi / 2)


def burst(img, cx, cy, radius, count, colour, phase, seed, dot=4.0):
    """Sparkles flying out from a point; phase 0..1 moves them out and fades them."""
    r = kit.rng(seed)
    fade = max(0.0, 1.0 - phase) ** 0.7
    for i in range(count):
        a = 2 * math.pi * i / count + r.uniform(-0.2, 0.2)
        dist = radius * ease_out(min(1.0, phase * r.uniform(0.85, 1.15)))
        x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist
        size = dot * r.uniform(0.7, 1.3) * (1.0 - 0.4 * phase)
        if size > 0.5 and fade > 0.02:
            kit.sparkle_dot(img, x, y, size * 1.6, colour, alpha=int(255 * fade))


# ---------------------------------------------------------------- wand

WAND_W, WAND_H = 200, 160
WAND_TIP = (22, 72)   # the anchor (0, 0.55) sits on the star being recoloured; the tip touches it there


def wand_frame(i, n=11):
    img = kit.canvas(WAND_W, WAND_H)
    # The wand swings down onto the star, taps twice, and the burst follows the tap.
    swing = [-25, -17, -9, -3, 0, -5, 0, 0, 0, 0, 0][i - 1]
    alpha = 1.0 if i <= 9 else (0.55 if i == 10 else 0.2)
    length, rest = 130, 30
    pivot = (WAND_TIP[0] + length * math.cos(math.radians(rest)), WAND_TIP[1] - length * math.sin(math.radians(rest)))
    beta = math.radians(rest + swing)
    tip = (pivot[0] - length * math.cos(beta), pivot[1] + length * math.sin(beta))
    stick = kit.mask(WAND_W, WAND_H)
    ImageDraw.Draw(stick).line((s(pivot[0]), s(pivot[1]), s(tip[0]), s(tip[1])), fill=255, width=int(s(9)))
    layer = kit.canvas(WAND_W, WAND_H)
    kit.shadow(layer, stick, dy=2, blur=2, alpha=100)
    kit.glossy(layer, stick, (70, 40, 120), rim=1.2, light=0.5, shine=False)
    star = kit.mask(WAND_W, WAND_H)
    spin = math.radians(i * 9)
    kit.rounded_polygon(star, kit.star_points(s(tip[0]), s(tip[1]), s(20), s(9), rot=-math.pi / 2 + spin), s(1.5))
    kit.glow(layer, star, (255, 230, 120, 255), 8 + (6 if i in (5, 7, 8) else 0))
    kit.glossy(layer, star, kit.GOLD, rim=1.5, light=0.5)
    if alpha < 1.0:
        layer.putalpha(kit.scale_alpha(layer.getchannel("A"), alpha))
    img.alpha_composite(layer)
    if i >= 5:
        burst(img, tip[0], tip[1], 18 + 5 * (i - 5), 7, (255, 255, 255), (i - 5) / 6.0, "wand", dot=3.5)
    if i >= 7:
        burst(img, tip[0], tip[1], 10 + 7 * (i - 7), 6, (255, 220, 120), (i - 7) / 4.5, "wand2", dot=3.0)
    return img


# ---------------------------------------------------------------- hammer

HAM = 200


def hammer_frame(i, n=13):
    img = kit.canvas(HAM, HAM)
    # Raise (1-4), swing (5-7), hit on frame 8 (about 0.5 s in), rebound and fade (9-13).
    # Rotation about the handle's end: positive raises the head, negative swings it down.
    angles = [0, 8, 16, 22, 14, 0, -18, -34, -30, -32, -32, -32, -32]
    ang = angles[i - 1]
    hw = 112
    px, py = 0.14 * hw, 0.90 * hw           # end of the handle in the hammer picture
    cx0, cy0 = 0.62 * hw - px, 0.40 * hw - py  # head centre, relative to that end
    rad = math.radians(-34)                  # where the head sits at the moment of impact
    hx = px + math.cos(rad) * cx0 + math.sin(rad) * cy0
    hy = py - math.sin(rad) * cx0 + math.cos(rad) * cy0
    # Put the head, at impact, just above and right of the middle, where the piece is.
    ox, oy = HAM / 2 + 14 - hx, HAM / 2 - 20 - hy
    shape = gen_ui.hammer_shape(hw, angle=ang, pivot=(0.14, 0.90))
    h = kit.canvas(HAM, HAM)
    h.alpha_composite(shape, (int(s(ox)), int(s(oy))))
    if i >= 11:
        h.putalpha(kit.scale_alpha(h.getchannel("A"), [0.75, 0.45, 0.2][i - 11]))
    if i >= 8:
        # Impact: a white flash and a ring of sparks at the middle, where the piece is.
        phase = (i - 8) / 5.0
        flash = kit.mask(HAM, HAM)
        rr = s(18 + 40 * phase)
        ImageDraw.Draw(flash).ellipse((s(HAM / 2) - rr, s(HAM / 2) - rr, s(HAM / 2) + rr, s(HAM / 2) + rr), outline=255,
                                      width=int(s(max(1.0, 7 * (1 - phase)))))
        kit.fill(img, kit.soften(flash, s(1)), (255, 250, 220, int(230 * (1 - phase))))
        burst(img, HAM / 2, HAM / 2, 70, 10, (255, 230, 120), phase + 0.15, "hammer", dot=5)
    kit.shadow(img, h.getchannel("A"), dy=3, blur=3, alpha=90)
    img.alpha_composite(h)
    return img


# ---------------------------------------------------------------- pointing hand

HAND = 160


def hand_shape(press):
    """A white glove pointing up-left; press 0..1 bends it toward the screen."""
    img = kit.canvas(HAND, HAND)
    m = kit.mask(HAND, HAND)
    d = ImageDraw.Draw(m)
    ox, oy = s(8 * press), s(8 * press)
    # Index finger, palm, curled fingers and thumb.
    d.rounded_rectangle((s(50) + ox, s(18) + oy, s(76) + ox, s(96) + oy), radius=int(s(13)), fill=255)
    d.rounded_rectangle((s(50) + ox, s(66) + oy, s(128) + ox, s(138) + oy), radius=int(s(24)), fill=255)
    for k, x in enumerate((80, 100, 118)):
        d.rounded_rectangle((s(x - 2) + ox, s(58 + k * 4) + oy, s(x + 18) + ox, s(100) + oy), radius=int(s(10)), fill=255)
    d.rounded_rectangle((s(30) + ox, s(82) + oy, s(66) + ox, s(104) + oy), radius=int(s(11)), fill=255)
    m = m.rotate(28, resample=Image.BICUBIC, center=(s(HAND / 2), s(HAND / 2)))
    kit.shadow(img, m, dy=4, blur=4, alpha=120)
    kit.fill(img, kit.grow(m, s(4)), kit.rgba(kit.OUTLINE_PURPLE))
    kit.glossy(img, m, (248, 244, 255), rim=1.0, light=0.2, dark=0.12, shine=False)
    lines = kit.mask(HAND, HAND)
    dl = ImageDraw.Draw(lines)
    for x in (80, 100):
        dl.line((s(x + 18) + ox, s(72) + oy, s(x + 18) + ox, s(96) + oy), fill=255, width=int(s(2.5)))
    lines = lines.rotate(28, resample=Image.BICUBIC, center=(s(HAND / 2), s(HAND / 2)))
    kit.fill(img, kit.intersect(lines, kit.shrink(m, s(1))), (170, 150, 200, 255))
    return img


def hand_frame(i, n=7):
    img = kit.canvas(HAND, HAND)
    press = [0.0, 0.35, 0.75, 1.0, 0.75, 0.35, 0.0][i - 1]
    # The fingertip sits near the top-left; taps show as a ring there.
    if i in (4, 5, 6):
        phase = (i - 4) / 3.0
        ring = kit.mask(HAND, HAND)
        rr = s(10 + 22 * phase)
        cx, cy = s(30), s(30)
        ImageDraw.Draw(ring).ellipse((cx - rr, cy - rr, cx + rr, cy + rr), outline=255, width=int(s(5 * (1 - phase) + 1)))
        kit.fill(img, ring, (255, 255, 255, int(230 * (1 - phase * 0.7))))
    img.alpha_composite(hand_shape(press))
    return img


# ---------------------------------------------------------------- fireworks

FW = 220


def firework_frame(i, palette, seed, n=9):
    img = kit.canvas(FW, FW)
    phase = (i - 1) / (n - 1)
    cx = cy = FW / 2
    if i <= 2:
        # The rocket's flash before it opens.
        core = kit.mask(FW, FW)
        kit.draw_circle(core, s(cx), s(cy), s(8 + 8 * i))
        kit.glow(img, core, kit.rgba(palette[0]), 16)
        kit.fill(img, kit.soften(core, s(3)), (255, 255, 255, 255))
        return img
    p = (i - 2) / (n - 2)
    r = kit.rng(seed)
    fade = max(0.0, 1.0 - p) ** 0.8 if i > 5 else 1.0
    trails = kit.canvas(FW, FW)
    tm = kit.mask(FW, FW)
    d = ImageDraw.Draw(tm)
    rays = 16
    for k in range(rays):
        a = 2 * math.pi * k / rays + r.uniform(-0.1, 0.1)
        dist = 88 * ease_out(p) * r.uniform(0.85, 1.0)
        sag = 14 * p * p  # sparks drop a little as they slow down
        x1, y1 = cx + math.cos(a) * dist, cy + math.sin(a) * dist + sag
        x0, y0 = cx + math.cos(a) * dist * 0.55, cy + math.sin(a) * dist * 0.55 + sag * 0.5
        d.line((s(x0), s(y0), s(x1), s(y1)), fill=int(200 * fade), width=int(s(3.5)))
    kit.fill(trails, kit.soften(tm, s(1.2)), kit.rgba(palette[1]))
    img.alpha_composite(trails)
    for k in range(rays):
        a = 2 * math.pi * k / rays
        dist = 88 * ease_out(p) * (0.92 + 0.08 * math.sin(k * 7.1))
        sag = 14 * p * p
        colour = palette[k % len(palette)]
        kit.sparkle_dot(img, cx + math.cos(a) * dist, cy + math.sin(a) * dist + sag, 6 * (1 - 0.5 * p) + 1, colour,
                        alpha=int(255 * fade))
    return img


PURPLE = [(230, 140, 255), (190, 60, 255), (255, 200, 255)]
YELLOW = [(255, 230, 110), (255, 170, 30), (255, 250, 210)]


def main():
    r = []
    for i in range(1, 12):
        r.append(kit.save(kit.finish(wand_frame(i), WAND_W, WAND_H), "resource/main_atn_wand_%d.png" % i))
    for i in range(1, 14):
        r.append(kit.save(kit.finish(hammer_frame(i), HAM, HAM), "resource/main_atn_hammer_%d.png" % i))
    for i in range(1, 8):
        r.append(kit.save(kit.finish(hand_frame(i), HAND, HAND), "resource/main_atn_hand_%d.png" % i))
    for i in range(1, 10):
        r.append(kit.save(kit.finish(firework_frame(i, PURPLE, "purple"), FW, FW), "resource/main_ant_complete_purple_%d.png" % i))
        r.append(kit.save(kit.finish(firework_frame(i, YELLOW, "yellow"), FW, FW), "resource/main_ant_complete_yellow_%d.png" % i))
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
