#!/usr/bin/python3
"""Particle descriptions (.plist dictionaries of the engine's own keys) and their white textures."""
import math
import os
from xml.sax.saxutils import escape

from PIL import ImageDraw

import kit
from kit import s

THEMES = ["star", "nature", "sweet", "animal"]
# Each theme's pop throws bits that suit it; the textures are white so the piece colour tints them.
THEME_TEXTURE = {
    "star": "Particle/star.png",
    "nature": "Particle/petal.png",
    "sweet": "Particle/candy.png",
    "animal": "Particle/paw.png",
}

KEY_ORDER = [
    "maxParticles", "duration", "emissionRate", "life", "lifeVariance", "speed", "speedVariance",
    "angle", "angleVariance", "gravityX", "gravityY", "positionVarianceX", "positionVarianceY",
    "startSize", "startSizeVariance", "endSize",
    "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
    "endColorRed", "endColorGreen", "endColorBlue", "endColorAlpha",
    "textureFileName", "blendAdditive",
]


def plist_text(desc):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']
    for key in KEY_ORDER:
        v = desc[key]
        lines.append("    <key>%s</key>" % key)
        if isinstance(v, bool):
            lines.append("    <%s/>" % ("true" if v else "false"))
        elif isinstance(v, int):
            lines.append("    <integer>%d</integer>" % v)
        elif isinstance(v, float):
            lines.append("    <real>%s</real>" % ("%.4f" % v).rstrip("0").rstrip("."))
        else:
            lines.append("    <string>%s</string>" % escape(v))
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def desc(**kw):
    d = {
        "maxParticles": 30, "duration": 0.1, "emissionRate": 300.0, "life": 0.6, "lifeVariance": 0.2,
        "speed": 200.0, "speedVariance": 80.0, "angle": 90.0, "angleVariance": 180.0,
        "gravityX": 0.0, "gravityY": -400.0, "positionVarianceX": 10.0, "positionVarianceY": 10.0,
        "startSize": 22.0, "startSizeVariance": 8.0, "endSize": 6.0,
        "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
        "endColorRed": 1.0, "endColorGreen": 1.0, "endColorBlue": 1.0, "endColorAlpha": 0.0,
        "textureFileName": "Particle/spark.png", "blendAdditive": False,
    }
    for k, v in kw.items():
        assert k in d, k
        d[k] = type(d[k])(v) if not isinstance(d[k], bool) else bool(v)
    return d


def colour_keys(prefix, rgb, alpha):
    return {prefix + "Red": rgb[0] / 255.0, prefix + "Green": rgb[1] / 255.0, prefix + "Blue": rgb[2] / 255.0,
            prefix + "Alpha": alpha}


def pop(theme, idx):
    c = kit.STAR_RGB[idx]
    end = kit.lighter(c, 0.35)
    extra = {"star": dict(speed=230, startSize=24, endSize=4),
             "nature": dict(speed=170, gravityY=-260, life=0.8, startSize=22, endSize=12),
             "sweet": dict(speed=210, startSize=18, endSize=8),
             "animal": dict(speed=180, startSize=22, endSize=10, maxParticles=18, emissionRate=180)}[theme]
    kw = dict(textureFileName=THEME_TEXTURE[theme])
    kw.update(extra)
    kw.update(colour_keys("startColor", c, 1.0))
    kw.update(colour_keys("endColor", end, 0.0))
    return desc(**kw)


