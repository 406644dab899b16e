#!/usr/bin/python3
"""Contact sheet of every generated picture, for a quick look: /tmp/zintra-contact.png (+ a greyscale star sheet)."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

import kit

OUT = "/tmp/zintra-contact.png"
STAR_OUT = "/tmp/zintra-stars.png"
STAR_GREY_OUT = "/tmp/zintra-stars-grey.png"
CELL = 150
LABEL_FONT = ImageFont.truetype(kit.FALLBACK_FONT, 10)


def pictures(only=None):
    found = []
    for folder, _, files in os.walk(kit.ASSETS):
        if os.sep + "layouts" in folder:
            continue
        for f in files:
            if f.lower().endswith((".png", ".jpg")):
                rel = os.path.relpath(os.path.join(folder, f), kit.ASSETS)
                if only is None or only in rel:
                    found.append(rel)
    return sorted(found)


def sheet(paths, cell=CELL, cols=10, bg=(24, 20, 48)):
    rows = (len(paths) + cols - 1) // cols
    out = Image.new("RGBA", (cols * cell, max(1, rows) * (cell + 14)), bg + (255,))
    d = ImageDraw.Draw(out)
    for i, rel in enumerate(paths):
        im = Image.open(os.path.join(kit.ASSETS, rel)).convert("RGBA")
        w, h = im.size
        k = min(1.0, (cell - 8) / max(w, h))
        if k < 1.0:
            im = im.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS)
        x = (i % cols) * cell
        y = (i // cols) * (cell + 14)
        out.alpha_composite(im, (x + (cell - im.width) // 2, y + (cell - im.height) // 2))
        label = os.path.basename(rel)
        d.text((x + 3, y + cell), "%s %dx%d" % (label[-24:], w, h), font=LABEL_FONT, fill=(200, 200, 220, 255))
    return out


def star_sheet():
    """Themes in rows, colours in columns, at true size on the play background colour."""
    themes = ["star", "nature", "sweet", "animal"]
    cell = 80
    out = Image.new("RGBA", (cell * 6, cell * 4), (28, 20, 64, 255))
    for t, theme in enumerate(themes):
        for c in range(5):
            im = Image.open(os.path.join(kit.ASSETS, "resource/main_ui_skin_%s_%d.png" % (theme, c + 1))).convert("RGBA")
            out.alpha_composite(im, (c * cell + (cell - im.width) // 2, t * cell + (cell - im.height) // 2))
        frame = "resource/main_ui_skin_animal_1_frame.png" if theme == "animal" else "resource/main_ui_skin_frame.png"
        fr = Image.open(os.path.join(kit.ASSETS, frame)).convert("RGBA")
        star = Image.open(os.path.join(kit.ASSETS, "resource/main_ui_skin_%s_1.png" % theme)).convert("RGBA")
        x, y = 5 * cell, t * cell
        out.alpha_composite(star, (x + (cell - star.width) // 2, y + (cell - star.height) // 2))
        out.alpha_composite(fr, (x + (cell - fr.width) // 2, y + (cell - fr.height) // 2))
    big = out.resize((out.width * 2, out.height * 2), Image.LANCZOS)
    big.save(STAR_OUT)
    big.convert("L").save(STAR_GREY_OUT)


def main():
    only = sys.argv[1] if len(sys.argv) > 1 else None
    paths = pictures(only)
    sheet(paths).save(OUT)
    if os.path.exists(os.path.join(kit.ASSETS, "resource/main_ui_skin_animal_5.png")):
        star_sheet()
    print("%d pictures -> %s" % (len(paths), OUT))


if __name__ == "__main__":
    main()
