#!/usr/bin/env python3
"""Plays the balance tables and draws their curves for docs/economy-README.md.

Runs the simulator and two headless autoplay runs (the no-advert player and the advert player)
side by side, then writes into --out:
  weapon.png      best weapon level against time: both players and the simulator
  level.png       game level against time: both players
  gold.png        gold earned per hour by the firing line, against time
  *.csv           the points behind each curve
and prints the goals: weapon 30 time, the largest step between weapon levels against the one
before it, the longest wait for something new in the first 30 minutes, and the longest time
the gold stood still while a soldier fired.

    python3 scripts/economy_curves.py                # 60 h and 20 h runs, about half an hour
    python3 scripts/economy_curves.py --hours 2 --adverts-hours 2 --out /tmp/curves

Plots need gnuplot (Debian: gnuplot-nox); without it the CSV files and the figures are still
written.
"""
import argparse
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UNITS = ["", "K", "M", "G", "T", "P", "E", "Z", "Y", "aa", "ab", "ac", "ad", "ae", "af", "ag",
         "ah", "ai", "aj", "ak", "al", "am", "an"]
PROGRESS = re.compile(r"^\[(\d+):(\d\d):(\d\d)\] level (-?\d+), best weapon (\d+), gold ([^,]+(?:,\d{3})*[A-Za-z]*), "
                      r"diamonds (-?\d+), monsters (\d+), scene (\d+)")


def gold_value(text):
    m = re.match(r"^(-?[\d,]+)([A-Za-z]*)$", text.strip())
    if not m:
        return None
    unit = UNITS.index(m.group(2)) if m.group(2) in UNITS else 0
    return float(m.group(1).replace(",", "")) * 1000.0 ** unit


def load_table(name):
    with open(os.path.join(ROOT, "content", "config", name + ".json")) as f:
        return json.load(f)


def output_per_second(weapons):
    table = {r["ZuanShiLv"]: r["MiaoChan"] * 1000.0 ** r["ChanChuDanWei"] for r in
             load_table("ZuanShiGouMai")}
    return sum(table.get(w, 0.0) for w in weapons if w)


def start_game(build, args, log, dump, hours, seed):
    data = tempfile.mkdtemp(prefix="vantrel-curves-")
    cmd = [os.path.join(build, "app", "vantrel"), "--headless", args, "--run-for",
           str(int(hours * 3600)), "--speed", "max", "--seed", str(seed), "--data-dir", data,
           "--dump-every", "600", "--dump-state", dump]
    return subprocess.Popen(cmd, stdout=open(log, "w"), stderr=subprocess.STDOUT), data


def read_progress(log):
    rows = []
    with open(log, errors="replace") as f:
        for line in f:
            m = PROGRESS.match(line)
            if m:
                h, mi, s, level, best, gold, diamonds, monsters, scene = m.groups()
                rows.append({"seconds": int(h) * 3600 + int(mi) * 60 + int(s), "level": int(level),
                             "best": int(best), "gold": gold_value(gold), "scene": int(scene)})
    return rows


def read_income(dump):
    rows = []
    if not os.path.exists(dump):
        return rows
    with open(dump) as f:
        for line in f:
            try:
                d = json.loads(line)
            except ValueError:
                continue
            weapons = [p["weapon"] for p in d.get("firingPositions", []) if p.get("firing")]
            # The run's own clock (frames at 1/45 s), which runs on while an advert plays and
            # the game's time stands still.
            rows.append({"seconds": d["frame"] / 45.0,
                         "goldPerHour": output_per_second(weapons) * 3600})
    return rows


def read_sim(path):
    with open(path) as f:
        return [{"seconds": int(r["seconds"]), "best": int(r["level"])} for r in csv.DictReader(f)]


def first_reach(rows):
    reached = {}
    for r in rows:
        reached.setdefault(r["best"], r["seconds"])
    return reached


