#!/usr/bin/python3
"""Interface kit for the layouts: panels, buttons, round icon buttons, board, HUD bars, digit maps, wheel, markers."""
import math

from PIL import Image, ImageDraw

import kit
from kit import s
import gen_ui

BUTTON_COLOURS = {
    "green": (90, 200, 60),
    "orange": (255, 160, 30),
    "blue": (40, 160, 250),
    "red": (240, 70, 70),
    "purple": (170, 80, 240),
}


def out(img, w, h, rel, results):
    results.append(kit.save(kit.finish(img, w, h), "resource/" + rel))


def button(w, h, colour):
    """A pill button: light body (so a grey tint still shows), darker lip below, soft shadow."""
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    r = min(h * 0.42, 40)
    kit.draw_rounded(m, (s(6), s(4), s(w - 6), s(h - 12)), s(r))
    lip = kit.offset(m, 0, s(6))
    kit.shadow(img, lip, dy=3, blur=4, alpha=120)
    kit.fill(img, lip, kit.rgba(kit.darker(colour, 0.35)))
    kit.fill(img, m, (255, 255, 255, 255))
    kit.glossy(img, kit.shrink(m, s(2)), colour, rim=1.5, light=0.4, dark=0.15)
    return img


def round_button(w, colour, symbol):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2 - 2), s(w * 0.42))
    lip = kit.offset(m, 0, s(4))
    kit.shadow(img, lip, dy=2, blur=3, alpha=120)
    kit.fill(img, lip, kit.rgba(kit.darker(colour, 0.35)))
    kit.fill(img, m, (255, 255, 255, 255))
    kit.glossy(img, kit.shrink(m, s(2)), colour, rim=1.5, light=0.4, dark=0.15)
    sym = symbol_mask(img.size, symbol, s(w / 2), s(w / 2 - 2), s(w * 0.2))
    kit.fill(img, kit.grow(sym, s(2)), kit.rgba(kit.darker(colour, 0.45)))
    kit.fill(img, sym, (255, 255, 255, 255))
    return img


def symbol_mask(size, kind, cx, cy, r):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    lw = int(r * 0.42)
    if kind == "close":
        d.line((cx - r, cy - r, cx + r, cy + r), fill=255, width=lw)
        d.line((cx - r, cy + r, cx + r, cy - r), fill=255, width=lw)
        for x, y in ((cx - r, cy - r), (cx + r, cy + r), (cx - r, cy + r), (cx + r, cy - r)):
            kit.draw_circle(m, x, y, lw / 2)
    elif kind == "back":
        kit.rounded_polygon(m, [(cx - r * 1.1, cy), (cx + r * 0.2, cy - r), (cx + r * 0.2, cy + r)], r * 0.12)
        d.rectangle((cx, cy - r * 0.32, cx + r, cy + r * 0.32), fill=255)
    elif kind in ("left", "right"):
        sg = -1 if kind == "left" else 1
        kit.rounded_polygon(m, [(cx + sg * r * 0.9, cy), (cx - sg * r * 0.6, cy - r), (cx - sg * r * 0.6, cy + r)], r * 0.15)
    elif kind == "pause":
        d.rounded_rectangle((cx - r * 0.75, cy - r, cx - r * 0.2, cy + r), radius=int(r * 0.15), fill=255)
        d.rounded_rectangle((cx + r * 0.2, cy - r, cx + r * 0.75, cy + r), radius=int(r * 0.15), fill=255)
    elif kind == "plus":
        d.rounded_rectangle((cx - r, cy - r * 0.25, cx + r, cy + r * 0.25), radius=int(r * 0.2), fill=255)
        d.rounded_rectangle((cx - r * 0.25, cy - r, cx + r * 0.25, cy + r), radius=int(r * 0.2), fill=255)
    elif kind == "help":
        fnt = kit.text_font(r * 2.4)
        d.text((cx, cy), "?", font=fnt, fill=255, anchor="mm")
    elif kind in ("sound_on", "sound_off"):
        d.polygon([(cx - r, cy - r * 0.35), (cx - r * 0.45, cy - r * 0.35), (cx + r * 0.15, cy - r * 0.9),
                   (cx + r * 0.15, cy + r * 0.9), (cx - r * 0.45, cy + r * 0.35), (cx - r, cy + r * 0.35)], fill=255)
        if kind == "sound_on":
            for k in (0.55, 0.95):
                d.arc((cx + r * 0.15 - r * k, cy - r * k, cx + r * 0.15 + r * k, cy + r * k), -50, 50, fill=255, width=int(r * 0.22))
        else:
            d.line((cx + r * 0.35, cy - r * 0.45, cx + r * 1.05, cy + r * 0.45), fill=255, width=int(r * 0.25))
            d.line((cx + r * 0.35, cy + r * 0.45, cx + r * 1.05, cy - r * 0.45), fill=255, width=int(r * 0.25))
    elif kind == "settings":
        for k in range(8):
            a = math.pi * k / 4
            d.line((cx, cy, cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 1.05), fill=255, width=int(r * 0.45))
        kit.draw_circle(m, cx, cy, r * 0.8)
        hole = Image.new("L", size, 0)
        kit.draw_circle(hole, cx, cy, r * 0.35)
        m = kit.subtract(m, hole)
    elif kind == "video":
        d.rounded_rectangle((cx - r, cy - r * 0.65, cx + r * 0.35, cy + r * 0.65), radius=int(r * 0.2), fill=255)
        d.polygon([(cx + r * 0.3, cy), (cx + r, cy - r * 0.55), (cx + r, cy + r * 0.55)], fill=255)
    elif kind == "check":
        d.line((cx - r, cy, cx - r * 0.3, cy + r * 0.7), fill=255, width=lw)
        d.line((cx - r * 0.3, cy + r * 0.7, cx + r, cy - r * 0.7), fill=255, width=lw)
        kit.draw_circle(m, cx - r * 0.3, cy + r * 0.7, lw / 2)
    return m


