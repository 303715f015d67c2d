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

# Enough colours that no two players share one.
plt.rcParams["axes.prop_cycle"] = matplotlib.cycler(color=plt.get_cmap("tab20").colors)

MAIN_RATE = "60"  # the plots of one rate show this one; the frame-rate plots show them all
TEXT_COLUMNS = ("player", "profile", "rate", "outcome", "row_multipliers", "blocks")


def read_levels(folder):
    with open(os.path.join(folder, "levels.csv"), newline="") as f:
        rows = list(csv.DictReader(f))
    for r in rows:
        for k, v in r.items():
            if k not in TEXT_COLUMNS:
                r[k] = float(v)
    return rows


def by_player(rows, rate):
    out = {}
    for r in rows:
        if r["rate"] == rate:
            out.setdefault(r["profile"], []).append(r)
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


def reached(r):
    return int(r["multiplier"]) if r["outcome"] == "ended" else 0


def multiplier_shares(rows, multipliers):
    n = max(len(rows), 1)
    return [100 * sum(reached(r) == m for r in rows) / n for m in multipliers]


def plot_multipliers(folder, profiles, order, multipliers):
    fig, ax = plt.subplots(figsize=(8, 4))
    width = 0.8 / len(order)
    for i, p in enumerate(order):
        xs = [j + (i - (len(order) - 1) / 2) * width for j in range(len(multipliers))]
        ax.bar(xs, multiplier_shares(profiles[p], multipliers), width, label=p)
    ax.set_xticks(range(len(multipliers)), ["none" if m == 0 else "x%d" % m for m in multipliers])
    ax.set_ylabel("% of levels played")
    ax.set_title("Platform under the leading coin (none: lost, or no coin flew)")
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


def per_rate(summary, player, profile, rates, value):
    groups = summary.get(player, {}).get(profile, {})
    return [value(groups[r]) if r in groups else float("nan") for r in rates]


def plot_framerate(folder, summary, players, rates):
    panels = [("Score at the end of part one", lambda s: s["mean"]["score"]),
              ("Good strikes, % of part one's releases", lambda s: s["rates"]["good_strikes"]),
              ("Levels lost, %", lambda s: s["rates"]["losses"]),
              ("Mean multiplier", lambda s: s["mean"]["multiplier"])]
    fig, axes = plt.subplots(1, len(panels), figsize=(16, 4))
    for ax, (title, value) in zip(axes, panels):
        for p in players:
            style = "--" if p["player"] == "hands" else "-"
            ax.plot(rates, per_rate(summary, p["player"], p["profile"], rates, value), style,
                    marker="o", label=p["profile"])
        ax.set_title(title, fontsize=10)
        ax.set_xlabel("frames per second")
        ax.grid(alpha=0.3)
    axes[-1].legend(fontsize=7)
    return save(fig, folder, "framerate.png")


def plot_fairness(folder, summary, players, rates):
    panels = [("Releases judged twice, per 100 releases", "double_verdicts"),
              ("Judged at force 0 after a release with force, per 100", "zero_force")]
    fig, axes = plt.subplots(1, 2, figsize=(13, 4))
    names = [p["profile"] for p in players]
    width = 0.8 / max(len(rates), 1)
    for ax, (title, key) in zip(axes, panels):
        for i, rate in enumerate(rates):
            xs = [j + (i - (len(rates) - 1) / 2) * width for j in range(len(players))]
            ax.bar(xs, per_rate_all(summary, players, rate, key), width, label=rate + " fps")
        ax.set_xticks(range(len(players)), names, rotation=30, fontsize=8)
        ax.set_title(title, fontsize=10)
        ax.grid(axis="y", alpha=0.3)
        ax.legend(fontsize=8)
    return save(fig, folder, "fairness.png")


def per_rate_all(summary, players, rate, key):
    out = []
    for p in players:
        s = summary.get(p["player"], {}).get(p["profile"], {}).get(rate)
        releases = s["mean"]["strikes"] * s["levels"] if s else 0
        out.append(100 * s["total"][key] / releases if s and releases else 0)
    return out


def table(headers, rows):
    head = "".join("<th>%s</th>" % html.escape(h) for h in headers)
    body = "".join("<tr>%s</tr>" % "".join("<td>%s</td>" % html.escape(str(c)) for c in r)
                   for r in rows)
    return "<table><tr>%s</tr>%s</table>" % (head, body)


def fmt(x):
    return "%.1f" % x


def summary_rows(summary, players, rates):
    rows = []
    for p in players:
        for rate in rates:
            s = summary.get(p["player"], {}).get(p["profile"], {}).get(rate)
            if not s:
                continue
            m, sd, t, r = s["mean"], s["sd"], s["total"], s["rates"]
            o = s["outcomes"]
            rows.append([p["profile"] + (" (hands)" if p["player"] == "hands" else ""), rate,
                         s["levels"], o.get("ended", 0), o.get("lost", 0), o.get("stuck", 0),
                         fmt(r["losses"]), s["rhythm_losses"], s["affordable_losses"],
                         fmt(r["good_strikes"]),
                         "%d" % t["double_verdicts"], "%d" % t["zero_force"],
                         "%s ± %s" % (fmt(m["score"]), fmt(sd["score"])),
                         "%s ± %s" % (fmt(m["coins"]), fmt(sd["coins"])),
                         fmt(m["multiplier"]), fmt(r["big_multipliers"]), fmt(m["length"]),
                         fmt(r["same_track"])])
    return rows


