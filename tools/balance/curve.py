#!/usr/bin/env python3
"""Draws the per-level plots of nailrush-balance --curve: reads curve.json in the report folder
given as the only argument and writes curve_pass.png, curve_score.png, curve_coins.png and
curve_length.png beside it.

    python3 tools/balance/curve.py report/
"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")  # no display: the report is written unattended
import matplotlib.pyplot as plt  # noqa: E402

plt.rcParams["axes.prop_cycle"] = matplotlib.cycler(color=plt.get_cmap("tab10").colors)

# The profiles the goals are about are drawn bold; the others thin.
GRADED = ("sharp", "average", "sloppy")


def series(doc, profile, key):
    xs, ys = [], []
    for level in doc["levels"]:
        figures = level["profiles"].get(profile)
        if figures:
            xs.append(level["level"])
            ys.append(figures[key])
    return xs, ys


def mark_peaks(ax, doc):
    for level in doc["levels"]:
        if level["level"] % 5 == 0:
            ax.axvline(level["level"], color="#bbbbbb", linewidth=0.8, zorder=0)


def plot(folder, doc, key, title, ylabel, name, band=None, lines=()):
    fig, ax = plt.subplots(figsize=(11, 4.5))
    mark_peaks(ax, doc)
    if band:
        ax.axhspan(band[0], band[1], color="#e8f5e9", zorder=0, label="goal")
    for y, label, color in lines:
        ax.axhline(y, linestyle=":", color=color, linewidth=1, label=label)
    for profile in doc["profiles"]:
        xs, ys = series(doc, profile, key)
        if not xs:
            continue
        graded = profile in GRADED
        ax.plot(xs, ys, marker="o" if graded else ".", linewidth=2.2 if graded else 0.9,
                markersize=5 if graded else 3, alpha=1 if graded else 0.6, label=profile)
    ax.set_title(title + " (grey lines: the peaks, every fifth level)")
    ax.set_xlabel("level")
    ax.set_ylabel(ylabel)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, ncol=2, loc="best")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, name), dpi=90)
    plt.close(fig)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: curve.py REPORT_DIR")
    folder = sys.argv[1]
    with open(os.path.join(folder, "curve.json")) as f:
        doc = json.load(f)
    plot(folder, doc, "pass", "Levels passed", "% of plays that reached the end panel",
         "curve_pass.png",
         lines=[(95, "sharp's floor", "C1"), (90, "average's floor, levels 1-5", "C2"),
                (50, "average's floor", "C2"), (80, "sloppy's floor, levels 1-3", "C3"),
                (40, "sloppy's ceiling at level 10", "C3")])
    plot(folder, doc, "score", "Mean score at the end of part one", "points", "curve_score.png")
    plot(folder, doc, "coins", "Mean coins earned", "coins", "curve_coins.png")
    plot(folder, doc, "length", "Mean level length", "seconds from the first tap to the last panel",
         "curve_length.png", band=(35, 60))


if __name__ == "__main__":
    main()
