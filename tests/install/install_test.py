#!/usr/bin/python3
"""Installs a build into a temporary prefix and checks it as a desktop and a player meet it.

    tests/install/install_test.py --build build --cmake cmake --app-id org.zintra.Zintra

The .desktop entry and the metainfo pass their validators without a warning, the icons have their
hicolor sizes, and the installed zintra, started headless from another folder on a fresh profile,
reads the assets beside itself, keeps its profile in $XDG_DATA_HOME/zintra and draws a home screen
that is not blank. Exit code 0 when all of it holds, 1 otherwise (each failure on its own line).
The temporary folder goes when the test ends, whatever happened.
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image

ICON_SIZES = [48, 64, 128, 256]
RUN_TIMEOUT = 120
# What the installed game must find in its data folder: the tables and layouts it opens first, and
# each font beside its licence.
DATA_FILES = [
    "globalString-table.csv",
    "layouts/MainLayer.json",
    "fonts/Berlin Sans FB Demi Bold.ttf",
    "fonts/OFL-Comfortaa.txt",
    "fonts/DroidSansFallback.ttf",
    "fonts/LICENSE-DroidSansFallback.txt",
]


def png_size(path):
    """Width and height from the PNG signature and IHDR chunk; None for anything else."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def validator_complaints(cmd):
    """The validator's output when it fails or has anything to say; empty when it is content."""
    done = subprocess.run(cmd, capture_output=True, text=True)
    lines = [l for l in (done.stdout + done.stderr).splitlines() if l.strip()]
    if cmd[0] == "appstreamcli":
        # Its closing verdict and pedantic notes (the capital letters of a reverse-DNS id) are no
        # complaint; errors, warnings and infos are.
        lines = [l for l in lines if l[:2] in ("E:", "W:", "I:")]
    if done.returncode != 0 or lines:
        return "%s (exit %d): %s" % (" ".join(cmd), done.returncode, " | ".join(lines) or "no output")
    return ""


def blank_reason(path):
    """Why the screenshot looks blank, or empty when it shows a picture."""
    img = Image.open(path).convert("RGB")
    w, h = img.size
    if w < 100 or h < 100:
        return "screenshot is only %dx%d" % (w, h)
    colours = img.getcolors(maxcolors=w * h)
    most = max(count for count, _ in colours)
    if len(colours) < 200 or most > 0.9 * w * h:
        return "screenshot looks blank: %d colours, the commonest on %.0f%% of it" % (
            len(colours), 100.0 * most / (w * h))
    return ""


def check_install(prefix, app_id, failures):
    share = os.path.join(prefix, "share")
    for program in ("zintra", "zintra-bot"):
        path = os.path.join(prefix, "bin", program)
        if not os.access(path, os.X_OK):
            failures.append("no runnable %s" % path)
    for name in DATA_FILES:
        if not os.path.isfile(os.path.join(share, "zintra", name)):
            failures.append("no %s under share/zintra" % name)
    desktop = os.path.join(share, "applications", app_id + ".desktop")
    metainfo = os.path.join(share, "metainfo", app_id + ".metainfo.xml")
    for path, cmd in ((desktop, ["desktop-file-validate", desktop]),
                      (metainfo, ["appstreamcli", "validate", "--no-net", metainfo])):
        if not os.path.isfile(path):
            failures.append("not installed: %s" % path)
        elif complaint := validator_complaints(cmd):
            failures.append(complaint)
    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps", app_id + ".png")
        if not os.path.isfile(icon):
            failures.append("no icon %s" % icon)
        elif png_size(icon) != (size, size):
            failures.append("%s is %s, not %dx%d" % (icon, png_size(icon), size, size))


def check_run(prefix, tmp, failures):
    """The installed game from a folder of its own, on a profile that does not exist yet."""
    elsewhere = os.path.join(tmp, "elsewhere")
    os.makedirs(elsewhere)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "xdg"), HOME=os.path.join(tmp, "home"))
    env.pop("ZINTRA_DATA_DIR", None)
    cmd = [os.path.join(prefix, "bin", "zintra"), "--headless", "--fixed-step", "--seed", "7",
           "--screenshot", "shot.png", "--after", "1.5"]
    try:
        done = subprocess.run(cmd, cwd=elsewhere, env=env, capture_output=True, text=True,
                              timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        failures.append("the installed zintra did not end within %d s" % RUN_TIMEOUT)
        return
    output = done.stdout + done.stderr
    if done.returncode != 0:
        failures.append("the installed zintra exited %d: %s" % (done.returncode, output.strip()))
        return
    installed_assets = os.path.join(prefix, "share", "zintra")
    if "assets from " + installed_assets not in output:
        failures.append("the installed zintra did not read %s: %s" % (installed_assets, output.strip()))
    if not os.path.isdir(os.path.join(tmp, "xdg", "zintra")):
        failures.append("no profile in $XDG_DATA_HOME/zintra")
    left = sorted(os.listdir(elsewhere))
    if left != ["shot.png"]:
        failures.append("the working folder holds %s, not just the screenshot" % left)
        if "shot.png" not in left:
            return
    if reason := blank_reason(os.path.join(elsewhere, "shot.png")):
        failures.append(reason)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--app-id", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="zintra-install-") as tmp:
        prefix = os.path.join(tmp, "prefix")
        done = subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix],
                              capture_output=True, text=True)
        if done.returncode != 0:
            failures.append("cmake --install failed: %s" % (done.stdout + done.stderr).strip())
        else:
            check_install(prefix, args.app_id, failures)
            check_run(prefix, tmp, failures)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("installed program, desktop files and icons are all in order")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
