#!/usr/bin/python3
"""Times the usual Python route (pdfminer.six, python3-pdfminer) on the benchmark PDFs:
text with layout analysis, page by page, which is what a Python importer does before any
rule runs. Compare its medians with bench_pdf's BM_Extract* medians (whole extraction).

    /usr/bin/python3 bench/compare_pdfminer.py
"""
import os
import statistics
import time

from pdfminer.high_level import extract_text

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data", "pdf")

for name in ["menu_tabla.pdf", "bench/carta_10_paginas.pdf", "bench/tpv_50_paginas.pdf"]:
    path = os.path.join(DATA, name)
    times = []
    for _ in range(5):
        start = time.perf_counter()
        extract_text(path)
        times.append(time.perf_counter() - start)
    print("%-28s median %.1f ms" % (name, statistics.median(times) * 1000))