def board_bg(w=690):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_rounded(m, (0, 0, s(w), s(w)), s(26))
    kit.fill(img, m, (255, 255, 255, 60))
    inner = kit.shrink(m, s(3))
    kit.fill(img, inner, (20, 14, 56, 170))
    grid = kit.mask(w, w)
    d = ImageDraw.Draw(grid)
    cell = w / 10
    for i in range(10):
        for j in range(10):
            if (i + j) % 2 == 0:
                d.rounded_rectangle((s(i * cell + 2), s(j * cell + 2), s((i + 1) * cell - 2), s((j + 1) * cell - 2)), radius=int(s(8)), fill=255)
    kit.fill(img, kit.intersect(grid, inner), (255, 255, 255, 16))
    return img


def pill(w, h, fill_top=(40, 24, 90), fill_bottom=(26, 14, 64), border=(255, 214, 120), alpha=230):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (s(2), s(2), s(w - 2), s(h - 3)), s(h / 2 - 2))
    kit.shadow(img, m, dy=1.5, blur=2, alpha=100)
    kit.fill(img, m, kit.rgba(border, alpha))
    kit.fill(img, kit.shrink(m, s(2.5)), kit.vgradient(img.size, kit.rgba(fill_top, alpha), kit.rgba(fill_bottom, alpha)))
    return img


def bar_fill(w, h, colour=(255, 200, 40)):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.draw_rounded(m, (0, 0, s(w), s(h)), s(h / 2))
    kit.glossy(img, m, colour, rim=1.0, light=0.5, dark=0.2)
    return img


def soft_light(w, colour=(255, 240, 170)):
    img = kit.canvas(w, w)
    img.alpha_composite(kit.radial(img.size, kit.rgba(colour, 255), kit.rgba(colour, 0), radius=0.5))
    return img


def slot(w, colour=(90, 60, 170)):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2), s(w * 0.45))
    kit.shadow(img, m, dy=2, blur=3, alpha=110)
    kit.fill(img, m, (255, 214, 120, 255))
    kit.fill(img, kit.shrink(m, s(3)), kit.radial(img.size, kit.lighter(colour, 0.25), kit.darker(colour, 0.3), radius=0.5))
    return img


DIGITS = "0123456789"


