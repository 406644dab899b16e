#!/usr/bin/python3
"""Install the game font: Comfortaa Bold (SIL OFL 1.1, Debian fonts-comfortaa) under the file name the game asks for."""
import gzip
import os
import shutil

import kit

GAME_FONT = "fonts/Berlin Sans FB Demi Bold.ttf"
SOURCE = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
LICENCE_FILES = [
    ("/usr/share/doc/fonts-comfortaa/OFL.txt.gz", "fonts/OFL-Comfortaa.txt"),
    ("/usr/share/doc/fonts-comfortaa/copyright", "fonts/COPYRIGHT-Comfortaa.txt"),
]


def main():
    if not os.path.exists(SOURCE):
        raise SystemExit("Comfortaa is needed: apt-get install fonts-comfortaa")
    dest = os.path.join(kit.ASSETS, GAME_FONT)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    # Only the file is renamed; the font inside keeps its own name, as its licence requires.
    shutil.copyfile(SOURCE, dest)
    out = [dest]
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
