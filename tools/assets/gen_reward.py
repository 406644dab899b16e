#!/usr/bin/python3
"""Pictures of the reward popups: the turning sunburst behind a reward and the sparkle ring over it."""
import math

from PIL import ImageDraw, ImageFilter

import kit

RAYS = 16


def sunburst(w, colour=(255, 226, 120), rays=RAYS):
    """Soft golden rays fading outwards; symmetric, so it can turn forever without a seam."""
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    d = ImageDraw.Draw(m)
    c = kit.s(w) / 2
    half = math.pi / rays * 0.45
    for i in range(rays):
        a = 2 * math.pi * i / rays
        pts = [(c, c)]
        for t in (a - half, a + half):
            pts.append((c + math.cos(t) * c, c + math.sin(t) * c))
        d.polygon(pts, fill=255)
    m = m.filter(ImageFilter.GaussianBlur(kit.s(2)))
    fade = kit.radial(img.size, kit.rgba(colour, 230), kit.rgba(colour, 0), radius=0.5)
    rays_img = kit.canvas(w, w)
    rays_img.paste(fade, (0, 0), m)
    img.alpha_composite(kit.radial(img.size, kit.rgba((255, 250, 220), 200), kit.rgba(colour, 0), radius=0.28))
    img.alpha_composite(rays_img)
    return img


def sparkle_ring(w, colour=(255, 255, 255)):
    """Sparkles of a few sizes on a circle, lighter on one side so the turning shows."""
    img = kit.canvas(w, w)
    g = kit.rng("ui_reward_sparkles.png")
    c = w / 2  # sparkle_dot takes final pixels
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n + g.uniform(-0.08, 0.08)
        r = c * g.uniform(0.62, 0.86)
        size = g.uniform(6.0, 14.0)
        alpha = int(140 + 115 * (0.5 + 0.5 * math.cos(a)))
        kit.sparkle_dot(img, c + math.cos(a) * r, c + math.sin(a) * r, size, colour, alpha)
    return img


def main():
    r = []
    r.append(kit.save(kit.finish(sunburst(420), 420, 420), "resource/ui_reward_rays.png"))
    r.append(kit.save(kit.finish(sparkle_ring(320), 320, 320), "resource/ui_reward_sparkles.png"))
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
