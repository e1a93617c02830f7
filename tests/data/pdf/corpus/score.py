#!/usr/bin/python3
"""Scores the extraction rules on the corpus: runs `fondalia-cli extraer` on every PDF of
this folder and compares each record with the truth file beside it.

    /usr/bin/python3 tests/data/pdf/corpus/score.py [--cli build/src/cli/fondalia-cli] [-v]

Photos and scans (.jpg) are read too; their menus are scored apart (dish-price pairs found).
Prints, per kind, the share of documents whose kind was detected right, the menu dish
recall and precision (a dish counts when its name and price are right) and, for till
reports, invoices and costing sheets, the share of fields read right. A list field counts
one field per expected entry (right when its name and amounts are right) plus one wrong
field per entry read that the document does not hold. With -v every miss is listed.
"""
import argparse
import glob
import json
import os
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))


def norm(s):
    s = unicodedata.normalize("NFC", str(s or "")).casefold()
    s = re.sub(r"\s+", " ", s)
    return s.strip(" .,:;-")


def same_amount(a, b):
    return abs((a or 0) - (b or 0)) < 0.011


class Tally:
    def __init__(self):
        self.right = self.total = 0
        self.misses = []

    def check(self, ok, what):
        self.total += 1
        self.right += 1 if ok else 0
        if not ok:
            self.misses.append(what)

    def share(self):
        return self.right / self.total if self.total else 1.0


def match_list(tally, doc, field, want, got, name_key, amount_keys):
    """One field per expected entry; entries read but not expected count as wrong."""
    remaining = list(got)
    for w in want:
        hit = None
        for g in remaining:
            if norm(g.get(name_key)) == norm(w[name_key]) and all(
                    same_amount(g.get(k), w[k]) for k in amount_keys):
                hit = g
                break
        if hit is not None:
            remaining.remove(hit)
        tally.check(hit is not None, f"{doc}: {field} falta {w}")
    for g in remaining:
        tally.check(False, f"{doc}: {field} sobra {{{name_key}: {g.get(name_key)!r}, "
                           + ", ".join(f"{k}: {g.get(k)}" for k in amount_keys) + "}")


def score_fields(tally, doc, want, got):
    for key, value in want.items():
        if key in ("platos_vendidos", "items", "ingredientes"):
            continue
        have = got.get(key) if got else None
        if isinstance(value, dict):
            have = have or {}
            for k, v in value.items():
                tally.check(k in have and same_amount(have[k], v), f"{doc}: {key}.{k} = {have.get(k)} (esperado {v})")
            for k in have:
                if k not in value:
                    tally.check(False, f"{doc}: {key}.{k} sobra")
        elif isinstance(value, str):
            tally.check(norm(have) == norm(value), f"{doc}: {key} = {have!r} (esperado {value!r})")
        else:
            ok = have is not None and (have == value if isinstance(value, int) and not isinstance(value, bool)
                                       else same_amount(have, value))
            tally.check(ok, f"{doc}: {key} = {have} (esperado {value})")
    got = got or {}
    if "platos_vendidos" in want:
        match_list(tally, doc, "platos_vendidos", want["platos_vendidos"], got.get("platos_vendidos", []),
                   "nombre", ["unidades", "precio"])
    if "items" in want:
        match_list(tally, doc, "items", want["items"], got.get("items", []), "item", ["importe"])
    if "ingredientes" in want:
        match_list(tally, doc, "ingredientes", want["ingredientes"], got.get("ingredientes", []),
                   "ingrediente", ["coste"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cli", default=os.path.join(ROOT, "build", "src", "cli", "fondalia-cli"))
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    pdfs = sorted(glob.glob(os.path.join(HERE, "*.pdf")) + glob.glob(os.path.join(HERE, "*.jpg")))
    out = subprocess.run([args.cli, "extraer", *pdfs], check=True, capture_output=True, text=True).stdout
    results = json.loads(out)
    kinds = Tally()
    menu_recall = Tally()
    menu_precision = Tally()
    photo_recall = Tally()
    fields = {"tpv": Tally(), "factura": Tally(), "escandallo": Tally()}
    for pdf, got in zip(pdfs, results):
        doc = os.path.basename(pdf)[:-4]
        photo = pdf.endswith(".jpg")
        with open(pdf[:-4] + ".json", encoding="utf-8") as f:
            want = json.load(f)
        kind = want["tipo_documento"]
        kinds.check(got.get("tipo_documento") == kind, f"{doc}: tipo {got.get('tipo_documento')} (esperado {kind})")
        if kind == "menu":
            expected = [(norm(p["nombre"]), p["precio"]) for p in want["platos"]]
            read = [(norm(p["nombre"]), p["precio"]) for p in (got.get("platos") or [])]
            for e in expected:
                (photo_recall if photo else menu_recall).check(
                    any(n == e[0] and same_amount(p, e[1]) for n, p in read), f"{doc}: falta {e}")
            if photo:
                continue
            for r in read:
                menu_precision.check(any(n == r[0] and same_amount(p, r[1]) for n, p in expected),
                                     f"{doc}: sobra {r}")
        else:
            score_fields(fields[kind], doc, want[kind], got.get(kind) if got.get("tipo_documento") == kind else None)
    print(f"tipo de documento      {kinds.right:4d}/{kinds.total:<4d} {kinds.share():.3f}")
    print(f"carta: cobertura       {menu_recall.right:4d}/{menu_recall.total:<4d} {menu_recall.share():.3f}")
    print(f"carta: precisión       {menu_precision.right:4d}/{menu_precision.total:<4d} {menu_precision.share():.3f}")
    print(f"carta escaneada: pares {photo_recall.right:4d}/{photo_recall.total:<4d} {photo_recall.share():.3f}")
    for kind, t in fields.items():
        print(f"{kind + ': campos':<22} {t.right:4d}/{t.total:<4d} {t.share():.3f}")
    if args.verbose:
        for t in [kinds, menu_recall, menu_precision, photo_recall, *fields.values()]:
            for m in t.misses:
                print("  ", m)


if __name__ == "__main__":
    sys.exit(main())