def goals(name, rows, out):
    reached = first_reach(rows)
    levels = sorted(reached)
    worst = (0.0, None)
    for a, b, c in zip(levels, levels[1:], levels[2:]):
        before = max(reached[b] - reached[a], 60)
        ratio = (reached[c] - reached[b]) / before
        if ratio > worst[0]:
            worst = (ratio, c)
    line = "%s: best weapon %d" % (name, max(levels))
    if 30 in reached:
        line += ", weapon 30 at %.1f h" % (reached[30] / 3600.0)
    line += ", largest step %.1fx the one before (weapon %s)" % worst
    if rows and "level" in rows[0]:
        news, last, prev = [], 0, None
        for r in rows:
            if r["seconds"] > 1800:
                break
            key = (r["best"], r["level"] // 5, r["scene"])
            if prev is not None and key != prev:
                news.append(r["seconds"] - last)
                last = r["seconds"]
            prev = key
        line += ", longest wait for something new in the first 30 min %d min" % (
            max(news + [0]) // 60)
        still, run = 0, 0
        for a, b in zip(rows, rows[1:]):
            run = run + (b["seconds"] - a["seconds"]) if b["gold"] == a["gold"] else 0
            still = max(still, run)
        line += ", gold never still longer than %d min" % (still // 60)
        line += ", level %d at the end" % rows[-1]["level"]
    print(line)
    out.write(line + "\n")


def write_csv(path, rows, keys):
    with open(path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=keys, extrasaction="ignore")
        w.writeheader()
        for r in rows:
            w.writerow(r)


def plot(out):
    if not shutil.which("gnuplot"):
        print("gnuplot not found: CSV files written, no plots")
        return
    script = """
set terminal pngcairo size 900,520 font ",11"
set datafile separator ","
set key right bottom
set grid
set xlabel "game hours"
set output "{o}/weapon.png"
set title "Best weapon level"
set ylabel "weapon level"
set yrange [0:31]
plot "{o}/noads.csv" using ($1/3600):3 with lines lw 2 title "autoplay, no adverts", \\
     "{o}/adverts.csv" using ($1/3600):3 with lines lw 2 title "autoplay, every advert", \\
     "{o}/sim.csv" using ($1/3600):2 with linespoints lw 2 title "vantrel-sim"
set output "{o}/level.png"
set title "Game level"
set ylabel "level"
set autoscale y
plot "{o}/noads.csv" using ($1/3600):2 with lines lw 2 title "autoplay, no adverts", \\
     "{o}/adverts.csv" using ($1/3600):2 with lines lw 2 title "autoplay, every advert"
set output "{o}/gold.png"
set title "Gold earned per hour by the firing line"
set ylabel "gold per hour"
set logscale y
set format y "10^{{%L}}"
plot "{o}/noads-income.csv" using ($1/3600):2 with lines lw 2 title "autoplay, no adverts", \\
     "{o}/adverts-income.csv" using ($1/3600):2 with lines lw 2 title "autoplay, every advert"
""".format(o=out)
    subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build", "dev"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "economy"))
    p.add_argument("--hours", type=float, default=60, help="no-advert run")
    p.add_argument("--adverts-hours", type=float, default=20, help="advert run")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--logs", help="reuse noads.log/noads.jsonl/adverts.log/adverts.jsonl here")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    work = a.logs or tempfile.mkdtemp(prefix="vantrel-curves-")
    sim_dir = os.path.join(work, "sim")
    subprocess.run([os.path.join(a.build, "app", "vantrel-sim"), "--quiet", "--seed",
                    str(a.seed), "--out", sim_dir], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    if not a.logs:
        runs = [start_game(a.build, "--autoplay", os.path.join(work, "noads.log"),
                           os.path.join(work, "noads.jsonl"), a.hours, a.seed),
                start_game(a.build, "--autoplay-adverts", os.path.join(work, "adverts.log"),
                           os.path.join(work, "adverts.jsonl"), a.adverts_hours, a.seed)]
        for proc, data in runs:
            proc.wait()
            shutil.rmtree(data, ignore_errors=True)
    sim = read_sim(os.path.join(sim_dir, "economy.csv"))
    write_csv(os.path.join(a.out, "sim.csv"), sim, ["seconds", "best"])
    with open(os.path.join(a.out, "goals.txt"), "w") as summary:
        goals("vantrel-sim", sim, summary)
        for name in ("noads", "adverts"):
            rows = read_progress(os.path.join(work, name + ".log"))
            write_csv(os.path.join(a.out, name + ".csv"), rows, ["seconds", "level", "best", "gold"])
            write_csv(os.path.join(a.out, name + "-income.csv"),
                      read_income(os.path.join(work, name + ".jsonl")), ["seconds", "goldPerHour"])
            if rows:
                goals("autoplay " + ("no adverts" if name == "noads" else "every advert"), rows,
                      summary)
    plot(a.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
