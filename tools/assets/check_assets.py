#!/usr/bin/python3
"""Checks the shipped asset set: every file the game names exists and parses the way the game reads it."""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

from PIL import Image

import kit
import gen_strings

THEMES = ["star", "nature", "sweet", "animal"]

SINGLE_PICTURES = """
appIconBg.png background/an_exp_light1.png background/gold2.png background/home_ui_bg.jpg
background/main_ui_bg.jpg background/tuowei.png res/1.png res/exit_ui_xingxing1.png
res/exit_ui_xingxing2.png resource/gift_1.png resource/gift_2.png resource/gift_5.png
resource/home_loading_ui_start_ring.png resource/home_ui_toast_bg.png resource/icon_countdown.png
resource/icon_pp22.png resource/icon_pp_2.png resource/icon_tip.png
resource/main_ui_effect_word_allclear.png resource/main_ui_effect_word_excellent.png
resource/main_ui_effect_word_good.png resource/main_ui_effect_word_great.png
resource/main_ui_effect_word_perfect.png resource/main_ui_prop_hammer.png
resource/main_ui_prop_refresh.png resource/main_ui_prop_wand.png resource/main_ui_skin_frame.png
resource/main_ui_word_resurrection.png resource/mall_google_1.png resource/mall_google_3.png
resource/mall_once_amazon_cion.png resource/mall_once_bg.png resource/mall_paypal.png
resource/mall_starbucks.png resource/mall_steam.png resource/mian_ui_icon_conis.png
resource/shop_header_zh-Hans.png
""".split()

PATTERNS = [
    ("resource/main_ant_complete_purple_%d.png", 9),
    ("resource/main_ant_complete_yellow_%d.png", 9),
    ("resource/main_atn_hammer_%d.png", 13),
    ("resource/main_atn_hand_%d.png", 7),
    ("resource/main_atn_wand_%d.png", 11),
    ("resource/main_ui_skin_animal_%d.png", 5),
    ("resource/main_ui_skin_animal_%d_frame.png", 5),
    ("resource/main_ui_skin_nature_%d.png", 5),
    ("resource/main_ui_skin_star_%d.png", 5),
    ("resource/main_ui_skin_sweet_%d.png", 5),
]

SOUNDS = """Brixel2BGM completion excellent ExcellentEffect fail fireWork getDiamond good GoodEffect great
GreatEffect hammer landing logo magic perfect PerfectEffect pop_star PopSelect reward select shuffle
swipeIn swipeOut unlock""".split()

EFFECT_PARTICLES = ["boom", "effect_hammer", "magicwand", "main_effect_complete"]

SKELETONS = {
    "spin": ["default"],
    "box_open": ["box_B_standing", "box_C_opening", "box_D_opened"],
    "gift_open": ["box_B_standing", "box_C_opening", "box_D_opened"],
}

FONTS = ["fonts/Berlin Sans FB Demi Bold.ttf", "fonts/DroidSansFallback.ttf"]
PLACEHOLDER = re.compile(r"\{p\d+\}")


def picture_list():
    names = list(SINGLE_PICTURES)
    for pattern, count in PATTERNS:
        names += [pattern % i for i in range(1, count + 1)]
    return sorted(names)


# ---------------------------------------------------------------- the game's CSV rules, step for step

def read_lines(text):
    sep = "\r\n" if "\r\n" in text else "\n"
    lines = []
    while text:
        i = text.find(sep)
        if i < 0:
            lines.append(text)
            break
        lines.append(text[:i])
        text = text[i + len(sep):]
    i = 0
    while i < len(lines):
        if lines[i] and lines[i].count('"') % 2 == 1 and i + 1 < len(lines):
            lines[i] = lines[i] + "\n" + lines.pop(i + 1)
            continue
        i += 1
    return lines


def parse_csv(line, n=0):
    pieces = []
    rest = line
    while rest:
        i = rest.find(",")
        if i < 0:
            pieces.append(rest)
            break
        pieces.append(rest[:i])
        rest = rest[i + 1:]
    fields = []
    k = 0
    while k < len(pieces):
        p = pieces[k]
        if not p or p[0] != '"':
            fields.append(p)
            k += 1
        elif p.endswith('"'):
            fields.append(p[1:-1])
            k += 1
        else:
            group = [p]
            k += 1
            while k < len(pieces):
                q = pieces[k]
                group.append(q)
                k += 1
                if not q or q.endswith('"'):
                    break
            if len(group) == 1:
                fields.append(group[0][1:] + ",")
            else:
                joined = ",".join(group)
                fields.append(joined[1:-1])
    while len(fields) < n:
        fields.append("")
    return fields