def digit_map(item_w, item_h, top, bottom, outline, rel, results):
    """A character map for atlas labels: the digits 0-9 side by side, one item each."""
    w, h = item_w * len(DIGITS), item_h
    img = kit.canvas(w, h)
    size = item_h * 0.8
    face = kit.font(s(size))
    for i, ch in enumerate(DIGITS):
        kit.outlined_text(img, ch, size, item_w * (i + 0.5), item_h * 0.5, top, bottom, outline=outline,
                          outline_px=max(2, item_h * 0.07), face=face, shadow_px=2)
    results.append(kit.save(kit.finish(img, w, h), "resource/" + rel))


def ribbon(w=460, h=110, colour=(240, 70, 90)):
    img = kit.canvas(w, h)
    tails = kit.mask(w, h)
    d = ImageDraw.Draw(tails)
    for sg in (-1, 1):
        x0 = w / 2 + sg * (w / 2 - 6)
        x1 = w / 2 + sg * (w / 2 - 70)
        d.polygon([(s(x0), s(30)), (s(x1), s(30)), (s(x1), s(h - 14)), (s(x0), s(h - 14)), (s(x0 - sg * 24), s((30 + h - 14) / 2))], fill=255)
    kit.shadow(img, tails, dy=3, blur=3, alpha=110)
    kit.fill(img, tails, kit.rgba(kit.darker(colour, 0.3)))
    body = kit.mask(w, h)
    kit.draw_rounded(body, (s(50), s(12), s(w - 50), s(h - 26)), s(14))
    kit.shadow(img, body, dy=3, blur=3, alpha=110)
    kit.glossy(img, body, colour, rim=2, light=0.4)
    return img


def wheel(w=520, segments=8):
    img = kit.canvas(w, w)
    cx = cy = s(w / 2)
    R = s(w * 0.48)
    rim = kit.mask(w, w)
    kit.draw_circle(rim, cx, cy, R)
    kit.shadow(img, rim, dy=4, blur=6, alpha=130)
    kit.glossy(img, rim, (255, 196, 50), rim=2, light=0.5, shine=False)
    colours = [kit.STAR_RGB[i % 5] for i in range(segments)]
    colours = [(250, 56, 52), (246, 146, 4), (0, 189, 255), (204, 0, 255), (100, 191, 0), (255, 90, 160), (40, 200, 180), (255, 200, 40)]
    r_in = R - s(w * 0.05)
    for k in range(segments):
        seg = kit.mask(w, w)
        a0 = 360 * k / segments - 90 - 180 / segments
        ImageDraw.Draw(seg).pieslice((cx - r_in, cy - r_in, cx + r_in, cy + r_in), a0, a0 + 360 / segments, fill=255)
        seg = kit.shrink(seg, s(1.5))
        kit.fill(img, seg, kit.radial(img.size, kit.lighter(colours[k], 0.35), colours[k], radius=0.48))
        # A gem on every segment; the amounts are drawn by the game, not baked in.
        a = math.radians(a0 + 180 / segments)
        g = gen_ui.gem(44)
        gx, gy = w / 2 + math.cos(a) * w * 0.33 - 22, w / 2 + math.sin(a) * w * 0.33 - 22
        img.alpha_composite(g, (int(s(gx)), int(s(gy))))
    hub = kit.mask(w, w)
    kit.draw_circle(hub, cx, cy, s(w * 0.09))
    kit.glossy(img, hub, (255, 200, 60), rim=2, light=0.5)
    return img


def pointer(w=90, h=110):
    img = kit.canvas(w, h)
    m = kit.mask(w, h)
    kit.rounded_polygon(m, [(s(8), s(10)), (s(w - 8), s(10)), (s(w / 2), s(h - 6))], s(6))
    kit.draw_circle(m, s(w / 2), s(32), s(30))
    kit.shadow(img, m, dy=3, blur=3, alpha=120)
    kit.fill(img, m, (255, 255, 255, 255))
    kit.glossy(img, kit.shrink(m, s(3)), (240, 60, 80), rim=1.5, light=0.45)
    dot = kit.mask(w, h)
    kit.draw_circle(dot, s(w / 2), s(32), s(10))
    kit.fill(img, dot, (255, 255, 255, 255))
    return img


