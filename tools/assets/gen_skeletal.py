#!/usr/bin/python3
"""Frame-based skeleton animations (.json + .atlas + frame pictures): the spin-wheel lights and the two reward boxes."""
import json
import math
import os

from PIL import Image, ImageDraw

import kit
from kit import s
import gen_backgrounds
import gen_ui

BOX = 260


def write_skeleton(name, animations, pictures):
    """animations: {anim: [(region, duration), ...]}; pictures: {region: Image}. Regions are the file stems."""
    folder = os.path.join(kit.ASSETS, "animation")
    os.makedirs(folder, exist_ok=True)
    out = []
    for region, img in pictures.items():
        out.append(kit.save(img, "animation/%s.png" % region))
    lines = ["# region = picture (relative to this folder)"]
    lines += ["%s = %s.png" % (region, region) for region in pictures]
    with open(os.path.join(folder, name + ".atlas"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    doc = {"animations": {anim: {"frames": [{"region": r, "duration": d} for r, d in frames]}
                          for anim, frames in animations.items()}}
    for anim, frames in animations.items():
        for r, _ in frames:
            assert r in pictures, r
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")
    out += [os.path.join(folder, name + ".atlas"), os.path.join(folder, name + ".json")]
    return out


def wobble(img, angle, squash):
    """Tilt and squash a finished picture about its bottom centre, the way a box rocks on a table."""
    w, h = img.size
    big = img.resize((w * 2, h * 2), Image.BICUBIC)
    big = big.rotate(angle, resample=Image.BICUBIC, center=(w, h * 2 * 0.9))
    sw, sh = int(w * 2 * (1 + squash)), int(h * 2 * (1 - squash))
    big = big.resize((sw, sh), Image.BICUBIC)
    canvas = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 0))
    canvas.alpha_composite(big, ((w * 2 - sw) // 2, h * 2 - sh - int(h * 2 * 0.1 * squash)))
    return canvas.resize((w, h), Image.LANCZOS)


def with_rays(img, turn, strength):
    w, h = img.size
    rays = kit.finish(gen_backgrounds.light_rays(BOX), BOX, BOX).rotate(turn, resample=Image.BICUBIC)
    rays.putalpha(kit.scale_alpha(rays.getchannel("A"), strength))
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(rays, (0, -int(h * 0.08)))
    out.alpha_composite(img)
    return out


def reward_box(name, draw):
    """draw(lid_open, glow) -> supersampled picture of the box."""
    closed = kit.finish(draw(0.0, 0.0), BOX, BOX)
    pictures, anims = {}, {}
    standing = []
    for i, (ang, sq) in enumerate(((0, 0), (3, 0.02), (0, 0.04), (-3, 0.02))):
        region = "%s_stand_%d" % (name, i + 1)
        pictures[region] = wobble(closed, ang, sq)
        standing.append((region, 0.12))
    standing.append(("%s_stand_1" % name, 0.5))  # a rest between wiggles
    anims["box_B_standing"] = standing
    opening = []
    for i, t in enumerate((0.15, 0.35, 0.6, 0.85, 1.0)):
        region = "%s_open_%d" % (name, i + 1)
        pictures[region] = with_rays(kit.finish(draw(t, t), BOX, BOX), i * 6, t * 0.8)
        opening.append((region, 0.08))
    anims["box_C_opening"] = opening
    opened = []
    full = kit.finish(draw(1.0, 1.0), BOX, BOX)
    for i in range(3):
        region = "%s_opened_%d" % (name, i + 1)
        pictures[region] = with_rays(full, 30 + i * 8, 0.8 + 0.1 * math.sin(i * 2.1))
        opened.append((region, 0.15))
    anims["box_D_opened"] = opened
    return anims, pictures


def spin_lights(lit_even, w=600, bulbs=16):
    """A ring of bulbs around the wheel; alternate bulbs light up in turn."""
    img = kit.canvas(w, w)
    cx = cy = s(w / 2)
    R = s(w * 0.46)
    for i in range(bulbs):
        a = 2 * math.pi * i / bulbs - math.pi / 2
        x, y = cx + math.cos(a) * R, cy + math.sin(a) * R
        on = (i % 2 == 0) == lit_even
        m = kit.mask(w, w)
        kit.draw_circle(m, x, y, s(11))
        if on:
            kit.glow(img, m, (255, 240, 150, 255), 14, 1.3)
            kit.glossy(img, m, (255, 236, 120), rim=1.5, light=0.6, shine=True)
        else:
            kit.glossy(img, m, (170, 110, 60), rim=1.5, light=0.3, shine=False)
    return img


def main():
    r = []
    anims, pics = reward_box("box_open", lambda t, g: gen_ui.chest(BOX, lid_open=t, glow_strength=g))
    r += write_skeleton("box_open", anims, pics)
    anims, pics = reward_box("gift_open", lambda t, g: gen_ui.gift_box(BOX, body=(236, 60, 90), lid_open=t))
    r += write_skeleton("gift_open", anims, pics)
    pics = {"spin_lights_1": kit.finish(spin_lights(True), 600, 600), "spin_lights_2": kit.finish(spin_lights(False), 600, 600)}
    r += write_skeleton("spin", {"default": [("spin_lights_1", 0.3), ("spin_lights_2", 0.3)]}, pics)
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
