#!/usr/bin/python3
"""Regenerate every asset the game ships (pictures, particles, skeletons, sounds, font, texts, desktop icons) and check the set."""
import os
import sys

import kit
import gen_anims
import gen_backgrounds
import gen_daily_chest
import gen_daily
import gen_boosters
import gen_cursor
import gen_font
import gen_home
import gen_icons
import gen_kit
import gen_particles
import gen_promo
import gen_reward
import gen_shop
import gen_skeletal
import gen_sounds
import gen_stars
import gen_strings
import gen_ui
import check_assets

STEPS = [
    ("pieces", gen_stars.main),
    ("interface", gen_ui.main),
    ("kit", gen_kit.main),
    ("cursor", gen_cursor.main),
    ("promo", gen_promo.main),
    ("backgrounds", gen_backgrounds.main),
    ("frame animations", gen_anims.main),
    ("home", gen_home.main),
    ("reward", gen_reward.main),
    ("daily chest", gen_daily_chest.main),
    ("daily", gen_daily.main),
    ("boosters", gen_boosters.main),
    ("shop", gen_shop.main),
    ("particles", gen_particles.main),
    ("skeletons", gen_skeletal.main),
    ("font", gen_font.main),
    ("texts", gen_strings.main),
    ("sounds", gen_sounds.main),
    ("icons", gen_icons.main),
]


def main():
    only = set(sys.argv[1:])
    for name, fn in STEPS:
        if only and name.split()[0] not in only:
            continue
        files = fn()
        print("%-16s %3d files" % (name, len(files)))
    problems = check_assets.check()
    for p in problems:
        print("MISSING OR BAD:", p)
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(kit.ASSETS) for f in fs)
    print("assets total: %.1f MB" % (total / 1e6))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
