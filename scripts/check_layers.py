#!/usr/bin/env python3
"""Fails when a source file includes a layer above its own.

Data flows one way: the core knows nothing of the others; the engine, the document reader, the
reports and the update client know the core; the window and the command-line tool sit on top
and never know each other. Run by the build (target check_layers), so a crossing stops it.
"""
import pathlib
import re
import sys

ABOVE_EVERY_LIBRARY = {"gui", "cli", "app"}
ALLOWED = {
    "core": {"core"},
    "ml": {"core", "ml"},
    "pdf": {"core", "pdf"},
    "reports": {"core", "reports"},
    "update": {"core", "update"},
}
# Qt modules the core may not use: it is tested and run without a display.
CORE_FORBIDDEN_QT = re.compile(r"#\s*include\s*<Qt(Gui|Widgets|Charts|PrintSupport)/")
INCLUDE = re.compile(r'#\s*include\s*"([a-z_]+)/')


def allowed_for(layer, known):
    if layer in ALLOWED:
        return ALLOWED[layer]
    if layer == "gui":
        return known - {"cli", "app"}
    if layer == "cli":
        return known - {"gui", "app"}
    if layer == "app":
        return known - {"cli"}
    return known - ABOVE_EVERY_LIBRARY  # an adapter of its own


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    known = {p.name for p in src.iterdir() if p.is_dir()}
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".cpp", ".hpp", ".h"}:
            continue
        layer = path.relative_to(src).parts[0]
        allowed = allowed_for(layer, known)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line.strip())
            if m and m.group(1) in known and m.group(1) not in allowed:
                problems.append(f"{path}:{number}: {layer} no puede incluir {m.group(1)}/ ({line.strip()})")
            if layer == "core" and CORE_FORBIDDEN_QT.match(line.strip()):
                problems.append(f"{path}:{number}: core solo usa Qt Core ({line.strip()})")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
