"""Runs the balance matrix (levels x seeds x bot variants) headless in
parallel, writes the CSV and the chart, and checks the difficulty curve.

The margin is seconds to spare over the first AI plane: that plane's time
from boarding to the finish when nobody races it (the "wait-for-ai" run of the
same level and seed, whose AI planes get the same engines) less the bot's own
time from boarding. Raced, an AI plane can be held up: a check point the
player has taken is switched off and the AI circles it.

A run is one skyrace process with a fresh data folder; its last JSON line is
the bot's summary. A run that crashes, hangs or prints no summary counts as
result "error" (never as a win or a loss)."""
import argparse
import concurrent.futures
import csv
import json
import os
import statistics
import subprocess
import sys
import tempfile

VARIANTS = [  # (name in the report, skill, strategy)
    ("good", "good", "race"),
    ("clumsy", "clumsy", "race"),
    ("wait-for-ai", "good", "wait-for-ai"),
]
FIELDS = ["level", "scene", "scene_level", "variant", "skill", "strategy", "seed", "result", "finish_time", "margin",
          "stars", "coins", "flight_time", "ai_flight_time", "simulated_seconds", "wall_seconds"]


def run_one(binary, number, entry, variant, seed, timeout):
    name, skill, strategy = variant
    row = {"level": number, "scene": entry["scene"], "scene_level": entry["level"], "variant": name, "skill": skill,
           "strategy": strategy, "seed": seed, "result": "error"}
    with tempfile.TemporaryDirectory(prefix="skyrace-balance-") as data:
        args = [binary, "--headless", "--autoplay", "--autoplay-skill", skill, "--autoplay-strategy", strategy,
                "--scene", entry["scene"], "--level", str(entry["level"]), "--seed", str(seed), "--data-dir", data]
        try:
            done = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            row["error"] = "timed out after %d s" % timeout
            return row
    summary = None
    for line in reversed(done.stdout.splitlines()):
        if line.startswith("{"):
            try:
                summary = json.loads(line)
            except json.JSONDecodeError:
                pass
            break
    if done.returncode != 0 or summary is None:
        row["error"] = "status %d: %s" % (done.returncode, done.stderr.strip()[-300:])
        return row
    for key in ("result", "finish_time", "stars", "coins", "flight_time", "ai_flight_time", "simulated_seconds",
                "wall_seconds"):
        row[key] = summary.get(key)
    return row


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def share(rows, result="win"):
    return sum(1 for r in rows if r["result"] == result) / len(rows) if rows else 0.0


