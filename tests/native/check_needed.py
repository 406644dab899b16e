#!/usr/bin/python3
"""Checks the shared libraries a built libzintra.so asks the system for (readelf -d, NEEDED):
only the C and C++ run-times and what the engine already uses, SDL2 with its picture, font and
sound libraries, SQLite, libcurl, expat and giflib; never the JVM, which the host brings.

    tests/native/check_needed.py LIBRARY

Prints one line per library that is not allowed (or one saying NEEDED could not be read); exit
code 0 when there is none, 1 otherwise.
"""
import re
import subprocess
import sys

# Sonames by their stem, so a newer minor version still passes.
ALLOWED = [
    # The run-times.
    "libc", "libm", "libstdc++", "libgcc_s", "ld-linux-x86-64", "libpthread", "libdl",
    # The engine's own.
    "libSDL2-2.0", "libSDL2_image-2.0", "libSDL2_ttf-2.0", "libSDL2_mixer-2.0",
    "libsqlite3", "libcurl", "libexpat", "libgif",
    # A sanitizer build's run-times.
    "libasan", "libubsan",
]
NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")


def stem(soname):
    return re.sub(r"\.so(\.\d+)*$", "", soname)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    try:
        out = subprocess.run(["readelf", "-d", argv[1]], check=True, capture_output=True,
                             text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        print("cannot read the dynamic section of %s: %s" % (argv[1], e))
        return 1
    needed = NEEDED.findall(out)
    if not needed:
        print("%s names no NEEDED library at all: not what a build of it looks like" % argv[1])
        return 1
    faults = [name for name in needed if stem(name) not in ALLOWED]
    for name in faults:
        print("%s needs %s, which is not among the libraries the engine already uses"
              % (argv[1], name))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
