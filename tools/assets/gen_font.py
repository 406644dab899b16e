#!/usr/bin/python3
"""Install the fonts: the game font, Comfortaa Bold (SIL OFL 1.1, Debian fonts-comfortaa), under the
file name the game asks for, and Droid Sans Fallback (Apache 2.0, Debian fonts-droid-fallback) for
the Chinese glyphs the game font lacks."""
import gzip
import os
import shutil

import kit

GAME_FONT = "fonts/Berlin Sans FB Demi Bold.ttf"
GLYPH_FALLBACK = "fonts/DroidSansFallback.ttf"

# (source, asset, Debian package). The smaller of Debian's Droid fallbacks: it covers every
# Simplified Chinese character of GB 2312 and the full-width punctuation; the curly quotes and
# dashes it lacks come from the game font.
FONTS = [
    ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", GAME_FONT, "fonts-comfortaa"),
    ("/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf", GLYPH_FALLBACK,
     "fonts-droid-fallback"),
]
LICENCE_FILES = [
    ("/usr/share/doc/fonts-comfortaa/OFL.txt.gz", "fonts/OFL-Comfortaa.txt"),
    ("/usr/share/doc/fonts-comfortaa/copyright", "fonts/COPYRIGHT-Comfortaa.txt"),
    ("/usr/share/common-licenses/Apache-2.0", "fonts/LICENSE-DroidSansFallback.txt"),
    ("/usr/share/doc/fonts-droid-fallback/copyright", "fonts/COPYRIGHT-DroidSansFallback.txt"),
]


def main():
    missing = [package for source, _, package in FONTS if not os.path.exists(source)]
    if missing:
        raise SystemExit("fonts are needed: apt-get install " + " ".join(missing))
    out = []
    for source, rel, _ in FONTS:
        dest = os.path.join(kit.ASSETS, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        # Only the file is renamed; the font inside keeps its own name, as its licence requires.
        shutil.copyfile(source, dest)
        out.append(dest)
    for src, rel in LICENCE_FILES:
        target = os.path.join(kit.ASSETS, rel)
        if src.endswith(".gz"):
            with gzip.open(src, "rb") as f, open(target, "wb") as g:
                g.write(f.read())
        else:
            shutil.copyfile(src, target)
        out.append(target)
    return out


if __name__ == "__main__":
    for p in main():
        print(p)