def lock(w, open_):
    img = kit.canvas(w, w)
    shackle = kit.mask(w, w)
    d = ImageDraw.Draw(shackle)
    lift = w * 0.12 if open_ else 0
    shift = w * 0.18 if open_ else 0
    d.arc((s(w * 0.28 + shift), s(w * 0.10 - lift), s(w * 0.72 + shift), s(w * 0.62 - lift)), 180, 360, fill=255, width=int(s(w * 0.09)))
    d.line((s(w * 0.32 + shift), s(w * 0.36 - lift), s(w * 0.32 + shift), s(w * 0.52 - (lift if open_ else 0))), fill=255, width=int(s(w * 0.09)))
    if not open_:
        d.line((s(w * 0.68), s(w * 0.36), s(w * 0.68), s(w * 0.52)), fill=255, width=int(s(w * 0.09)))
    kit.fill(img, shackle, (200, 205, 220, 255))
    body = kit.mask(w, w)
    kit.draw_rounded(body, (s(w * 0.18), s(w * 0.45), s(w * 0.82), s(w * 0.92)), s(w * 0.1))
    kit.shadow(img, body, dy=2, blur=2, alpha=110)
    kit.glossy(img, body, (90, 210, 90) if open_ else (255, 190, 40), rim=1.5, light=0.45)
    hole = kit.mask(w, w)
    kit.draw_circle(hole, s(w * 0.5), s(w * 0.64), s(w * 0.06))
    ImageDraw.Draw(hole).rectangle((s(w * 0.47), s(w * 0.64), s(w * 0.53), s(w * 0.78)), fill=255)
    kit.fill(img, hole, (60, 30, 20, 220))
    return img


def red_dot(w=30):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2), s(w * 0.42))
    kit.fill(img, kit.grow(m, s(1.5)), (255, 255, 255, 255))
    kit.glossy(img, m, (240, 40, 40), rim=1, light=0.45)
    return img


def check_mark(w=60):
    img = kit.canvas(w, w)
    m = symbol_mask(img.size, "check", s(w / 2), s(w / 2), s(w * 0.34))
    kit.shadow(img, m, dy=2, blur=2, alpha=120)
    kit.fill(img, kit.grow(m, s(3)), (255, 255, 255, 255))
    kit.fill(img, m, (60, 200, 60, 255))
    return img


def stamp(w=120):
    img = kit.canvas(w, w)
    m = kit.mask(w, w)
    kit.draw_circle(m, s(w / 2), s(w / 2), s(w * 0.44))
    ring = kit.subtract(m, kit.shrink(m, s(5)))
    col = (230, 50, 70, 220)
    kit.fill(img, ring, col)
    kit.fill(img, symbol_mask(img.size, "check", s(w / 2), s(w / 2), s(w * 0.22)), col)
    return img.rotate(-14, resample=Image.BICUBIC)


def day_cell(w, h, today):
    top, bottom = ((255, 226, 130), (250, 170, 50)) if today else ((120, 90, 200), (80, 50, 150))
    return kit.panel(w, h, radius=20, top=top, bottom=bottom, border=(255, 250, 230) if today else (200, 170, 255),
                     border_px=3, margin=6)


def logo(w=580, h=230):
    img = kit.canvas(w, h)
    kit.outlined_text(img, "Zintra", 130, w / 2, h * 0.46, (255, 250, 200), (255, 170, 30), outline=(120, 30, 110),
                      outline_px=10, shadow_px=7)
    for x, y, r in ((0.1, 0.2, 16), (0.92, 0.3, 12), (0.84, 0.82, 9), (0.16, 0.8, 8)):
        kit.sparkle_dot(img, w * x, h * y, r)
    # The five emblems under the name, one per colour.
    for i, kind in enumerate(kit.EMBLEMS):
        cx = w / 2 + (i - 2) * 54
        m = kit.emblem_mask(img.size, kind, s(cx), s(h * 0.86), s(16))
        kit.fill(img, kit.grow(m, s(3)), (255, 255, 255, 255))
        kit.fill(img, m, kit.rgba(kit.STAR_RGB[i]))
    return img


def word_small(txt, w, h, top, bottom, outline):
    img = kit.canvas(w, h)
    size = kit.fit_text_size(txt, w - 16, h - 12, h)
    kit.outlined_text(img, txt, size, w / 2, h / 2, top, bottom, outline=outline, outline_px=4, shadow_px=3)
    return img


