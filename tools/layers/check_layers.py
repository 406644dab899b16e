#!/usr/bin/python3
"""Checks that the modules of src/ depend on each other one way only: every `#include "x/..."` of
src/ and every CMake link between the zintra_* libraries goes down the order below, and no two
modules (or libraries) reach each other round a cycle.

    tools/layers/check_layers.py [--src DIR] [--links FILE]

--src names the source tree (default: the src/ beside tools/). --links names the file CMake writes
at configure time (module_links.txt in the build tree): one library a line, its folders and the
zintra_* libraries it links. Prints one line per fault, naming the include or the link; exit code
0 when there is none, 1 otherwise.
"""
import argparse
import os
import re
import sys

# Top to bottom. A module may include and link what stands in a later row; within its own row
# only what SIDEWAYS allows.
ORDER = [
    ("app", "native"),
    ("game",),
    ("home",),
    ("play",),
    ("rewards", "cashout", "promo", "profile", "dialogs"),
    ("ui",),
    ("platform/jni", "platform/desktop", "platform"),
    ("data",),
    ("board", "engine/sdl", "engine"),
]
SIDEWAYS = {
    "rewards": {"dialogs"},
    "cashout": {"dialogs"},
    "platform/jni": {"platform"},
    "platform/desktop": {"platform"},
    "engine/sdl": {"engine"},
}
# Modules only some may reach: the shells' own hosts, and the window back-end.
ONLY_FROM = {
    "platform/desktop": {"app"},
    "platform/jni": {"native"},
    "engine/sdl": {"app", "native", "game"},
}
# Folders that are a module of their own inside a larger folder.
SUBMODULES = {"engine/sdl", "platform/jni", "platform/desktop"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
RANK = {module: row for row, modules in enumerate(ORDER) for module in modules}


def module_of(path):
    """The module a path under src/ (or an include path) belongs to: its first folder, or its
    first two where those are a module of their own."""
    parts = path.replace(os.sep, "/").split("/")
    if len(parts) >= 2 and "/".join(parts[:2]) in SUBMODULES:
        return "/".join(parts[:2])
    return parts[0]


def why_not(user, used):
    """None when module `user` may depend on module `used`, else the reason."""
    if user == used:
        return None
    if used in ONLY_FROM and user not in ONLY_FROM[used]:
        return "%s may not reach %s, which only %s may" % (user, used, ", ".join(sorted(ONLY_FROM[used])))
    if RANK[used] > RANK[user] or used in SIDEWAYS.get(user, set()):
        return None
    where = "beside" if RANK[used] == RANK[user] else "above"
    return "%s may not depend on %s, which stands %s it" % (user, used, where)


def cycles(edges):
    """The strongly connected groups of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    nodes = sorted(set(edges) | {n for targets in edges.values() for n in targets})

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                n = stack.pop()
                on_stack.discard(n)
                group.append(n)
                if n == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in nodes:
        if node not in index:
            visit(node)
    return found


def check_includes(src):
    faults = []
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    edges = {}  # module -> {module: first include that makes the edge}
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            user = module_of(rel)
            if user not in RANK:
                faults.append("src/%s: the folder %s stands in no row of the module order "
                              "(tools/layers/check_layers.py)" % (rel, user))
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1) or m.group(1).split("/")[0] not in folders:
                        continue
                    used = module_of(m.group(1))
                    where = 'src/%s:%d: #include "%s"' % (rel, number, m.group(1))
                    if used not in RANK:
                        faults.append("%s: the folder %s stands in no row of the module order"
                                      % (where, used))
                        continue
                    reason = why_not(user, used)
                    if reason:
                        faults.append("%s: %s" % (where, reason))
                    if used != user:
                        edges.setdefault(user, {}).setdefault(used, where)
    for group in cycles(edges):
        shown = ["%s (%s)" % (edges[a][b], "%s -> %s" % (a, b))
                 for a in group for b in group if b in edges.get(a, {})]
        faults.append("modules in a cycle: %s; the includes that close it: %s"
                      % (", ".join(group), "; ".join(shown)))
    return faults


def check_links(links_file):
    faults = []
    folders_of, deps_of = {}, {}
    with open(links_file, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3 or not fields[0]:
                continue
            target, folders, deps = fields
            folders_of[target] = [d for d in folders.split(",") if d]
            deps_of[target] = [d for d in deps.split(",") if d]
    for target, deps in sorted(deps_of.items()):
        if not folders_of[target]:
            continue
        user = module_of(folders_of[target][0])
        for dep in deps:
            if not folders_of.get(dep):
                continue
            used = module_of(folders_of[dep][0])
            if user in RANK and used in RANK:
                reason = why_not(user, used)
                if reason:
                    faults.append("%s links %s: %s" % (target, dep, reason))
    for group in cycles({t: set(d) for t, d in deps_of.items()}):
        faults.append("libraries that link each other round a cycle: %s" % ", ".join(group))
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--src", default=os.path.normpath(os.path.join(here, "..", "..", "src")))
    parser.add_argument("--links")
    args = parser.parse_args()
    faults = check_includes(args.src)
    if args.links:
        faults += check_links(args.links)
    for fault in faults:
        print(fault)
    if faults:
        print("%d fault(s) against the module order" % len(faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
