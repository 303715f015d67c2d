#!/usr/bin/env python3
"""nailrush-balance --recordings DIR: a folder of recorded sessions is one more player of the
report. Each recording plays once, with its own seed and frame rate, and plays the game it
recorded: as many nails driven well as the recorded run's trace has. A folder that holds no
recording, or a file that is not one, is refused naming it.

usage: recordings_profile.py BALANCE_BINARY GAME_BINARY"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

balance, game = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="balance-recordings-")
env = dict(os.environ, NAILRUSH_CONFIG_DIR=os.path.join(work, "config"),
           NAILRUSH_DATA_DIR=os.path.join(work, "data"))


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def run(args):
    return subprocess.run(args, capture_output=True, text=True, env=env)


try:
    sessions = os.path.join(work, "phone-sessions")
    os.makedirs(sessions)
    good = {}
    # Sessions at two rates: each plays at its own.
    for seed, dt in ((3, "0.0166666675"), (8, "0.0333333351")):
        trace = os.path.join(work, f"trace-{seed}.jsonl")
        r = run([game, "--headless", "--autoplay", "--seed", str(seed), "--frame-dt", dt,
                 "--seconds", "60", "--record", os.path.join(sessions, f"s{seed}.txt"),
                 "--trace", trace])
        if r.returncode != 0:
            fail(r.stderr)
        good[str(seed)] = sum('"OnHammerGoodHitHittableEvent"' in line for line in open(trace))
    profiles = os.path.join(work, "profiles.json")
    with open(profiles, "w") as f:
        json.dump({"profiles": [{"name": "sharp"}]}, f)
    out = os.path.join(work, "report")
    r = run([balance, "--out", out, "--recordings", sessions, "--levels", "1", "--no-plots",
             "--jobs", "4", "--profiles", profiles])
    if r.returncode != 0:
        fail(r.stderr)
    rows = [row for row in csv.DictReader(open(os.path.join(out, "levels.csv")))
            if row["player"] == "recorded"]
    if sorted((row["seed"], row["fps"]) for row in rows) != [("3", "60"), ("8", "30")]:
        fail(f"expected one level per recording at its own rate: {rows}")
    for row in rows:
        if row["profile"] != "phone-sessions" or row["outcome"] != "ended":
            fail(f"the recorded level should end, played by the folder's name: {row}")
        if int(row["good"]) != good[row["seed"]] or good[row["seed"]] == 0:
            fail(f"seed {row['seed']}: {row['good']} good strikes, the recorded run had "
                 f"{good[row['seed']]}")
    summary = json.load(open(os.path.join(out, "summary.json")))
    if {"player": "recorded", "profile": "phone-sessions"} not in summary["players"]:
        fail(f"the recorded player is not among {summary['players']}")

    # Refusals name the folder or the file and line.
    empty = os.path.join(work, "empty")
    os.makedirs(empty)
    broken = os.path.join(work, "broken")
    os.makedirs(broken)
    with open(os.path.join(broken, "a.txt"), "w") as f:
        f.write("# seed 3\n0.5 down 1\n")
    for folder, expected in ((empty, "has none"), (broken, "a.txt: line 2")):
        r = run([balance, "--out", os.path.join(work, "x"), "--recordings", folder,
                 "--levels", "1", "--no-plots", "--profiles", profiles])
        if r.returncode == 0 or expected not in r.stderr:
            fail(f"--recordings {folder}: exit {r.returncode}, expected '{expected}' in: {r.stderr}")
finally:
    shutil.rmtree(work, ignore_errors=True)
print("ok")