def main():
    r = []
    out(kit.panel(600, 720), 600, 720, "ui_panel.png", r)
    out(kit.panel(520, 380, radius=24), 520, 380, "ui_panel_small.png", r)
    out(kit.panel(200, 120, radius=18, top=(120, 90, 200), bottom=(90, 60, 170), border=(200, 170, 255), border_px=2, margin=6), 200, 120, "ui_panel_inner.png", r)
    out(ribbon(), 460, 110, "ui_title_ribbon.png", r)
    for name, colour in BUTTON_COLOURS.items():
        out(button(240, 96, colour), 240, 96, "ui_button_%s.png" % name, r)
    round_buttons = [("close", (240, 70, 70), 72), ("back", (255, 160, 30), 84), ("pause", (40, 160, 250), 84),
                     ("help", (40, 160, 250), 84), ("settings", (170, 80, 240), 84), ("sound_on", (90, 200, 60), 84),
                     ("sound_off", (150, 150, 160), 84), ("plus", (90, 200, 60), 52), ("left", (255, 160, 30), 72),
                     ("right", (255, 160, 30), 72), ("video", (240, 70, 70), 60)]
    for sym, colour, size in round_buttons:
        out(round_button(size, colour, sym), size, size, "ui_btn_%s.png" % sym, r)
    out(board_bg(690), 690, 690, "ui_board_bg.png", r)
    out(pill(220, 60), 220, 60, "ui_hud_pill.png", r)
    out(pill(480, 36, fill_top=(24, 14, 56), fill_bottom=(40, 24, 90)), 480, 36, "ui_progress_bg.png", r)
    out(bar_fill(470, 26), 470, 26, "ui_progress_fill.png", r)
    out(bar_fill(470, 26, colour=(90, 200, 60)), 470, 26, "ui_progress_fill_green.png", r)
    out(soft_light(64), 64, 64, "ui_progress_light.png", r)
    out(soft_light(180, (255, 230, 150)), 180, 180, "ui_item_light.png", r)
    out(slot(120), 120, 120, "ui_item_slot.png", r)
    out(pill(96, 40, fill_top=(255, 226, 120), fill_bottom=(240, 160, 40), border=(255, 255, 255)), 96, 40, "ui_price_tag.png", r)
    digit_map(36, 52, (255, 255, 255), (255, 230, 120), kit.OUTLINE_PURPLE, "ui_digits_pts.png", r)
    digit_map(40, 58, (255, 240, 140), (255, 150, 30), (110, 40, 20), "ui_digits_combo.png", r)
    out(word_small("Pts", 110, 56, (255, 255, 255), (255, 230, 120), kit.OUTLINE_PURPLE), 110, 56, "ui_word_pts.png", r)
    out(word_small("Combo", 170, 58, (255, 240, 140), (255, 150, 30), (110, 40, 20)), 170, 58, "ui_word_combo.png", r)
    out(gen_ui.word("Stage Clear!", (255, 250, 200), (255, 190, 40), (110, 40, 90), w=520, h=150, size=90), 520, 150, "ui_word_stage_clear.png", r)
    out(ribbon(600, 150, (170, 80, 240)), 600, 150, "ui_level_banner.png", r)
    out(logo(), 580, 230, "ui_logo.png", r)
    out(wheel(520), 520, 520, "ui_wheel.png", r)
    out(pointer(), 90, 110, "ui_wheel_pointer.png", r)
    out(lock(64, False), 64, 64, "ui_lock_closed.png", r)
    out(lock(64, True), 64, 64, "ui_lock_open.png", r)
    out(red_dot(30), 30, 30, "ui_red_dot.png", r)
    out(check_mark(60), 60, 60, "ui_check.png", r)
    out(stamp(120), 120, 120, "ui_stamp.png", r)
    out(day_cell(150, 180, False), 150, 180, "ui_day_cell.png", r)
    out(day_cell(150, 180, True), 150, 180, "ui_day_cell_today.png", r)
    out(gen_ui.chest(160), 160, 160, "ui_chest_closed.png", r)
    out(gen_ui.chest(160, lid_open=1.0, glow_strength=1.0), 160, 160, "ui_chest_open.png", r)
    out(button(140, 64, (150, 150, 160)), 140, 64, "ui_switch_off.png", r)
    out(button(140, 64, (255, 160, 30)), 140, 64, "ui_switch_on.png", r)
    return r


if __name__ == "__main__":
    for p in main():
        print(p)
