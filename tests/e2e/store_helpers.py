"""What a data folder holds, read from outside the game: the settings store, the saved run and the
analytics log, each checked the way the game would need it after a crash."""
import base64
import json
import os
import sqlite3
import struct

STORE = "UserDefault.sqlite"
SAVE = "save4.dat"
ANALYTICS = "analytics.log"
LOCK = "zintra.lock"
# The build's default save key; a tree configured with another ZINTRA_SAVE_KEY passes its own.
SAVE_KEY = b"tarn wove quilts"
RECORD_SIZE = 412
CELLS = 100


def read_store(folder):
    """(integrity verdict, {key: value}) of the store, or (None, {}) when there is none yet. The
    store is opened for reading only, and closed before this returns."""
    path = os.path.join(folder, STORE)
    if not os.path.exists(path):
        return None, {}
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        tables = {row[0] for row in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
        values = dict(db.execute("SELECT key, value FROM settings")) if "settings" in tables else {}
        return verdict, values
    finally:
        db.close()


def decode_save(path, key=SAVE_KEY):
    """(level, score, cells) of a saved run; raises ValueError when the file is not one the game
    could have written."""
    with open(path, "rb") as f:
        text = f.read()
    try:
        raw = base64.b64decode(text, validate=True)
    except ValueError as e:
        raise ValueError("not Base64 (%s)" % e)
    if len(raw) != RECORD_SIZE:
        raise ValueError("%d bytes instead of %d" % (len(raw), RECORD_SIZE))
    plain = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw))
    level, score = struct.unpack_from("<ii", plain, 4)
    cells = struct.unpack_from("<%di" % CELLS, plain, 12)
    if level < 1 or score < 0:
        raise ValueError("level %d, score %d" % (level, score))
    for code in cells:
        if code >= 0 and (code >= 30 or code % 10 > 4):
            raise ValueError("cell code %d" % code)
    return level, score, cells


def continued_mark(path, key=SAVE_KEY):
    """The saved run's continued byte: 1 once the player continued a failed level."""
    with open(path, "rb") as f:
        raw = base64.b64decode(f.read(), validate=True)
    return raw[0] ^ key[0]


def write_save(path, level, score, cells, key=SAVE_KEY):
    """Writes a saved run as the game does (a prepared run for a test to start from)."""
    plain = struct.pack("<B3xii%di" % CELLS, 0, level, score, *cells)
    raw = bytes(b ^ key[i % len(key)] for i, b in enumerate(plain))
    with open(path, "wb") as f:
        f.write(base64.b64encode(raw))


def analytics_problems(folder):
    """Lines of the analytics log (and its previous file) that are not whole JSON records."""
    problems = []
    for name in (ANALYTICS, ANALYTICS + ".1"):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if data and not data.endswith(b"\n"):
            problems.append("%s ends in a torn line: %r" % (name, data[-60:]))
        for number, line in enumerate(data.split(b"\n")[:-1], 1):
            try:
                record = json.loads(line)
                if not {"time", "call", "args"} <= set(record):
                    raise ValueError("fields missing")
            except ValueError as e:
                problems.append("%s line %d: %s: %r" % (name, number, e, line[:80]))
    return problems


def set_aside(folder):
    """Files the game set aside as damaged."""
    return sorted(name for name in os.listdir(folder) if ".corrupt-" in name)


def snapshot(folder):
    """Every file of the folder with its size, change time and content, to tell whether anything
    in it was touched."""
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        st = os.lstat(path)
        with open(path, "rb") as f:
            out[name] = (st.st_size, st.st_mtime_ns, st.st_ctime_ns, f.read())
    return out
