#!/usr/bin/env python3
"""Medians, spreads and doubling ratios of benchmark runs saved as Google Benchmark JSON.

    bench_scene_load --benchmark_filter=Wide --benchmark_format=json > run1.json   (five times)
    bench/doubling.py [--cpu] run1.json run2.json ...

Per benchmark and size: the median time over the runs, the spread (fastest to slowest), the
median time per object and the ratio of each size's median to the one of half its size. With
--cpu, the process's CPU time instead of the wall clock (less of the waiting a loaded machine
adds, though not its share of the caches).
"""
import json
import statistics
import sys
from collections import defaultdict


def main(paths):
    clock = "real_time"
    if paths and paths[0] == "--cpu":
        clock, paths = "cpu_time", paths[1:]
    times = defaultdict(list)  # (family, n) -> real times in ms
    for path in paths:
        with open(path) as f:
            doc = json.load(f)
        for b in doc["benchmarks"]:
            if b.get("run_type") != "iteration" or "/" not in b["name"]:
                continue
            family, n = b["name"].split("/")[:2]
            if not n.isdigit():
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            times[(family, int(n))].append(b[clock] * scale)
    print("| benchmark | objects | median ms | spread ms | us per object | doubling |")
    print("|---|---|---|---|---|---|")
    for family, n in sorted(times):
        t = times[(family, n)]
        median = statistics.median(t)
        half = times.get((family, n // 2))
        ratio = f"{median / statistics.median(half):.2f}x" if half else "-"
        print(f"| {family} | {n} | {median:.2f} | {min(t):.2f}-{max(t):.2f} | "
              f"{median / n * 1e3:.2f} | {ratio} |")


if __name__ == "__main__":
    main(sys.argv[1:])
