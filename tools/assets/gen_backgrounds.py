#!/usr/bin/python3
"""Night-sky backgrounds for the home and play screens, and the glow, ray and trail textures of the gem fly-in."""
import math

from PIL import Image, ImageDraw, ImageFilter

import kit
from kit import s

W, H = 720, 1560   # taller than the 1280 design height, so long phones see sky rather than an edge


def sky(seed, top, bottom, nebulae, star_count):
    r = kit.rng(seed)
    k = 2  # backgrounds are soft; 2x supersampling is plenty for the small stars
    img = kit.vgradient((W * k, H * k), top, bottom).convert("RGBA")
    neb = Image.new("RGBA", img.size, (0, 0, 0, 0))
    for (x, y, rx, ry, colour, alpha) in nebulae:
        m = Image.new("L", img.size, 0)
        ImageDraw.Draw(m).ellipse(((x - rx) * k, (y - ry) * k, (x + rx) * k, (y + ry) * k), fill=alpha)
        layer = Image.new("RGBA", img.size, kit.rgba(colour))
        layer.putalpha(m.filter(ImageFilter.GaussianBlur(max(rx, ry) * k * 0.45)))
        neb.alpha_composite(layer)
    img.alpha_composite(neb)
    dots = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(dots)
    for _ in range(star_count):
        x, y = r.uniform(0, W), r.uniform(0, H) ** 1.0
        rad = r.choice([0.6, 0.7, 0.8, 1.0, 1.0, 1.3, 1.6])
        a = int(r.uniform(120, 255))
        tint = r.choice([(255, 255, 255), (255, 240, 210), (210, 225, 255)])
        d.ellipse(((x - rad) * k, (y - rad) * k, (x + rad) * k, (y + rad) * k), fill=tint + (a,))
    img.alpha_composite(dots.filter(ImageFilter.GaussianBlur(0.6)))
    return img, k, r


def twinkles(img, k, r, count):
    for _ in range(count):
        x, y = r.uniform(20, W - 20), r.uniform(20, H * 0.7)
        size = r.uniform(4, 9)
        m = Image.new("L", img.size, 0)
        pts = kit.star_points(x * k, y * k, size * k, size * k * 0.2, n=4, rot=0)
        ImageDraw.Draw(m).polygon(pts, fill=255)
        glowm = m.filter(ImageFilter.GaussianBlur(size * k * 0.5))
        layer = Image.new("RGBA", img.size, (200, 220, 255, 255))
        layer.putalpha(glowm)
        img.alpha_composite(layer)
        layer = Image.new("RGBA", img.size, (255, 255, 255, 255))
        layer.putalpha(m)
        img.alpha_composite(layer)


def moon(img, k, x, y, rad):
    m = Image.new("L", img.size, 0)
    ImageDraw.Draw(m).ellipse(((x - rad) * k, (y - rad) * k, (x + rad) * k, (y + rad) * k), fill=255)
    g = Image.new("RGBA", img.size, (255, 240, 190, 255))
    g.putalpha(m.filter(ImageFilter.GaussianBlur(rad * k * 0.8)).point(lambda v: int(v * 0.7)))
    img.alpha_composite(g)
    cut = Image.new("L", img.size, 0)
    ImageDraw.Draw(cut).ellipse(((x - rad * 0.55) * k, (y - rad * 1.25) * k, (x + rad * 1.45) * k, (y + rad * 0.75) * k), fill=255)
    body = kit.subtract(m, cut)
    layer = kit.vgradient(img.size, (255, 250, 220), (255, 214, 130), (y - rad) / H, (y + rad) / H)
    layer.putalpha(body)
    img.alpha_composite(layer)


def hills(img, k, r, base_y, colour, amp, waves, alpha=255):
    pts = [(0, H * k)]
    phase = r.uniform(0, math.pi * 2)
    for i in range(0, W + 1, 6):
        y = base_y + amp * math.sin(i / W * math.pi * waves + phase) + amp * 0.4 * math.sin(i / W * math.pi * waves * 2.3 + phase)
        pts.append((i * k, y * k))
    pts.append((W * k, H * k))
    m = Image.new("L", img.size, 0)
    ImageDraw.Draw(m).polygon(pts, fill=alpha)
    layer = kit.vgradient(img.size, kit.lighter(colour, 0.08), kit.darker(colour, 0.35), base_y / H - 0.03, 1.0)
    layer.putalpha(m)
    img.alpha_composite(layer)


