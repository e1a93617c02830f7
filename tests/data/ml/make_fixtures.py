#!/usr/bin/python3
"""Reference figures for the predictive engine's tests, computed with NumPy and
scikit-learn from the session files in this folder.

Run by hand (never by the test suite) after changing a session file here:

    /usr/bin/python3 tests/data/ml/make_fixtures.py          # writes golden_*.json
    /usr/bin/python3 tests/data/ml/make_fixtures.py --time   # also times the fits

For every session it rebuilds the 36-month synthetic history (seed 42, four normal draws
per month), fits the four models with the engine's settings and writes the history, the
predictions on the training rows and on twelve forecast rows, the fit metrics, the k-means
inertia and labels and the ridge coefficients to golden_<session>.json.
"""
import json
import math
import os
import statistics
import sys
import time

import numpy as np
from sklearn.cluster import KMeans
from sklearn.ensemble import GradientBoostingRegressor, RandomForestRegressor
from sklearn.linear_model import Ridge
from sklearn.metrics import mean_absolute_error, r2_score
from sklearn.preprocessing import StandardScaler

HERE = os.path.dirname(os.path.abspath(__file__))
SESSIONS = ["demo.json", "tres_platos.json", "cuatro_platos.json", "carta_amplia.json",
            # Restaurants where two splits or two starting centres are tied up to rounding:
            # only the same order of sums and draws gives the same models.
            "casi_empate_tres_platos.json", "casi_empate_carta_larga.json",
            "casi_empate_grupos.json", "grupos_doce_platos.json"]
SEASONAL = [0.85, 0.80, 0.90, 0.95, 1.00, 1.10, 1.15, 1.20, 1.05, 0.95, 0.90, 1.10]
MONTHS = 36
AHEAD = 12


def totals(s):
    r, cf, cv = s["restaurante"], s["costes_fijos"], s["costes_variables"]
    g = lambda d, k: float(d.get(k, 0.0))
    ingresos = 0.0
    for p in s["platos"]:
        ingresos += p["precio_venta"] * p["unidades_vendidas"]
    fijos = (g(cf, "alquiler") + g(cf, "seguros") + g(cf, "salarios_fijos")
             + g(cf, "seguridad_social") + g(cf, "suministros_fijos")
             + g(cf, "amortizaciones") + g(cf, "otros_fijos"))
    variables = (g(cv, "coste_mp_total") + g(cv, "salarios_variables")
                 + g(cv, "suministros_variables") + g(cv, "otros_variables"))
    servicios = r["dias_apertura_mes"] * r["servicios_por_dia"]
    por_servicio = r["clientes_mes"] / servicios if servicios > 0 else 0.0
    ocupacion = 0.0 if r["asientos"] == 0 else por_servicio / r["asientos"] * 100
    return ingresos, fijos + variables, g(cv, "coste_mp_total"), ocupacion


def history(s):
    r = s["restaurante"]
    ingresos, costes, mp, _ = totals(s)
    np.random.seed(42)
    base_cl = max(r["clientes_mes"], 200)
    base_ing, base_mp, base_cost = max(ingresos, 5000), max(mp, 2000), max(costes, 8000)
    capacity = max(1, r["asientos"] * r["dias_apertura_mes"] * r["servicios_por_dia"])
    units = sum(p["unidades_vendidas"] for p in s["platos"])
    h = {k: [] for k in ["months", "clientes", "ingresos", "costes_mp", "costes_total",
                         "beneficio", "ticket_medio", "ocupacion", "platos_vendidos"]}
    for m in range(MONTHS):
        noise = np.random.normal(1.0, 0.08)
        factor = SEASONAL[m % 12] * (1 + 0.002 * m) * noise
        cl = int(base_cl * factor)
        ing = base_ing * factor * np.random.normal(1.0, 0.05)
        cmp_ = base_mp * factor * np.random.normal(1.0, 0.06)
        ct = base_cost * (0.6 + 0.4 * factor) * np.random.normal(1.0, 0.04)
        h["months"].append(m)
        h["clientes"].append(cl)
        h["ingresos"].append(max(0.0, ing))
        h["costes_mp"].append(max(0.0, cmp_))
        h["costes_total"].append(max(0.0, ct))
        h["beneficio"].append(ing - ct)
        h["ticket_medio"].append(ing / cl if cl > 0 else 0.0)
        h["ocupacion"].append(min(100.0, cl / capacity * 100))
        h["platos_vendidos"].append(int(units * factor))
    return {k: [float(x) if isinstance(x, (float, np.floating)) else int(x) for x in v]
            for k, v in h.items()}