def chart(path, levels, rows):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    xs = list(range(1, len(levels) + 1))
    fig, axes = plt.subplots(3, 1, figsize=(9, 10), sharex=True)
    styles = {"good": ("tab:blue", "o"), "clumsy": ("tab:orange", "s"), "wait-for-ai": ("tab:red", "x")}
    for name, (colour, marker) in styles.items():
        per = [[r for r in rows if r["variant"] == name and r["level"] == n] for n in xs]
        axes[0].plot(xs, [share(p) * 100 for p in per], marker=marker, color=colour, label=name)
        if name == "wait-for-ai":
            continue
        axes[1].plot(xs, [median([r["finish_time"] for r in p]) for p in per], marker=marker, color=colour, label=name)
        axes[2].plot(xs, [median([r["margin"] for r in p]) for p in per], marker=marker, color=colour, label=name)
    axes[0].set_ylabel("win rate (%)")
    axes[0].set_ylim(-5, 105)
    axes[1].set_ylabel("median finish time (s)")
    axes[2].set_ylabel("median margin to first AI (s)")
    axes[2].axhline(0.0, color="grey", linewidth=0.8)
    axes[2].set_xlabel("level")
    axes[2].set_xticks(xs)
    for a in axes:
        a.grid(True, alpha=0.3)
        a.legend(loc="best", fontsize="small")
    fig.suptitle("Skyrace balance: %d levels, %d runs" % (len(levels), len(rows)))
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def checks(levels, rows):
    """(ok, line) per check; ok is None for a check the level count cannot judge."""
    n = len(levels)
    out = []
    by = lambda variant, numbers: [r for r in rows if r["variant"] == variant and r["level"] in numbers]
    every = range(1, n + 1)

    errors = [r for r in rows if r["result"] == "error"]
    out.append((not errors, "every run ended with a summary (%d errors)" % len(errors)))

    lost = [(r["level"], r["seed"]) for r in by("good", every) if r["result"] != "win"]
    out.append((not lost, "the good bot wins every level on every seed" + (": not on %s" % lost[:10] if lost else "")))

    won = [(r["level"], r["seed"]) for r in by("wait-for-ai", every) if r["result"] != "loss"]
    out.append((not won, "waiting for an AI plane to finish loses every level" + (": not on %s" % won[:10] if won else "")))

    if n >= 6:
        first, last = range(1, 4), range(n - 2, n + 1)
        a, b = share(by("clumsy", first)), share(by("clumsy", last))
        out.append((a >= 0.9, "the clumsy bot wins >= 90 %% of levels 1-3: %.0f %%" % (a * 100)))
        out.append((b <= 0.5, "the clumsy bot wins <= 50 %% of levels %d-%d: %.0f %%" % (n - 2, n, b * 100)))
    else:
        out.append((None, "clumsy bot on the first three and the last three levels: needs at least 6 levels, there are %d" % n))

    if n >= 2:
        m1 = median([r["margin"] for r in by("good", [1])])
        mn = median([r["margin"] for r in by("good", [n])])
        ok = m1 is not None and mn is not None and m1 > 0 and mn < m1 / 2
        out.append((ok, "the good bot's median margin on level %d is under half of level 1's: %s s against %s s"
                    % (n, "none" if mn is None else "%.1f" % mn, "none" if m1 is None else "%.1f" % m1)))
    else:
        out.append((None, "margin of the last level against the first: needs at least 2 levels"))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--bin", required=True)
    ap.add_argument("--levels", required=True, help="level-selection.json")
    ap.add_argument("--out", required=True)
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--timeout", type=int, default=900, help="seconds one run may take")
    a = ap.parse_args()
    if a.seeds < 1 or a.jobs < 1:
        sys.exit("balance: --seeds and --jobs must be at least 1")
    try:
        with open(a.levels) as f:
            levels = json.load(f)["levels"]
        if not isinstance(levels, list) or not levels or not all("scene" in e and "level" in e for e in levels):
            raise ValueError("expected a non-empty list of {scene, level} entries under 'levels'")
    except (OSError, ValueError, KeyError, TypeError) as e:
        sys.exit("balance: cannot read the levels from %s: %s" % (a.levels, e))
    os.makedirs(a.out, exist_ok=True)

    jobs = [(n, e, v, s) for n, e in enumerate(levels, 1) for v in VARIANTS for s in range(1, a.seeds + 1)]
    print("balance: %d levels x %d seeds x %d variants = %d runs on %d cores" % (len(levels), a.seeds, len(VARIANTS),
                                                                               len(jobs), a.jobs), flush=True)
    rows = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(run_one, a.bin, n, e, v, s, a.timeout) for n, e, v, s in jobs]
        for i, f in enumerate(concurrent.futures.as_completed(futures), 1):
            rows.append(f.result())
            if i % 50 == 0 or i == len(jobs):
                print("balance: %d/%d runs done" % (i, len(jobs)), flush=True)
    rows.sort(key=lambda r: (r["level"], [v[0] for v in VARIANTS].index(r["variant"]), r["seed"]))
    pace = {(r["level"], r["seed"]): r.get("ai_flight_time") for r in rows if r["variant"] == "wait-for-ai"}
    for r in rows:
        ai, own = pace.get((r["level"], r["seed"])), r.get("flight_time")
        r["margin"] = round(ai - own, 2) if ai is not None and own is not None else None

    csv_path = os.path.join(a.out, "balance.csv")
    with open(csv_path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=FIELDS + ["error"], extrasaction="ignore")
        w.writeheader()
        for r in rows:
            w.writerow({k: ("" if r.get(k) is None else r.get(k)) for k in FIELDS + ["error"]})
    for r in rows:
        if r["result"] == "error":
            print("balance: level %d %s seed %d: %s" % (r["level"], r["variant"], r["seed"], r.get("error", "")))

    print("\nlevel  scene          good win  clumsy win  wait loss  good time  good margin  clumsy margin")
    for n, e in enumerate(levels, 1):
        g = [r for r in rows if r["level"] == n and r["variant"] == "good"]
        c = [r for r in rows if r["level"] == n and r["variant"] == "clumsy"]
        w = [r for r in rows if r["level"] == n and r["variant"] == "wait-for-ai"]
        fmt = lambda v: "-" if v is None else "%.1f" % v
        print("%5d  %-13s  %7.0f%%  %9.0f%%  %8.0f%%  %9s  %11s  %13s" % (
            n, "%s/%d" % (e["scene"], e["level"]), share(g) * 100, share(c) * 100, share(w, "loss") * 100,
            fmt(median([r["finish_time"] for r in g])), fmt(median([r["margin"] for r in g])),
            fmt(median([r["margin"] for r in c]))))

    png_path = os.path.join(a.out, "balance.png")
    results = checks(levels, rows)
    try:
        chart(png_path, levels, rows)
        results.append((True, "chart written"))
    except ImportError as e:
        results.append((False, "chart: matplotlib is missing (%s); scripts/setup.sh installs python3-matplotlib" % e))

    print("\nchecks:")
    for ok, line in results:
        print("  %s  %s" % ({True: "PASS", False: "FAIL", None: "SKIP"}[ok], line))
    print("\nbalance: %s\nbalance: %s" % (csv_path, png_path))
    return 1 if any(ok is False for ok, _ in results) else 0


if __name__ == "__main__":
    sys.exit(main())
