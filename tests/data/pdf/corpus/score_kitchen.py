#!/usr/bin/python3
"""Scores the kitchen's reading of the costing sheets: imports each sheet of this folder
that has a NAME.cocina.json into a fresh kitchen store (`fondalia-cli cocina --db F
importar`) and compares every recipe line the store then holds (`cocina recetas`,
`cocina ingredientes`) with the truth: the ingredient, its gross quantity per portion, the
unit of use (kg, l, ud), the price of that unit and the ingredient's waste.

    /usr/bin/python3 tests/data/pdf/corpus/score_kitchen.py [--cli build/src/cli/fondalia-cli] [-v]

A line is right when all five are; the figures per field are printed too, per family of
sheets (the name without its number and producer). With -v every wrong line is listed.
"""
import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
FIELDS = ["ingrediente", "cantidad", "unidad", "precio", "merma"]


def norm(s):
    s = unicodedata.normalize("NFC", str(s or "")).casefold()
    return re.sub(r"\s+", " ", s).strip(" .,:;-")


def close(a, b, rel, absolute):
    if a is None or b is None:
        return False
    return abs(a - b) <= max(absolute, rel * abs(b))


def family(name):
    return re.sub(r"(_\d\d)?_(rl|lo|ch|gr)$", "", name)


def cli_json(cli, *args):
    out = subprocess.run([cli, *args], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip() or out.stdout.strip())
    return json.loads(out.stdout)


def read_store(cli, pdf):
    with tempfile.TemporaryDirectory() as tmp:
        db = os.path.join(tmp, "cocina.sqlite")
        cli_json(cli, "cocina", "--db", db, "importar", pdf)
        recipes = cli_json(cli, "cocina", "--db", db, "recetas")
        ingredients = {norm(i["nombre"]): i for i in cli_json(cli, "cocina", "--db", db, "ingredientes")}
    lines = []
    for r in recipes:
        for l in r["ingredientes"]:
            ing = ingredients.get(norm(l["ingrediente"]), {})
            lines.append({"ingrediente": l["ingrediente"], "cantidad": l.get("cantidad_bruta"),
                          "unidad": l.get("unidad"), "precio": l.get("precio"), "merma": ing.get("merma_pct")})
    return lines


def compare(want, got):
    """Which fields of a line are right; `got` is None when the store lacks the line."""
    if got is None:
        return {f: False for f in FIELDS}
    return {"ingrediente": True,
            "cantidad": close(got["cantidad"], want["cantidad"], 0.01, 0.0001),
            "unidad": got["unidad"] == want["unidad"],
            "precio": close(got["precio"], want["precio"], 0.01, 0.006),
            "merma": close(got["merma"], want["merma"], 0.0, 0.5)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=os.path.join(ROOT, "build", "src", "cli", "fondalia-cli"))
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    truths = sorted(glob.glob(os.path.join(HERE, "*.cocina.json")))
    lines_right = collections.Counter()
    lines_total = collections.Counter()
    fields_right = collections.defaultdict(collections.Counter)
    misses = []
    for path in truths:
        name = os.path.basename(path)[:-len(".cocina.json")]
        with open(path, encoding="utf-8") as f:
            truth = json.load(f)
        fam = family(name)
        try:
            got = read_store(args.cli, os.path.join(HERE, name + ".pdf"))
        except RuntimeError as e:
            got = []
            misses.append(f"{name}: no se importa ({e})")
        remaining = list(got)
        for want in truth["lineas"]:
            hit = next((g for g in remaining if norm(g["ingrediente"]) == norm(want["ingrediente"])), None)
            if hit is not None:
                remaining.remove(hit)
            ok = compare(want, hit)
            lines_total[fam] += 1
            lines_right[fam] += all(ok.values())
            for f in FIELDS:
                fields_right[fam][f] += ok[f]
            if not all(ok.values()):
                misses.append(f"{name}: {want['ingrediente']}: esperado "
                              + ", ".join(f"{f}={want[f]}" for f in FIELDS[1:])
                              + ("; leído " + ", ".join(f"{f}={hit[f]}" for f in FIELDS[1:]) if hit else "; falta"))
        for g in remaining:
            lines_total[fam] += 1
            misses.append(f"{name}: sobra {g['ingrediente']!r}")
    print(f"{'familia':<26} {'líneas':>9}  " + " ".join(f"{f[:6]:>6}" for f in FIELDS))
    for fam in sorted(lines_total):
        t = lines_total[fam]
        print(f"{fam:<26} {lines_right[fam]:4d}/{t:<4d}  "
              + " ".join(f"{fields_right[fam][f]:6d}" for f in FIELDS))
    right, total = sum(lines_right.values()), sum(lines_total.values())
    print(f"{'total':<26} {right:4d}/{total:<4d}  "
          + " ".join(f"{sum(fields_right[x][f] for x in fields_right):6d}" for f in FIELDS)
          + f"   {right / total if total else 1:.3f}")
    if args.verbose:
        for m in misses:
            print("  ", m)


if __name__ == "__main__":
    sys.exit(main())