def home_bg():
    img, k, r = sky("home_ui_bg", (8, 10, 44), (70, 26, 110),
                    [(160, 380, 260, 150, (90, 60, 200), 120), (560, 700, 280, 170, (200, 60, 170), 90),
                     (360, 1050, 360, 200, (40, 90, 200), 80)], 420)
    twinkles(img, k, r, 14)
    moon(img, k, 590, 250, 56)
    hills(img, k, r, 1260, (58, 30, 110), 30, 2.2)
    hills(img, k, r, 1350, (40, 22, 84), 36, 3.1)
    hills(img, k, r, 1440, (26, 14, 58), 26, 4.0)
    return img.resize((W, H), Image.LANCZOS)


def play_bg():
    img, k, r = sky("main_ui_bg", (12, 12, 52), (44, 20, 86),
                    [(360, 760, 380, 300, (70, 50, 170), 110), (120, 300, 200, 120, (40, 90, 200), 80),
                     (620, 1240, 240, 160, (180, 50, 160), 70)], 360)
    twinkles(img, k, r, 8)
    hills(img, k, r, 1480, (30, 16, 64), 18, 2.5)
    return img.resize((W, H), Image.LANCZOS)


def trail(w=32, h=64):
    """Motion-streak texture: white, fading towards both edges across the stroke."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for x in range(w):
        t = abs((x + 0.5) / w - 0.5) * 2
        a = int(255 * max(0.0, 1 - t * t) ** 1.5)
        for y in range(h):
            px[x, y] = (255, 255, 255, a)
    return img


def gold_glow(w=128):
    img = kit.canvas(w, w)
    img.alpha_composite(kit.radial(img.size, (255, 236, 150, 255), (255, 170, 30, 0), radius=0.5))
    img.alpha_composite(kit.radial(img.size, (255, 255, 240, 255), (255, 230, 120, 0), radius=0.22))
    kit.sparkle_dot(img, w / 2, w / 2, w * 0.42, (255, 250, 220))
    # Fade the whole picture to nothing at its rim, so it never shows a square edge when scaled up.
    fade = kit.radial(img.size, (0, 0, 0, 255), (0, 0, 0, 0), radius=0.5).getchannel("A")
    img.putalpha(kit.intersect(img.getchannel("A"), fade))
    return img


def light_rays(w=256, rays=14):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    d = ImageDraw.Draw(m)
    cx = cy = s(w / 2)
    R = s(w * 0.5)
    for i in range(rays):
        a = 2 * math.pi * i / rays
        spread = math.radians(7 if i % 2 == 0 else 4)
        L = R if i % 2 == 0 else R * 0.75
        d.polygon([(cx, cy), (cx + math.cos(a - spread) * L, cy + math.sin(a - spread) * L),
                   (cx + math.cos(a + spread) * L, cy + math.sin(a + spread) * L)], fill=255)
    fade = kit.radial(img.size, (255, 255, 255, 255), (255, 255, 255, 0), radius=0.5).getchannel("A")
    m = kit.intersect(kit.soften(m, s(1.5)), fade)
    kit.fill(img, m, (255, 240, 180, 230))
    img.alpha_composite(kit.radial(img.size, (255, 255, 240, 255), (255, 220, 120, 0), radius=0.18))
    return img


def main():
    r = []
    r.append(kit.save(home_bg(), "background/home_ui_bg.jpg"))
    r.append(kit.save(play_bg(), "background/main_ui_bg.jpg"))
    r.append(kit.save(trail(), "background/tuowei.png"))
    r.append(kit.save(kit.finish(gold_glow(128), 128, 128), "background/gold2.png"))
    r.append(kit.save(kit.finish(light_rays(256), 256, 256), "background/an_exp_light1.png"))
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
