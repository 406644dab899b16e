#!/usr/bin/python3
"""Pictures of the daily rewards: the sign-in calendar's gem piles and wide last day, and the lucky spin's win light and stand."""
import math

from PIL import ImageDraw, ImageFilter

import gen_ui
import kit

s = kit.s
GEM_TEAL = (40, 220, 200)


def gem_pile(w, h, gems, seed):
    """Gems heaped on each other, the big ones in front, with a few sparkles over the heap."""
    img = kit.canvas(w, h)
    g = kit.rng(seed)
    # Back row first so the front gems overlap it; (x, y, size) in final pixels, y from the top.
    for x, y, size in gems:
        stone = gen_ui.gem(size, GEM_TEAL)
        img.alpha_composite(stone, (int(s(x - size / 2)), int(s(y - size / 2))))
    for _ in range(3):
        kit.sparkle_dot(img, g.uniform(w * 0.15, w * 0.85), g.uniform(h * 0.08, h * 0.4), g.uniform(5, 9))
    return img


def wide_day_cell(w, h):
    """The last calendar day: twice as wide as the others and golden, since it pays the most."""
    img = kit.panel(w, h, radius=20, top=(255, 226, 130), bottom=(250, 160, 40), border=(255, 250, 230),
                    border_px=3, margin=6)
    g = kit.rng("daily_cell_wide.png")
    for _ in range(7):
        kit.sparkle_dot(img, g.uniform(w * 0.08, w * 0.92), g.uniform(h * 0.12, h * 0.88), g.uniform(4, 8),
                        alpha=170)
    return img


def win_light(w, segments=8):
    """A glowing outline of the segment under the pointer, the same size as the wheel picture."""
    img = kit.canvas(w, w)
    c = s(w / 2)
    r_out = s(w * 0.43)
    r_in = s(w * 0.10)
    half = 180 / segments
    wedge = kit.mask(w, w)
    d = ImageDraw.Draw(wedge)
    d.pieslice((c - r_out, c - r_out, c + r_out, c + r_out), -90 - half, -90 + half, fill=255)
    d.ellipse((c - r_in, c - r_in, c + r_in, c + r_in), fill=0)
    rim = kit.subtract(wedge, kit.shrink(wedge, s(7)))
    kit.glow(img, rim, (255, 250, 190, 255), 16, 1.4)
    kit.fill(img, kit.soften(wedge, s(3)), (255, 250, 210, 70))
    kit.fill(img, rim, (255, 252, 225, 255))
    # Sparkles along the outer edge of the lit segment.
    for i in range(5):
        a = math.radians(-90 - half + (2 * half) * (i + 0.5) / 5)
        kit.sparkle_dot(img, w / 2 + math.cos(a) * w * 0.43, w / 2 + math.sin(a) * w * 0.43, 9)
    return img


def wheel_stand(w, h):
    """The post and foot the wheel stands on, in the wheel rim's gold."""
    img = kit.canvas(w, h)
    post = kit.mask(w, h)
    kit.rounded_polygon(post, [(s(w * 0.40), 0), (s(w * 0.60), 0), (s(w * 0.70), s(h * 0.72)),
                               (s(w * 0.30), s(h * 0.72))], s(6))
    kit.shadow(img, post, dy=4, blur=5, alpha=120)
    kit.glossy(img, post, (235, 170, 40), rim=2, light=0.45, shine=False)
    foot = kit.mask(w, h)
    kit.draw_rounded(foot, (s(w * 0.06), s(h * 0.62), s(w * 0.94), s(h * 0.94)), s(h * 0.14))
    kit.shadow(img, foot, dy=5, blur=6, alpha=130)
    kit.glossy(img, foot, (255, 196, 50), rim=2, light=0.5)
    return img


def main():
    r = []
    small = gem_pile(100, 100, [(50, 54, 72)], "daily_gems_1.png")
    r.append(kit.save(kit.finish(small, 100, 100), "resource/daily_gems_1.png"))
    medium = gem_pile(110, 100, [(34, 46, 50), (76, 46, 50), (55, 62, 62)], "daily_gems_2.png")
    r.append(kit.save(kit.finish(medium, 110, 100), "resource/daily_gems_2.png"))
    big = gem_pile(200, 110, [(50, 50, 52), (100, 40, 56), (150, 50, 52), (74, 70, 62), (128, 70, 62)],
                   "daily_gems_3.png")
    r.append(kit.save(kit.finish(big, 200, 110), "resource/daily_gems_3.png"))
    r.append(kit.save(kit.finish(wide_day_cell(300, 180), 300, 180), "resource/daily_cell_wide.png"))
    r.append(kit.save(kit.finish(win_light(520), 520, 520), "resource/daily_spin_win.png"))
    r.append(kit.save(kit.finish(wheel_stand(300, 170), 300, 170), "resource/daily_spin_stand.png"))
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
