#!/usr/bin/env python3
"""Draws the balance report of nailrush-balance: reads levels.csv and summary.json in the
report folder given as the only argument, writes the PNG plots and index.html beside them.

    python3 tools/balance/plots.py report/
"""
import csv
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")  # no display: the report is written unattended
import matplotlib.pyplot as plt  # noqa: E402

FPS_ORDER = ["30", "60", "120"]


def read_levels(folder):
    with open(os.path.join(folder, "levels.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k, v in r.items():
            if k not in ("group", "profile", "outcome", "row_multipliers"):
                r[k] = float(v)
    return rows


def group(rows, name, key):
    out = {}
    for r in rows:
        if r["group"] == name:
            out.setdefault(str(r[key]) if key == "profile" else str(int(r[key])), []).append(r)
    return out


def column(rows, name, ended_only=False):
    return [r[name] for r in rows if not ended_only or r["outcome"] == "ended"]


def boxes(ax, groups, order, name, title, ended_only=False):
    data = [column(groups.get(k, []), name, ended_only) or [0] for k in order]
    ax.boxplot(data, labels=order, showmeans=True)
    ax.set_title(title)
    ax.grid(axis="y", alpha=0.3)


def save(fig, folder, name):
    fig.tight_layout()
    fig.savefig(os.path.join(folder, name), dpi=90)
    plt.close(fig)
    return name


def plot_score_coins(folder, profiles, order):
    fig, axes = plt.subplots(1, 2, figsize=(10, 4))
    boxes(axes[0], profiles, order, "score", "Score at the end of part one")
    boxes(axes[1], profiles, order, "coins", "Coins the level gave")
    return save(fig, folder, "score_coins.png")


def plot_strikes(folder, profiles, order):
    fig, ax = plt.subplots(figsize=(8, 4))
    kinds = [("good", "good", "#4caf50"), ("failed", "failed", "#ff9800"),
             ("missed", "missed", "#9e9e9e"), ("safe", "struck a safe piece", "#e53935")]
    width = 0.8 / len(kinds)
    for i, (name, label, color) in enumerate(kinds):
        means = [sum(column(profiles[p], name)) / len(profiles[p]) for p in order]
        xs = [j + (i - (len(kinds) - 1) / 2) * width for j in range(len(order))]
        ax.bar(xs, means, width, label=label, color=color)
    ax.set_xticks(range(len(order)), order)
    ax.set_ylabel("strikes per level (mean)")
    ax.set_title("Strikes in part one and the launcher's button")
    ax.legend()
    ax.grid(axis="y", alpha=0.3)
    return save(fig, folder, "strikes.png")


def plot_length(folder, profiles, order):
    fig, ax = plt.subplots(figsize=(8, 4))
    for p in order:
        ax.hist(column(profiles[p], "length"), bins=20, alpha=0.5, label=p)
    ax.set_xlabel("seconds from the first tap to the last panel")
    ax.set_ylabel("levels")
    ax.set_title("Level length")
    ax.legend()
    return save(fig, folder, "length.png")


def plot_part_two(folder, profiles, order):
    fig, axes = plt.subplots(1, 2, figsize=(10, 4))
    boxes(axes[0], profiles, order, "bounces", "Springs jumped in part two")
    outcomes = ["ended", "lost", "stuck"]
    colors = {"ended": "#4caf50", "lost": "#e53935", "stuck": "#212121"}
    bottom = [0.0] * len(order)
    for o in outcomes:
        share = [100 * sum(r["outcome"] == o for r in profiles[p]) / len(profiles[p])
                 for p in order]
        axes[1].bar(order, share, bottom=bottom, label=o, color=colors[o])
        bottom = [b + s for b, s in zip(bottom, share)]
    axes[1].set_ylabel("% of levels")
    axes[1].set_title("How levels end (lost: the score could not pay a spring)")
    axes[1].legend()
    return save(fig, folder, "part_two.png")


def multiplier_shares(rows, multipliers):
    ended = [r for r in rows if r["outcome"] == "ended"]
    n = max(len(ended), 1)
    return [100 * sum(int(r["multiplier"]) == m for r in ended) / n for m in multipliers]


def plot_multipliers(folder, profiles, order, multipliers):
    fig, ax = plt.subplots(figsize=(8, 4))
    width = 0.8 / len(order)
    for i, p in enumerate(order):
        xs = [j + (i - (len(order) - 1) / 2) * width for j in range(len(multipliers))]
        ax.bar(xs, multiplier_shares(profiles[p], multipliers), width, label=p)
    ax.set_xticks(range(len(multipliers)), ["none" if m == 0 else "x%d" % m for m in multipliers])
    ax.set_ylabel("% of ended levels")
    ax.set_title("Platform under the leading coin")
    ax.legend()
    ax.grid(axis="y", alpha=0.3)
    return save(fig, folder, "multipliers.png")


def plot_leader(folder, profiles, order):
    fig, ax = plt.subplots(figsize=(8, 4))
    for p in order:
        ended = [r for r in profiles[p] if r["outcome"] == "ended" and r["launched"] > 0]
        ax.scatter([r["lead_speed"] for r in ended], [r["leader_x"] for r in ended], s=10,
                   alpha=0.6, label=p)
    ax.set_xlabel("fastest coin's launch speed")
    ax.set_ylabel("world x where the leading coin was scored")
    ax.set_title("Where the leading coin stops")
    ax.legend()
    ax.grid(alpha=0.3)
    return save(fig, folder, "leader.png")


def plot_framerate(folder, rates, fps_profile, multipliers):
    order = [r for r in FPS_ORDER if r in rates]
    fig, axes = plt.subplots(1, 3, figsize=(13, 4))
    boxes(axes[0], rates, order, "score", "Score (%s) by frames per second" % fps_profile)
    boxes(axes[1], rates, order, "coins", "Coins by frames per second")
    width = 0.8 / max(len(order), 1)
    for i, fps in enumerate(order):
        xs = [j + (i - (len(order) - 1) / 2) * width for j in range(len(multipliers))]
        axes[2].bar(xs, multiplier_shares(rates[fps], multipliers), width, label=fps + " fps")
    axes[2].set_xticks(range(len(multipliers)),
                       ["none" if m == 0 else "x%d" % m for m in multipliers])
    axes[2].set_title("Multiplier by frames per second")
    axes[2].set_ylabel("% of ended levels")
    axes[2].legend()
    return save(fig, folder, "framerate.png")


def table(headers, rows):
    head = "".join("<th>%s</th>" % html.escape(h) for h in headers)
    body = "".join("<tr>%s</tr>" % "".join("<td>%s</td>" % html.escape(str(c)) for c in r)
                   for r in rows)
    return "<table><tr>%s</tr>%s</table>" % (head, body)


def fmt(x):
    return "%.1f" % x


def summary_rows(summary, keys):
    rows = []
    for k, s in keys:
        m, sd = s["mean"], s["sd"]
        o = s["outcomes"]
        rows.append([k, s["levels"], o.get("ended", 0), o.get("lost", 0), o.get("stuck", 0),
                     "%s ± %s" % (fmt(m["score"]), fmt(sd["score"])),
                     "%s ± %s" % (fmt(m["coins"]), fmt(sd["coins"])), fmt(m["good"]),
                     fmt(m["failed"]), fmt(m["missed"]), fmt(m["bounces"]),
                     fmt(m["multiplier"]), fmt(m["length"])])
    return rows


def write_html(folder, summary, profiles, order, rates, multipliers, images):
    headers = ["", "levels", "ended", "lost", "stuck", "score", "coins", "good", "failed",
               "missed", "springs", "multiplier", "length s"]
    settings = summary["settings"]
    mult_head = ["profile"] + ["none" if m == 0 else "x%d" % m for m in multipliers]
    mult_rows = [[p] + ["%.0f%%" % v for v in multiplier_shares(profiles[p], multipliers)]
                 for p in order]
    mult_rows += [[fps + " fps"] + ["%.0f%%" % v for v in multiplier_shares(rates[fps], multipliers)]
                  for fps in FPS_ORDER if fps in rates]
    parts = [
        "<!doctype html><html><head><meta charset='utf-8'><title>nail rush balance report"
        "</title><style>body{font-family:sans-serif;margin:2em;max-width:1100px}"
        "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;"
        "padding:3px 8px;text-align:right}img{max-width:100%}</style></head><body>",
        "<h1>nail rush balance report</h1>",
        "<p>%d levels per profile at %.0f fps (frame jitter %g s), seeds from %d; the "
        "frame-rate rows replay the profile <b>%s</b> at 30, 60 and 120 fps on the same seeds. "
        "Every number per level is in <a href='levels.csv'>levels.csv</a>, the means in "
        "<a href='summary.csv'>summary.csv</a> and <a href='summary.json'>summary.json</a>.</p>"
        % (settings["levels"], settings["fps"], settings["jitter"], settings["seed"],
           html.escape(settings["fps_profile"])),
        "<h2>Profiles</h2>",
        table(headers, summary_rows(summary, [(p, summary["profiles"][p]) for p in order])),
        "<h2>Frame rates</h2>",
        table(headers, summary_rows(summary, [(f + " fps", summary["framerate"][f])
                                              for f in FPS_ORDER if f in summary["framerate"]])),
        "<h2>Multipliers (share of ended levels)</h2>",
        table(mult_head, mult_rows),
    ]
    for title, name in images:
        parts.append("<h2>%s</h2><img src='%s' alt='%s'>" % (html.escape(title), name,
                                                             html.escape(title)))
    parts.append("</body></html>\n")
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write("\n".join(parts))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: plots.py REPORT_DIR")
    folder = sys.argv[1]
    rows = read_levels(folder)
    with open(os.path.join(folder, "summary.json")) as f:
        summary = json.load(f)
    profiles = group(rows, "profiles", "profile")
    order = [p for p in summary["profile_order"] if p in profiles]
    rates = group(rows, "framerate", "fps")
    found = {int(r["multiplier"]) for r in rows if r["outcome"] == "ended"}
    multipliers = sorted(found | set(int(m) for m in summary.get("platform_multipliers", [])))
    images = [
        ("Multiplier reached", plot_multipliers(folder, profiles, order, multipliers)),
        ("Score and coins", plot_score_coins(folder, profiles, order)),
        ("Strikes", plot_strikes(folder, profiles, order)),
        ("Part two: springs and losses", plot_part_two(folder, profiles, order)),
        ("Level length", plot_length(folder, profiles, order)),
        ("Leading coin", plot_leader(folder, profiles, order)),
        ("Frame-rate sensitivity", plot_framerate(folder, rates, summary["settings"]["fps_profile"],
                                                  multipliers)),
    ]
    write_html(folder, summary, profiles, order, rates, multipliers, images)


if __name__ == "__main__":
    main()
