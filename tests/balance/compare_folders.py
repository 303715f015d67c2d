#!/usr/bin/env python3
"""nailrush-balance --compare on two asset folders that differ in one value (a nail's score, 10
in A and 40 in B): the score differs beyond noise for every player at every rate, the sharp
player's by up to what the value says. A folder compared with an exact
copy of itself differs in nothing, and every difference is within noise.

usage: compare_folders.py BALANCE_BINARY ASSETS_DIR"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

binary, assets = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="balance-compare-")


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def copy(name, old=None, new=None):
    folder = os.path.join(work, name)
    shutil.copytree(assets, folder)
    if old:
        nail = os.path.join(folder, "templates", "nail.json")
        text = open(nail).read()
        if text.count(old) != 1:
            fail(f"{nail} does not hold {old} once")
        open(nail, "w").write(text.replace(old, new))
    return folder


def compare(a, b, out):
    profiles = os.path.join(work, "profiles.json")
    with open(profiles, "w") as f:
        json.dump({"profiles": [{"name": "sharp", "timingError": 0.01, "chargeError": 0.02,
                                 "reactionDelay": 0.1, "attention": 1.0},
                                {"name": "sloppy", "timingError": 0.1, "chargeError": 0.15,
                                 "reactionDelay": 0.6, "attention": 0.6}]}, f)
    out = os.path.join(work, out)
    run = subprocess.run([binary, "--compare", a, b, "--out", out, "--levels", "8",
                          "--no-plots", "--jobs", "4", "--profiles", profiles],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"exit {run.returncode}: {run.stderr}")
    for name in ("compare.csv", "compare.json", "compare.html", "a/summary.csv",
                 "b/summary.csv"):
        if not os.path.exists(os.path.join(out, name)):
            fail(f"no {name} in {out}")
    return list(csv.DictReader(open(os.path.join(out, "compare.csv"))))


try:
    a = copy("a")
    b = copy("b", '"_score": 10,', '"_score": 40,')
    rows = compare(a, b, "one-value")
    scores = [r for r in rows if r["metric"] == "score"]
    groups = {(r["player"], r["profile"], r["rate"]) for r in rows}
    if len(scores) != len(groups) or len(groups) < 6:
        fail(f"expected a score row for each of the {len(groups)} groups: {scores}")
    for r in scores:
        a_score, b_score = float(r["a"]), float(r["b"])
        if r["within_noise"] != "no" or float(r["low"]) <= 0 <= float(r["high"]):
            fail(f"a nail worth four times as much is within noise: {r}")
        # A nail driven scores four times as much, one bent costs four times as much; the
        # sharp player drives nearly all of them, while bonus nails and coins keep their values.
        if r["profile"] == "sharp" and not (0 < a_score < b_score <= 4 * a_score + 1e-6):
            fail(f"the sharp player's score should grow by up to four times: {r}")
    metrics = {r["metric"] for r in rows}
    for needed in ("pass_rate", "score", "length"):
        if needed not in metrics:
            fail(f"no {needed} in {sorted(metrics)}")
    if not any(m.startswith("share_x") for m in metrics):
        fail(f"no multiplier shares in {sorted(metrics)}")

    rows = compare(a, copy("a-again"), "same")
    for r in rows:
        if float(r["difference"]) != 0 or r["within_noise"] != "yes":
            fail(f"a copy of the same folder differs: {r}")
finally:
    shutil.rmtree(work, ignore_errors=True)
print("ok")