def phase(m):
    a = 2 * math.pi * m / 12
    return math.sin(a), math.cos(a)


def fit_all(s, h):
    r = s["restaurante"]
    _, _, _, ocupacion = totals(s)
    months = h["months"]
    x_rev = np.array([[m, c, o, *phase(m)] for m, c, o in
                      zip(months, h["clientes"], h["ocupacion"])], dtype=float)
    y_rev = np.array(h["ingresos"])
    sc_rev = StandardScaler().fit(x_rev)
    gb = GradientBoostingRegressor(n_estimators=100, max_depth=4, learning_rate=0.1,
                                   random_state=42).fit(sc_rev.transform(x_rev), y_rev)
    base = max(r["clientes_mes"], 200)
    future = list(range(MONTHS, MONTHS + AHEAD))
    x_rev_f = np.array([[m, base * SEASONAL[m % 12] * (1 + 0.002 * m), ocupacion, *phase(m)]
                        for m in future], dtype=float)

    x_dem = np.array([[m, *phase(m), m * m / 1000] for m in months], dtype=float)
    y_dem = np.array(h["clientes"], dtype=float)
    sc_dem = StandardScaler().fit(x_dem)
    rf = RandomForestRegressor(n_estimators=80, max_depth=5, random_state=42).fit(
        sc_dem.transform(x_dem), y_dem)
    x_dem_f = np.array([[m, *phase(m), m * m / 1000] for m in future], dtype=float)

    platos = s["platos"]
    out = {}
    if len(platos) >= 4:
        x_pl = np.array([[p["precio_venta"], p["coste_mp"], p["precio_venta"] - p["coste_mp"],
                          p["unidades_vendidas"],
                          p["coste_mp"] / p["precio_venta"] * 100 if p["precio_venta"] > 0
                          else 0.0] for p in platos], dtype=float)
        sc_pl = StandardScaler().fit(x_pl)
        km = KMeans(n_clusters=min(4, len(platos)), random_state=42, n_init=10).fit(
            sc_pl.transform(x_pl))
        out["clustering"] = {"inertia": float(km.inertia_),
                             "labels": [int(v) for v in km.labels_]}
    x_pr = np.array([[p["precio_venta"] / (p["coste_mp"] + 0.01), p["coste_mp"],
                      p["precio_venta"]] for p in platos], dtype=float)
    y_pr = np.array([p["unidades_vendidas"] for p in platos], dtype=float)
    ridge = Ridge(alpha=1.0).fit(x_pr, y_pr)

    p_rev = gb.predict(sc_rev.transform(x_rev))
    p_dem = rf.predict(sc_dem.transform(x_dem))
    out.update({
        "revenue": {
            "scaler_mean": sc_rev.mean_.tolist(), "scaler_scale": sc_rev.scale_.tolist(),
            "train_pred": p_rev.tolist(),
            "r2": float(r2_score(y_rev, p_rev)), "mae": float(mean_absolute_error(y_rev, p_rev)),
            "forecast_pred": gb.predict(sc_rev.transform(x_rev_f)).tolist(),
        },
        "demand": {
            "train_pred": p_dem.tolist(), "r2": float(r2_score(y_dem, p_dem)),
            "forecast_pred": rf.predict(sc_dem.transform(x_dem_f)).tolist(),
        },
        "price": {"coef": ridge.coef_.tolist(), "intercept": float(ridge.intercept_),
                  "pred": ridge.predict(x_pr).tolist()},
    })
    return out


def timing(s, h, repeats=15):
    samples = []
    for _ in range(repeats):
        t0 = time.perf_counter()
        fit_all(s, h)
        samples.append(time.perf_counter() - t0)
    return statistics.median(samples)


def main():
    t_start = time.perf_counter()
    for name in SESSIONS:
        with open(os.path.join(HERE, name), encoding="utf-8") as f:
            s = json.load(f)
        h = history(s)
        golden = {"session": name, "history": h, **fit_all(s, h)}
        out = os.path.join(HERE, "golden_" + name)
        with open(out, "w", encoding="utf-8") as f:
            json.dump(golden, f, ensure_ascii=False, indent=1)
            f.write("\n")
        if "--time" in sys.argv:
            print(f"{name}: four fits, median {timing(s, h) * 1000:.1f} ms")
    if "--time" in sys.argv:
        print(f"whole run including start-up work: {time.perf_counter() - t_start:.2f} s")


if __name__ == "__main__":
    main()
