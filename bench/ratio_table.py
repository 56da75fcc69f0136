#!/usr/bin/env python3
"""Prints the control's ratios to its peers from a run of mycad_bench.

Usage: bench/ratio_table.py [--cpu] [results.json]
Without a file it runs build/bench/bench/mycad_bench and reads its JSON output. Times are
wall-clock times; --cpu takes the benchmark thread's CPU times instead, which a machine busy
with other work disturbs far less. Rows whose benchmarks are not in the results (a run with
--benchmark_filter) are left out. A run with --benchmark_repetitions=N counts the fastest
repetition of each benchmark, the one other work on the machine disturbed least.
"""
import json
import os
import subprocess
import sys


def load(argv):
    if len(argv) > 1:
        with open(argv[1]) as f:
            return json.load(f)
    binary = os.path.join(os.path.dirname(__file__), "..", "build", "bench", "bench", "mycad_bench")
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "offscreen"))
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_min_time=0.5"],
                         check=True, capture_output=True, text=True, env=env).stdout
    return json.loads(out)


def main(argv):
    clock = "cpu_time" if "--cpu" in argv else "real_time"
    argv = [a for a in argv if a != "--cpu"]
    runs = {}
    for b in load(argv)["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        if b["name"] not in runs or b[clock] < runs[b["name"]][clock]:
            runs[b["name"]] = b
    sizes = [1000, 5000, 20000]

    def time(name, n):
        return runs[f"{name}/{n}"][clock]

    def counter(name, n, key):
        return runs[f"{name}/{n}/iterations:" + ("1" if name == "P6_Memory" else "2")][key]

    def row(label, cell, columns=sizes):
        """One table row; cell(n) gives the column for n shapes. A row none of whose
        benchmarks ran is left out, a missing column shows a dash."""
        cells = []
        for n in columns:
            try:
                cells.append(cell(n))
            except KeyError:
                cells.append("-")
        if any(c != "-" for c in cells):
            print(f"| {label} | " + " | ".join(cells + [""] * (len(sizes) - len(cells))) + " |")

    print("| benchmark | 1k shapes | 5k | 20k |")
    print("|---|---|---|---|")
    parts = (("P1", "full repaint"), ("P2", "partial repaint 200 x 150"),
             ("P1Rects", "full repaint, rectangles only"), ("P2Rects", "partial repaint 200 x 150, rectangles only"))
    for part, area in parts:
        control = lambda n, part=part: time(part + "_Control", n)
        best = lambda n, part=part: min(time(f"{part}_SceneNoIndex", n), time(f"{part}_SceneBsp", n))
        row(f"{part} {area}, control / better scene", lambda n: f"{control(n) / best(n):.2f}x")
        row(f"{part} {area}, control / QPainter loop", lambda n: f"{control(n) / time(part + '_Loop', n):.2f}x")
        row(f"{part} {area}, control time (us)", lambda n: f"{control(n):.0f}")
        same = lambda n, part=part: min(time(f"{part}_SameSceneNoIndex", n), time(f"{part}_SameSceneBsp", n))
        row(f"{part} {area}, control / better scene drawing the same figures", lambda n: f"{control(n) / same(n):.2f}x")
        row(f"{part} {area}, control / QPainter loop drawing the same figures",
            lambda n: f"{control(n) / time(part + '_SameLoop', n):.2f}x")
    spread = "P2Spread partial repaint 200 x 150, page growing with the drawing"
    row(f"{spread}, control / scene BSP",
        lambda n: f"{time('P2Spread_Control', n) / time('P2Spread_SceneBsp', n):.2f}x")
    row(f"{spread}, control / scene BSP drawing the same figures",
        lambda n: f"{time('P2Spread_Control', n) / time('P2Spread_SameSceneBsp', n):.2f}x")
    row(f"{spread}, control time (us)", lambda n: f"{time('P2Spread_Control', n):.0f}")
    for part in ("P2", "P2Rects", "P2Spread"):
        row(f"{part} t(20k) / t(1k)",
            lambda n: f"{time(part + '_Control', 20000) / time(part + '_Control', 1000):.2f}", [20000])
    for key, label in (("mean_us", "mean"), ("p99_us", "p99")):
        row(f"P3 hover {label}, control / scene items(pt) BSP",
            lambda n: f"{counter('P3_Control', n, key) / counter('P3_SceneBsp', n, key):.3f}x")
        row(f"P3 hover {label}, control (us)", lambda n: f"{counter('P3_Control', n, key):.2f}")
    row("P3 hover mean over empty page / over a shape (us)",
        lambda n: f"{counter('P3_Control', n, 'empty_mean_us'):.2f} / {counter('P3_Control', n, 'over_mean_us'):.2f}")
    row("P6 heap bytes per shape, control / scene BSP",
        lambda n: f"{counter('P6_Memory', n, 'control_bytes') / counter('P6_Memory', n, 'scene_bsp_bytes'):.2f}x")
    row("P6 bytes per shape: control, scene NoIndex, scene BSP",
        lambda n: f"{counter('P6_Memory', n, 'control_bytes'):.0f}, {counter('P6_Memory', n, 'scene_noindex_bytes'):.0f}, "
        f"{counter('P6_Memory', n, 'scene_bsp_bytes'):.0f}")

if __name__ == "__main__":
    main(sys.argv)
