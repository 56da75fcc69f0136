#!/usr/bin/env python3
"""Prints the control's ratios to its peers from a run of mycad_bench.

Usage: bench/ratio_table.py [--cpu] [results.json]
Without a file it runs build/bench/bench/mycad_bench and reads its JSON output. Times are
wall-clock times; --cpu takes the benchmark thread's CPU times instead, which a machine busy
with other work disturbs far less.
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
    runs = {b["name"]: b for b in load(argv)["benchmarks"]}
    sizes = [1000, 5000, 20000]

    def time(name, n):
        return runs[f"{name}/{n}"][clock]

    def counter(name, n, key):
        return runs[f"{name}/{n}/iterations:" + ("1" if name == "P6_Memory" else "2")][key]

    def row(label, values):
        print(f"| {label} | " + " | ".join(values) + " |")

    print("| benchmark | 1k shapes | 5k | 20k |")
    print("|---|---|---|---|")
    for part, area in (("P1", "full repaint"), ("P2", "partial repaint 200 x 150")):
        best = lambda n: min(time(f"{part}_SceneNoIndex", n), time(f"{part}_SceneBsp", n))
        row(f"{part} {area}, control / better scene",
            [f"{time(part + '_Control', n) / best(n):.2f}x" for n in sizes])
        row(f"{part} {area}, control / QPainter loop",
            [f"{time(part + '_Control', n) / time(part + '_Loop', n):.2f}x" for n in sizes])
        row(f"{part} {area}, control time (us)", [f"{time(part + '_Control', n):.0f}" for n in sizes])
    print(f"| P2 t(20k) / t(1k) | {time('P2_Control', 20000) / time('P2_Control', 1000):.2f} | | |")
    for key, label in (("mean_us", "mean"), ("p99_us", "p99")):
        row(f"P3 hover {label}, control / scene items(pt) BSP",
            [f"{counter('P3_Control', n, key) / counter('P3_SceneBsp', n, key):.3f}x" for n in sizes])
        row(f"P3 hover {label}, control (us)", [f"{counter('P3_Control', n, key):.2f}" for n in sizes])
    row("P3 hover mean over empty page / over a shape (us)",
        [f"{counter('P3_Control', n, 'empty_mean_us'):.2f} / {counter('P3_Control', n, 'over_mean_us'):.2f}"
         for n in sizes])
    row("P6 heap bytes per shape, control / scene BSP",
        [f"{counter('P6_Memory', n, 'control_bytes') / counter('P6_Memory', n, 'scene_bsp_bytes'):.2f}x"
         for n in sizes])
    row("P6 bytes per shape: control, scene NoIndex, scene BSP",
        [f"{counter('P6_Memory', n, 'control_bytes'):.0f}, {counter('P6_Memory', n, 'scene_noindex_bytes'):.0f}, "
         f"{counter('P6_Memory', n, 'scene_bsp_bytes'):.0f}" for n in sizes])


if __name__ == "__main__":
    main(sys.argv)
