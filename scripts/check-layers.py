#!/usr/bin/env python3
"""Fails on an #include that runs up or sideways between the layers that
docs/architecture.md lists (its table between <!-- layers --> markers), and
on code of a layer written in another layer's namespace.

A file in a folder of the table may include its own folder's headers and
those of folders of a lower level. At file level it may open its layer's
namespace (the table's namespace column), an anonymous one, and other
namespaces only to declare names ahead (`namespace rpt { class Report; }`);
the design's units stay outside any namespace. Folders outside the table
(tests, bench, fuzz) are not checked. Prints each fault and exits 1; exits 0
when every file keeps to the table.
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
    levels, namespaces = {}, {}
    for line in match.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 4 and cells[0].isdigit():
            levels[cells[1]] = int(cells[0])
            namespaces[cells[1]] = cells[3].strip("`")
    if not levels:
        sys.exit(f"check-layers: the layer table in {TABLE} is empty")
    return levels, namespaces


CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
FORWARD_ONLY = re.compile(r'^(\s*(class|struct)\s+\w+\s*;)*\s*$')


def namespace_faults(rel, text, own_namespace):
    """File-level namespaces other than the layer's own that hold code."""
    code = CODE_NOISE.sub(lambda m: " " if m.group(0).startswith("/") else '""', text)
    faults = []
    depth = 0
    i = 0
    opener = re.compile(r'\bnamespace\s+([\w:]+)\s*\{')
    while i < len(code):
        c = code[i]
        if depth == 0:
            m = opener.match(code, i)
            if m:
                # the block's body, up to its closing brace
                j, d = m.end(), 1
                while j < len(code) and d:
                    d += {"{": 1, "}": -1}.get(code[j], 0)
                    j += 1
                body = code[m.end():j - 1]
                name = m.group(1).split("::")[0]
                if name != own_namespace and not FORWARD_ONLY.match(body):
                    faults.append(f"{rel}: code in namespace {m.group(1)}, the layer's is {own_namespace or 'none'}")
                i = j
                continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        i += 1
    return faults


def folder_of(path, levels):
    """The deepest folder of the table that holds `path`, or None."""
    best = None
    for folder in levels:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    levels, namespaces = layers()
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
                faults += namespace_faults(rel, open(path, encoding="utf-8", errors="replace").read(), namespaces[own])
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
        print(f"check-layers: {len(faults)} fault(s) against the layer table of docs/architecture.md")
        return 1
    print(f"check-layers: every include and namespace keeps to the layer table ({len(levels)} folders)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