def effects():
    gold, white = (255, 214, 80), (255, 255, 255)
    e = {}
    e["Particle/boom.plist"] = desc(maxParticles=36, duration=0.1, emissionRate=360, life=0.4, lifeVariance=0.1,
                                    speed=180, speedVariance=60, gravityY=0, startSize=20, startSizeVariance=6,
                                    endSize=2, textureFileName="Particle/spark.png", blendAdditive=True,
                                    **colour_keys("startColor", gold, 1.0), **colour_keys("endColor", white, 0.0))
    e["Particle/effect_hammer.plist"] = desc(maxParticles=40, duration=-1, emissionRate=24, life=0.9,
                                             lifeVariance=0.3, speed=30, speedVariance=15, gravityY=20,
                                             positionVarianceX=42, positionVarianceY=42, startSize=18,
                                             startSizeVariance=6, endSize=2, textureFileName="Particle/star.png",
                                             blendAdditive=True, **colour_keys("startColor", (255, 240, 160), 1.0),
                                             **colour_keys("endColor", white, 0.0))
    e["Particle/magicwand.plist"] = desc(maxParticles=48, duration=0.15, emissionRate=320, life=0.5,
                                         lifeVariance=0.15, speed=150, speedVariance=60, gravityY=-120,
                                         startSize=22, startSizeVariance=8, endSize=4,
                                         textureFileName="Particle/star.png", blendAdditive=True,
                                         **colour_keys("startColor", (255, 250, 220), 1.0),
                                         **colour_keys("endColor", (210, 120, 255), 0.0))
    e["Particle/main_effect_complete.plist"] = desc(maxParticles=180, duration=1.5, emissionRate=120, life=1.6,
                                                    lifeVariance=0.4, speed=420, speedVariance=120, angle=90,
                                                    angleVariance=35, gravityY=-520, positionVarianceX=220,
                                                    positionVarianceY=10, startSize=26, startSizeVariance=8,
                                                    endSize=12, textureFileName="Particle/star.png",
                                                    **colour_keys("startColor", (255, 220, 90), 1.0),
                                                    **colour_keys("endColor", (255, 110, 200), 0.0))
    # Two extra descriptions for layout particle nodes: the glint at the tip of the progress bar
    # and a slow drift of twinkles over the board.
    e["Particle/progress_spark.plist"] = desc(maxParticles=30, duration=-1, emissionRate=20, life=0.7,
                                              lifeVariance=0.2, speed=40, speedVariance=20, gravityY=-30,
                                              positionVarianceX=4, positionVarianceY=8, startSize=16,
                                              startSizeVariance=4, endSize=2, textureFileName="Particle/spark.png",
                                              blendAdditive=True, **colour_keys("startColor", (255, 240, 170), 1.0),
                                              **colour_keys("endColor", white, 0.0))
    e["Particle/ambient_stars.plist"] = desc(maxParticles=24, duration=-1, emissionRate=4, life=5.0,
                                             lifeVariance=1.5, speed=14, speedVariance=8, angle=90,
                                             angleVariance=30, gravityY=0, positionVarianceX=340,
                                             positionVarianceY=480, startSize=12, startSizeVariance=6, endSize=4,
                                             textureFileName="Particle/star.png", blendAdditive=True,
                                             **colour_keys("startColor", (220, 230, 255), 0.8),
                                             **colour_keys("endColor", (255, 255, 255), 0.0))
    return e


# ---------------------------------------------------------------- textures (white, soft edges)

T = 32


def tex_spark():
    img = kit.canvas(T, T)
    img.alpha_composite(kit.radial(img.size, (255, 255, 255, 255), (255, 255, 255, 0), radius=0.5))
    return img


def tex_star():
    img = kit.canvas(T, T)
    m = kit.mask(T, T)
    kit.rounded_polygon(m, kit.star_points(s(16), s(17), s(15), s(7)), s(1))
    kit.fill(img, kit.soften(m, s(0.5)), (255, 255, 255, 255))
    return img


def tex_petal():
    img = kit.canvas(T, T)
    m = kit.mask(T, T)
    ImageDraw.Draw(m).ellipse((s(9), s(2), s(23), s(30)), fill=255)
    m = m.rotate(35, center=(s(16), s(16)))
    kit.fill(img, m, (255, 255, 255, 255))
    vein = kit.mask(T, T)
    ImageDraw.Draw(vein).line((s(16), s(6), s(16), s(26)), fill=255, width=int(s(1.2)))
    vein = vein.rotate(35, center=(s(16), s(16)))
    kit.fill(img, vein, (225, 225, 225, 255))
    return img


def tex_candy():
    img = kit.canvas(T, T)
    m = kit.mask(T, T)
    kit.draw_rounded(m, (s(4), s(11), s(28), s(21)), s(5))
    m = m.rotate(-30, center=(s(16), s(16)))
    kit.fill(img, m, (255, 255, 255, 255))
    hl = kit.mask(T, T)
    kit.draw_rounded(hl, (s(8), s(12.5), s(22), s(15)), s(1.5))
    hl = hl.rotate(-30, center=(s(16), s(16)))
    kit.fill(img, hl, (235, 235, 235, 255))
    return img


def tex_paw():
    img = kit.canvas(T, T)
    m = kit.mask(T, T)
    ImageDraw.Draw(m).ellipse((s(8), s(15), s(24), s(29)), fill=255)
    for x, y in ((6, 11), (12, 5.5), (20, 5.5), (26, 11)):
        kit.draw_circle(m, s(x), s(y), s(3.6))
    kit.fill(img, m, (255, 255, 255, 255))
    return img


TEXTURES = {
    "Particle/spark.png": tex_spark,
    "Particle/star.png": tex_star,
    "Particle/petal.png": tex_petal,
    "Particle/candy.png": tex_candy,
    "Particle/paw.png": tex_paw,
}


def main():
    r = []
    for rel, fn in TEXTURES.items():
        r.append(kit.save(kit.finish(fn(), T, T), rel))
    files = {}
    for theme in THEMES:
        for idx in range(5):
            files["Particle/skin_%s_%d.plist" % (theme, idx + 1)] = pop(theme, idx)
    files.update(effects())
    for rel, d in files.items():
        assert d["textureFileName"] in TEXTURES, d["textureFileName"]
        path = os.path.join(kit.ASSETS, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(plist_text(d))
        r.append(path)
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
