#!/usr/bin/env python3
"""Fails on an #include that runs up or sideways between the layers that
docs/architecture.md lists (its table between <!-- layers --> markers).

A file in a folder of the table may include its own folder's headers and
those of folders of a lower level. Folders outside the table (tests, bench,
fuzz) are not checked. Prints each offending include and exits 1; exits 0
when every include keeps to the order.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "docs", "architecture.md")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layers():
    text = open(TABLE, encoding="utf-8").read()
    match = re.search(r"<!-- layers -->(.*?)<!-- /layers -->", text, re.S)
    if not match:
        sys.exit(f"check-layers: no layer table in {TABLE}")
    levels = {}
    for line in match.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 2 and cells[0].isdigit():
            levels[cells[1]] = int(cells[0])
    if not levels:
        sys.exit(f"check-layers: the layer table in {TABLE} is empty")
    return levels


def folder_of(path, levels):
    """The deepest folder of the table that holds `path`, or None."""
    best = None
    for folder in levels:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    levels = layers()
    faults = []
    for folder in sorted(levels):
        base = os.path.join(ROOT, folder)
        if not os.path.isdir(base):
            faults.append(f"{folder}: listed in the layer table but missing")
            continue
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, ROOT)
                own = folder_of(rel, levels)
                for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    target = folder_of(m.group(1), levels)
                    if target is None or target == own:
                        continue
                    if levels[target] >= levels[own]:
                        way = "up" if levels[target] > levels[own] else "sideways"
                        faults.append(f"{rel}:{number}: includes {m.group(1)} ({target}, level {levels[target]}), "
                                      f"{way} from {own} (level {levels[own]})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} include(s) break the layer order of docs/architecture.md")
        return 1
    print(f"check-layers: every include keeps to the layer order ({len(levels)} folders)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
