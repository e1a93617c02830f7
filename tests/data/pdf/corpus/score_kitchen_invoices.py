#!/usr/bin/python3
"""Scores what the kitchen makes of supplier invoices: the price per unit of use (kg, l, ud)
that reaches each ingredient. For every invoice with a NAME.cocina.json beside it whose
"tipo" is "factura" (tests/data/kitchen and the PDF corpus), a fresh kitchen store is given
the costing sheets the truth names (they create the ingredients), then the invoice
(`fondalia-cli cocina --db F importar`), and every line of the invoice is looked for in the
store: as a price point of an ingredient (`cocina precios NOMBRE`, the point's document is
the invoice) or as a line waiting for the owner (`cocina pendientes`).

    /usr/bin/python3 tests/data/pdf/corpus/score_kitchen_invoices.py [--cli build/src/cli/fondalia-cli] [-v]

A truth line is {"texto", "ingrediente", "precio", "unidad"} and optionally "duda":
- "ingrediente" null: a product the kitchen does not know; right when the line waits for the
  owner as a new product, with the price per unit of use it states;
- "duda" true: a near name ("Patata gallega" for "Patata"); right when the line waits with
  that ingredient suggested, or is priced on it;
- otherwise right when the ingredient has a price point from the line at that price and unit.
Figures per family (the invoice's name without its number and producer) and per field; -v
lists every wrong line.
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
FOLDERS = [HERE, os.path.join(ROOT, "tests", "data", "kitchen")]
FIELDS = ["ingrediente", "precio", "unidad"]


def norm(s):
    s = unicodedata.normalize("NFC", str(s or "")).casefold()
    return re.sub(r"\s+", " ", s).strip(" .,:;-")


def close(a, b):
    if a is None or b is None:
        return False
    return abs(a - b) <= max(0.006, 0.01 * abs(b))


def family(name):
    name = re.sub(r"_(rl|lo|ch|gr|ubl|facturae)$", "", name)
    return re.sub(r"(_\d{4})?(_\d\d)+$", "", name)


def cli_json(cli, *args):
    out = subprocess.run([cli, *args], capture_output=True, text=True)
    if out.returncode != 0:
        raise RuntimeError(out.stderr.strip() or out.stdout.strip())
    return json.loads(out.stdout)


def document_of(folder, name):
    for ext in (".pdf", ".xml", ".jpg", ".png"):
        if os.path.exists(os.path.join(folder, name + ext)):
            return os.path.join(folder, name + ext)
    return None


def read_store(cli, folder, sheets, invoice):
    """The invoice's price points and waiting lines, once the sheets are in the store."""
    with tempfile.TemporaryDirectory() as tmp:
        db = os.path.join(tmp, "cocina.sqlite")
        paths = sorted(p for s in sheets for p in glob.glob(os.path.join(folder, s)))
        if paths:
            cli_json(cli, "cocina", "--db", db, "importar", *paths)
        done = cli_json(cli, "cocina", "--db", db, "importar", invoice)
        if done and "error" in done[0]:
            raise RuntimeError(done[0]["error"])
        doc = os.path.basename(invoice)
        points = []
        for ing in cli_json(cli, "cocina", "--db", db, "ingredientes"):
            if ing.get("ultimo_precio") is None:
                continue
            got = cli_json(cli, "cocina", "--db", db, "precios", ing["nombre"])
            for p in got["historial"]:
                if p["documento"] == doc:
                    points.append({"ingrediente": ing["nombre"], "texto": p["linea"],
                                   "precio": p["precio"], "unidad": ing["unidad"], "espera": False})
        for p in cli_json(cli, "cocina", "--db", db, "pendientes"):
            points.append({"ingrediente": None, "sugerido": p.get("sugerido") or None,
                           "texto": p["linea"] or p["texto"], "precio": p.get("precio"),
                           "unidad": p.get("unidad"), "motivo": p["motivo"], "espera": True})
    return points


def compare(want, got):
    if got is None:
        return {f: False for f in FIELDS}
    if want["ingrediente"] is None:
        ing = got["espera"] and got["motivo"] == "producto nuevo"
    elif got["espera"]:
        ing = bool(want.get("duda")) and norm(got["sugerido"]) == norm(want["ingrediente"])
    else:
        ing = norm(got["ingrediente"]) == norm(want["ingrediente"])
    return {"ingrediente": ing, "precio": close(got["precio"], want["precio"]),
            "unidad": got["unidad"] == want["unidad"]}


def shown(g):
    if g is None:
        return "falta"
    who = (f"espera ({g['motivo']}; sugerido {g['sugerido']})" if g["espera"] else g["ingrediente"])
    return f"{who}, precio={g['precio']}, unidad={g['unidad']}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=os.path.join(ROOT, "build", "src", "cli", "fondalia-cli"))
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    right = collections.Counter()
    total = collections.Counter()
    fields = collections.defaultdict(collections.Counter)
    misses = []
    for folder in FOLDERS:
        for path in sorted(glob.glob(os.path.join(folder, "*.cocina.json"))):
            with open(path, encoding="utf-8") as f:
                truth = json.load(f)
            if truth.get("tipo") != "factura":
                continue
            name = os.path.basename(path)[:-len(".cocina.json")]
            fam = family(name)
            try:
                got = read_store(args.cli, folder, truth.get("escandallos", []), document_of(folder, name))
            except (RuntimeError, TypeError) as e:
                got = []
                misses.append(f"{name}: no se importa ({e})")
            remaining = list(got)
            for want in truth["lineas"]:
                key = norm(want["texto"])
                hit = next((g for g in remaining if key in norm(g["texto"])), None)
                if hit is not None:
                    remaining.remove(hit)
                ok = compare(want, hit)
                total[fam] += 1
                right[fam] += all(ok.values())
                for k in FIELDS:
                    fields[fam][k] += ok[k]
                if not all(ok.values()):
                    misses.append(f"{name}: {want['texto']}: esperado {want['ingrediente']}"
                                  f"{' (duda)' if want.get('duda') else ''}, precio={want['precio']}, "
                                  f"unidad={want['unidad']}; leído {shown(hit)}")
            for g in remaining:
                misses.append(f"{name}: sobra {g['texto']!r}")
    print(f"{'familia':<26} {'líneas':>9}  " + " ".join(f"{f[:6]:>6}" for f in FIELDS))
    for fam in sorted(total):
        print(f"{fam:<26} {right[fam]:4d}/{total[fam]:<4d}  "
              + " ".join(f"{fields[fam][f]:6d}" for f in FIELDS))
    r, t = sum(right.values()), sum(total.values())
    print(f"{'total':<26} {r:4d}/{t:<4d}  "
          + " ".join(f"{sum(fields[x][f] for x in fields):6d}" for f in FIELDS)
          + f"   {r / t if t else 1:.3f}")
    if args.verbose:
        for m in misses:
            print("  ", m)


if __name__ == "__main__":
    sys.exit(main())
