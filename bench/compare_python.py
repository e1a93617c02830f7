#!/usr/bin/python3
"""The Python route on the same inputs as our benchmarks, timed the same way (median of
repeated runs of the process's CPU time, in milliseconds, so that a busy machine slows
neither side more than the other). Prints one JSON object {benchmark name: median ms}, keyed by
the Google Benchmark it sits beside:

  BM_TrainDemo            scikit-learn: the engine's four fits on the demo restaurant's history
                          (tests/data/ml/make_fixtures.py, same models and settings)
  BM_Extract*             pdfminer (python3-pdfminer): text with layout analysis of each page,
                          before any rule runs
  BM_ExportPdf_Demo,      reportlab and openpyxl writing the report's tables
  BM_ExportExcel_Demo     (bench/python_route.py)

    /usr/bin/python3 bench/compare_python.py ROOT CLI [REPEATS]
"""
import importlib.util
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def load(path, name):
    location = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(location)
    location.loader.exec_module(module)
    return module


def median_ms(fn, repeats):
    fn()  # warm-up, as Google Benchmark does
    samples = []
    for _ in range(repeats):
        start = time.process_time()
        fn()
        samples.append((time.process_time() - start) * 1000)
    return statistics.median(samples)


def main():
    root, cli = sys.argv[1], sys.argv[2]
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    out = {}
    session_path = os.path.join(root, "examples", "demo_session.json")
    with open(session_path, encoding="utf-8") as f:
        session = json.load(f)

    fixtures = load(os.path.join(root, "tests", "data", "ml", "make_fixtures.py"), "make_fixtures")
    history = fixtures.history(session)
    out["BM_TrainDemo"] = median_ms(lambda: fixtures.fit_all(session, history), repeats)

    from pdfminer.high_level import extract_text
    pdf = os.path.join(root, "tests", "data", "pdf")
    for bench, name in [("BM_ExtractFixtureMenu", "menu_tabla.pdf"),
                        ("BM_ExtractMenu10Pages", "bench/carta_10_paginas.pdf"),
                        ("BM_ExtractTill50Pages", "bench/tpv_50_paginas.pdf")]:
        path = os.path.join(pdf, name)
        out[bench] = median_ms(lambda: extract_text(path), max(3, repeats // 2))

    reports = load(os.path.join(root, "bench", "python_route.py"), "python_route")
    report = json.loads(subprocess.run([cli, "informe", session_path], check=True,
                                       capture_output=True).stdout)
    with tempfile.TemporaryDirectory() as tmp:
        out["BM_ExportPdf_Demo"] = median_ms(
            lambda: reports.pdf(report, os.path.join(tmp, "r.pdf")), repeats)
        out["BM_ExportExcel_Demo"] = median_ms(
            lambda: reports.xlsx(report, os.path.join(tmp, "r.xlsx")), repeats)
    print(json.dumps(out))


if __name__ == "__main__":
    main()