def csv_table(text):
    lines = read_lines(text)
    if not lines:
        return []
    n = len(parse_csv(lines[0]))
    return [parse_csv(l, n) for l in lines]


def load_language(text, code):
    rows = csv_table(text)
    if not rows or len(rows[0]) < 2 or code not in rows[0][1:]:
        return {}
    c = rows[0].index(code, 1)
    texts = {}
    for row in rows:
        texts.setdefault(row[0], row[c])
    return texts


# ---------------------------------------------------------------- checks

def check_csv(problems):
    path = os.path.join(kit.ASSETS, "globalString-table.csv")
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        problems.append("globalString-table.csv starts with a byte-order mark")
    text = raw.decode("utf-8")
    expected = {k: (en, zh) for k, en, zh in gen_strings.TEXTS}
    for en, zh in gen_strings.LAYOUT_TEXTS + gen_strings.CODE_TEXTS:
        expected.setdefault(en, (en, zh))
    for column, code in ((0, "en"), (1, "zh-Hans")):
        texts = load_language(text, code)
        if texts.get("key") != code:
            problems.append("csv header does not map 'key' to %s" % code)
        for key in gen_strings.REQUIRED_KEYS:
            if key not in texts or not texts[key]:
                problems.append("csv: no %s text for %s" % (code, key))
        for key, both in expected.items():
            if texts.get(key) != both[column]:
                problems.append("csv: %s/%s reads back as %r" % (key, code, texts.get(key)))
    # A translation fills in the same placeholders as the English it stands for.
    for key, (en_text, zh_text) in expected.items():
        if sorted(PLACEHOLDER.findall(en_text)) != sorted(PLACEHOLDER.findall(zh_text)):
            problems.append("csv: %s has other placeholders in zh-Hans than in en" % key)
    check_code_texts(problems, {code: load_language(text, code) for code in ("en", "zh-Hans")})
    en = load_language(text, "en")
    if "{p1}" not in en.get("Fight_level", ""):
        problems.append("csv: Fight_level lost its {p1}")
    for i in (1, 2, 3):
        if not {"{p1}", "{p2}"} <= set(PLACEHOLDER.findall(en.get("help_item_%d" % i, ""))):
            problems.append("csv: help_item_%d needs {p1} and {p2}" % i)


# ---------------------------------------------------------------- texts the code shows

SRC = os.path.join(kit.ROOT, "src")
# The engine shows no words of its own; the simulated host's are its own, not the game's.
NOT_GAME_CODE = ("engine", os.path.join("platform", "desktop"), os.path.join("platform", "jni"))
CONSTANT = re.compile(r'\b(k[A-Z]\w*)\s*=\s*"((?:[^"\\]|\\.)*)"')
# A whole key, not the start of one built up ("theme" + n).
LOOKUP = re.compile(r'LocalLanguage::get\(\s*(?:"((?:[^"\\]|\\.)*)"|(k[A-Z]\w*))\s*[,)]')
# A call that puts a text on the screen, handed a fixed text with words instead of a look-up.
SHOWN_BARE = re.compile(r'\b(?:setString|setText|setTitleText|setPlaceHolder|setStartText|setContent|pushTip|'
                        r'pushTipOnscene)\(\s*(?:"((?:[^"\\]|\\.)*)"|(k[A-Z]\w*))\s*\)')
WORDS = re.compile(r"[A-Za-z]{2,}")