def calibration_rows(summary, players, rates):
    rows = []
    for p in players:
        hands = p.get("fitted_to")
        if not hands:
            continue
        for rate in rates:
            b = summary.get("bot", {}).get(p["profile"], {}).get(rate)
            h = summary.get("hands", {}).get(hands, {}).get(rate)
            if not b or not h:
                continue
            g = (h["rates"]["good_strikes"], b["rates"]["good_strikes"])
            loss = (h["rates"]["losses"], b["rates"]["losses"])
            rows.append([p["profile"], hands, rate, fmt(g[0]), fmt(g[1]), fmt(g[1] - g[0]),
                         fmt(loss[0]), fmt(loss[1]), fmt(loss[1] - loss[0])])
    return rows


def write_html(folder, summary, players, rates, multipliers, images):
    headers = ["player", "fps", "levels", "ended", "lost", "stuck", "lost %", "rhythm losses",
               "of which affordable", "good strikes %", "double verdicts", "zero-force verdicts", "score", "coins",
               "multiplier", "big multipliers %", "length s", "same track %"]
    settings = summary["settings"]
    mult_head = ["player", "fps"] + ["none" if m == 0 else "x%d" % m for m in multipliers]
    mult_rows = []
    for p in players:
        for rate in rates:
            s = summary.get(p["player"], {}).get(p["profile"], {}).get(rate)
            if s:
                mult_rows.append([p["profile"], rate] +
                                 ["%.0f%%" % s["multiplier_shares"].get(str(m), 0)
                                  for m in multipliers])
    cal_head = ["profile", "fitted to", "fps", "hands good %", "bot good %", "difference",
                "hands lost %", "bot lost %", "difference"]
    parts = [
        "<!doctype html><html><head><meta charset='utf-8'><title>nail rush balance report"
        "</title><style>body{font-family:sans-serif;margin:2em;max-width:1400px}"
        "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;"
        "padding:3px 8px;text-align:right;white-space:nowrap}img{max-width:100%}</style></head><body>",
        "<h1>nail rush balance report</h1>",
        "<p>%d levels for every player at every frame rate, seeds from %d: the profiles of the "
        "built-in player and the scripted human hands (played from their generated input). "
        "Every number per level is in <a href='levels.csv'>levels.csv</a>, the means and "
        "rates in <a href='summary.csv'>summary.csv</a> and "
        "<a href='summary.json'>summary.json</a>.</p>" % (settings["levels"], settings["seed"]),
        "<p><b>Good strikes</b>: part one's releases that drove in a nail or a bonus object. "
        "<b>Double verdicts</b>: releases judged twice (a miss and a hit in one swing), "
        "<b>zero-force verdicts</b>: objects judged with force 0 after a release that had "
        "force; both counted from the game's events and both should be 0. <b>Rhythm "
        "losses</b>: levels lost on the springs of part two; <b>affordable</b> ones had a "
        "score that could pay every spring once (lost by striking a spring again). "
        "<b>Big multipliers</b>: the row's two best platforms, as a share of levels played. "
        "<b>Same track</b>: levels whose part one laid the blocks of the first level played "
        "with their seed (by any player, at any rate).</p>",
        "<h2>Players and frame rates</h2>",
        table(headers, summary_rows(summary, players, rates)),
        "<h2>Calibration: profiles fitted to the human hands</h2>",
        table(cal_head, calibration_rows(summary, players, rates)),
        "<h2>Multipliers (share of levels played)</h2>",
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
    players = summary["players"]
    rates = summary["rates"]
    main_rate = MAIN_RATE if MAIN_RATE in rates else rates[0]
    groups = by_player(rows, main_rate)
    order = [p["profile"] for p in players if p["profile"] in groups]
    multipliers = sorted({reached(r) for r in rows} |
                         set(int(m) for m in summary.get("platform_multipliers", [])) | {0})
    images = [
        ("Multiplier reached (%s fps)" % main_rate,
         plot_multipliers(folder, groups, order, multipliers)),
        ("Fairness of the strike", plot_fairness(folder, summary, players, rates)),
        ("Frame-rate sensitivity", plot_framerate(folder, summary, players, rates)),
        ("Score and coins (%s fps)" % main_rate, plot_score_coins(folder, groups, order)),
        ("Strikes (%s fps)" % main_rate, plot_strikes(folder, groups, order)),
        ("Part two: springs and losses (%s fps)" % main_rate,
         plot_part_two(folder, groups, order)),
        ("Level length (%s fps)" % main_rate, plot_length(folder, groups, order)),
        ("Leading coin (%s fps)" % main_rate, plot_leader(folder, groups, order)),
    ]
    write_html(folder, summary, players, rates, multipliers, images)


if __name__ == "__main__":
    main()