def game_sources():
    """Each class's .cpp with its header's text, and the constants both name (file stem -> ...)."""
    pairs = {}
    for folder, _, files in os.walk(SRC):
        rel = os.path.relpath(folder, SRC)
        if rel.startswith(NOT_GAME_CODE):
            continue
        for name in files:
            stem, ext = os.path.splitext(name)
            if ext in (".cpp", ".h"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    pairs.setdefault(os.path.join(rel, stem), []).append(f.read())
    return {stem: ("\n".join(texts), dict(CONSTANT.findall("\n".join(texts)))) for stem, texts in pairs.items()}


def check_code_texts(problems, texts):
    """Every key the code looks up has a text in each column, and no view shows fixed English."""
    for stem, (code, constants) in sorted(game_sources().items()):
        for literal, name in LOOKUP.findall(code):
            key = literal if not name else constants.get(name)
            if key is None:
                problems.append("%s: LocalLanguage::get(%s) names no text constant of its own" % (stem, name))
                continue
            for column, table in texts.items():
                if not table.get(key):
                    problems.append("%s: key %r has no %s text" % (stem, key, column))
        for literal, name in SHOWN_BARE.findall(code):
            shown = literal if not name else constants.get(name, "")
            if WORDS.search(shown):
                problems.append("%s: %r is shown as it is written, not looked up" % (stem, shown))


def check_pictures(problems):
    sizes = {}
    for rel in picture_list():
        path = os.path.join(kit.ASSETS, rel)
        if not os.path.exists(path):
            problems.append("missing picture " + rel)
            continue
        with Image.open(path) as im:
            im.load()
            sizes[rel] = im.size
            if rel.endswith(".png") and im.mode != "RGBA":
                problems.append("%s is %s, not RGBA" % (rel, im.mode))
    stars = {sizes.get("resource/main_ui_skin_%s_%d.png" % (t, i)) for t in THEMES for i in range(1, 6)}
    if len(stars) != 1:
        problems.append("board pieces differ in size: %s" % stars)
    for pattern, count in PATTERNS:
        frame_sizes = {sizes.get(pattern % i) for i in range(1, count + 1)}
        if len(frame_sizes) != 1:
            problems.append("frames of %s differ in size" % pattern)


def check_particles(problems):
    names = ["skin_%s_%d" % (t, i) for t in THEMES for i in range(1, 6)] + EFFECT_PARTICLES
    for name in names:
        rel = "Particle/%s.plist" % name
        path = os.path.join(kit.ASSETS, rel)
        if not os.path.exists(path):
            problems.append("missing particle file " + rel)
            continue
        root = ET.parse(path).getroot()
        d = root.find("dict")
        items = list(d)
        values = {items[i].text: items[i + 1] for i in range(0, len(items), 2)}
        tex = values.get("textureFileName")
        if tex is None or not os.path.exists(os.path.join(kit.ASSETS, tex.text)):
            problems.append("%s: texture missing" % rel)
        if "maxParticles" not in values or int(values["maxParticles"].text) <= 0:
            problems.append("%s: no particles" % rel)


def check_skeletons(problems):
    for name, anims in SKELETONS.items():
        base = os.path.join(kit.ASSETS, "animation", name)
        try:
            with open(base + ".json", encoding="utf-8") as f:
                doc = json.load(f)
            with open(base + ".atlas", encoding="utf-8") as f:
                atlas = {}
                for line in f:
                    line = line.strip()
                    if not line or line.startswith("#"):
                        continue
                    region, _, picture = line.partition("=")
                    atlas[region.strip()] = picture.split()[0]
        except (OSError, ValueError) as e:
            problems.append("skeleton %s: %s" % (name, e))
            continue
        for region, picture in atlas.items():
            if not os.path.exists(os.path.join(kit.ASSETS, "animation", picture)):
                problems.append("skeleton %s: region %s has no picture %s" % (name, region, picture))
        for anim in anims:
            frames = doc.get("animations", {}).get(anim, {}).get("frames", [])
            if not frames:
                problems.append("skeleton %s: no animation %s" % (name, anim))
            for fr in frames:
                if fr.get("region") not in atlas or not fr.get("duration", 0) > 0:
                    problems.append("skeleton %s/%s: bad frame %s" % (name, anim, fr))


def check_files(problems):
    for snd in SOUNDS:
        path = os.path.join(kit.ASSETS, "Audio", snd + ".mp3")
        if not os.path.exists(path):
            problems.append("missing sound Audio/%s.mp3" % snd)
            continue
        with open(path, "rb") as f:
            head = f.read(3)
        # lame writes an ID3 tag or an MPEG frame sync first.
        if not (head == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)):
            problems.append("Audio/%s.mp3 is not MP3 data" % snd)
    for font in FONTS:
        if not os.path.exists(os.path.join(kit.ASSETS, font)):
            problems.append("missing " + font)


def check():
    problems = []
    check_pictures(problems)
    check_particles(problems)
    check_skeletons(problems)
    check_files(problems)
    check_csv(problems)
    return problems


if __name__ == "__main__":
    found = check()
    for p in found:
        print(p)
    print("%d pictures listed; %s" % (len(picture_list()), "all good" if not found else "%d problems" % len(found)))
    sys.exit(1 if found else 0)
