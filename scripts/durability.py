#!/usr/bin/env python3
"""Durability campaign for the settings store (not a unit test).

Plays the headless game (autoplay wins: coins, stars, a level unlocked) and a
scripted stream of menu-style writes (volumes, ad counts, the daily reward
date, ...) on one data directory, and kills each run with SIGKILL at a random
moment. After every kill it checks that

  * the store file opens and passes PRAGMA integrity_check,
  * no file was moved aside as unreadable,
  * every write that had returned is there: the writer's acknowledged writes
    (the one in flight may or may not have landed), and the game's coins,
    stars and unlocked count never went back; a game run that printed its
    summary before the kill kept all of its results.

    scripts/durability.py [--kills N] [--seed S] [--build DIR] [--keep]

With --power-loss N it makes N power cuts instead: bench/store/store_powerloss
writes through a SQLite VFS shim that keeps, at each sync, the copy a disk
would hold, stops dead at a random write, and the files are replaced by those
copies (every write not yet synced dropped). Each cut must leave a store that
passes PRAGMA integrity_check and holds exactly the state after some earlier
commit; the commits lost since the last sync are counted.

Prints one line per problem and a summary; the exit status is 1 when any
write was lost or the store was damaged.
"""
import argparse
import glob
import json
import os
import random
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def writer_value(n):
    """Key and stored (kind, value) of write number n, as store_writer makes it."""
    r = n % 6
    if r == 0:
        return "Music Volume", (1, float_bits((n % 101) / 100.0))
    if r == 1:
        return "VFX Volume", (1, float_bits(((n * 7) % 101) / 100.0))
    if r == 2:
        return "Car%dCarAdsCount" % (n % 7), (0, n)
    if r == 3:
        text = "2026-12-25 %02d:%02d:%02d #%d" % ((n // 3600) % 24, (n // 60) % 60, n % 60, n)
        return "DateTimePref", (2, text)
    if r == 4:
        return "LevelUnlockNumber", (0, n % 50)
    return "DailyRewardNumber", (0, n % 7)


def float_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


class Store:
    def __init__(self, path):
        self.path = path

    def check(self):
        """(problem or None, {key: (kind, value)})."""
        if not os.path.exists(self.path):
            return None, {}
        try:
            db = sqlite3.connect("file:%s?mode=ro" % self.path, uri=True, timeout=5)
            result = db.execute("PRAGMA integrity_check").fetchall()
            if result != [("ok",)]:
                return "integrity_check: %r" % (result,), {}
            if db.execute("SELECT count(*) FROM sqlite_master").fetchone()[0] == 0:
                # A blank database (its creation never reached the disk): the
                # store takes it as a fresh one, holding nothing.
                db.close()
                return None, {}
            rows = db.execute("SELECT key, kind, value FROM settings").fetchall()
            db.close()
        except sqlite3.Error as e:
            return "cannot open: %s" % e, {}
        return None, {k: (kind, v) for k, kind, v in rows}


def kill_at(cmd, delay, out_path):
    """Starts cmd, SIGKILLs it after delay seconds (unless it ends first).
    Returns (killed, stdout text)."""
    with open(out_path, "wb") as out:
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL)
        try:
            proc.wait(timeout=delay)
            killed = False
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            killed = True
    with open(out_path, "r", errors="replace") as f:
        return killed, f.read()


def power_loss(args, rng):
    tool = os.path.join(args.build, "bench", "store", "store_powerloss")
    if not os.access(tool, os.X_OK):
        sys.exit("durability: %s is missing; build first" % tool)
    data = tempfile.mkdtemp(prefix="skyrace-powerloss-")
    path = os.path.join(data, "settings.db")
    out = os.path.join(data, "out.txt")
    store = Store(path)
    stats = dict(cuts=0, damaged=0, not_a_prefix=0, acked=0, lost=0, max_lost=0)
    problems = []
    durable = 0  # the last commit that survived a cut
    for _ in range(args.power_loss):
        first = durable + 1
        cut = first + rng.randint(0, 3000)
        with open(out, "wb") as f:
            subprocess.run([tool, "write", path, str(first), "100000", str(cut)], stdout=f,
                           stderr=subprocess.DEVNULL, check=True)
        subprocess.run([tool, "cut", path], check=True)
        stats["cuts"] += 1
        acked = cut - 1
        stats["acked"] += acked - first + 1
        problem, values = store.check()
        if problem:
            stats["damaged"] += 1
            problems.append(problem)
            print("durability: power cut left a damaged store: " + problem, flush=True)
            shutil.rmtree(data)
            os.makedirs(data)
            durable = 0
            continue
        k = values.get("TotalCurrency", (0, 0))[1]
        # Exactly the state after commit k: each stars key holds the last n <= k of its class.
        consistent = isinstance(k, int) and k <= acked
        for j in range(20):
            last = k - ((k - j) % 20) if k >= j else None
            want = (0, last) if last and last >= 1 else None
            if values.get("Stars 0 %d" % j) != want:
                consistent = False
        if not consistent:
            stats["not_a_prefix"] += 1
            problems.append("not a prefix at %r" % k)
            print("durability: after a cut the store is not the state of one commit (TotalCurrency %r)" % (k,),
                  flush=True)
        if isinstance(k, int):
            lost = acked - max(k, first - 1)
            stats["lost"] += lost
            stats["max_lost"] = max(stats["max_lost"], lost)
            durable = max(k, 0)
    print("durability: power loss done, seed %d: %s" % (args.seed, json.dumps(stats)), flush=True)
    if not args.keep:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kills", type=int, default=500, help="SIGKILLs of each kind (game and writer)")
    ap.add_argument("--seed", type=int, default=int(time.time()))
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--keep", action="store_true", help="keep the data directory")
    ap.add_argument("--power-loss", type=int, default=0, metavar="N", help="make N power cuts instead")
    args = ap.parse_args()
    if args.power_loss:
        return power_loss(args, random.Random(args.seed))

    game = os.path.join(args.build, "app", "skyrace")
    writer = os.path.join(args.build, "bench", "store", "store_writer")
    for exe in (game, writer):
        if not os.access(exe, os.X_OK):
            sys.exit("durability: %s is missing; build first" % exe)
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="skyrace-durability-")
    store = Store(os.path.join(data, "settings.db"))
    out = os.path.join(data, "out.txt")
    print("durability: seed %d, data in %s" % (args.seed, data), flush=True)

    # How long one whole game run takes, to spread the kills over it.
    t0 = time.monotonic()
    subprocess.run([game, "--headless", "--autoplay", "--scene", "Test Course", "--data-dir", data],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    run_time = time.monotonic() - t0

    stats = dict(game_kills=0, game_finished=0, writer_kills=0, writer_finished=0, acked=0, losses=0, damaged=0,
                 moved_aside=0)
    problems = []
    next_write = 1
    # What the campaign knows must be there: the writer's acknowledged values
    # and the game's progress floor.
    expected = {}
    floor = {}

    def report(what):
        problems.append(what)
        print("durability: " + what, flush=True)

    def verify(in_flight=None):
        problem, values = store.check()
        if problem:
            stats["damaged"] += 1
            report("store damaged: " + problem)
            return values
        aside = glob.glob(os.path.join(data, "settings.db.corrupt*"))
        if aside:
            stats["moved_aside"] += 1
            report("the store was moved aside as unreadable: %s" % aside)
            for f in aside:
                os.remove(f)
        for key, want in expected.items():
            got = values.get(key)
            allowed = [want]
            if in_flight and in_flight[0] == key:
                allowed.append(in_flight[1])
            if got not in allowed:
                stats["losses"] += 1
                report("lost write: %r holds %r, expected %r" % (key, got, allowed))
        for key, low in floor.items():
            got = values.get(key, (0, 0))[1]
            if not isinstance(got, int) or got < low:
                stats["losses"] += 1
                report("progress went back: %r holds %r, had %d" % (key, got, low))
        return values

    values = verify()
    for key in ("TotalCurrency", "UnlckedLevel0", "Stars 0 0"):
        floor[key] = values.get(key, (0, 0))[1]

    for i in range(args.kills):
        # The game: mostly anywhere in the run, a third of the kills in its
        # last fifth where the results are written.
        delay = rng.uniform(0.8, 1.0) * run_time if rng.random() < 0.33 else rng.uniform(0.0, 1.0) * run_time
        before = verify()
        killed, text = kill_at([game, "--headless", "--autoplay", "--scene", "Test Course", "--data-dir", data],
                               delay, out)
        stats["game_kills" if killed else "game_finished"] += 1
        after = verify()
        summary = None
        for line in text.splitlines():
            if line.startswith("{") and '"result"' in line:
                try:
                    summary = json.loads(line)
                except ValueError:
                    pass
        if summary and summary.get("result") == "win":
            coins_before = before.get("TotalCurrency", (0, 0))[1]
            coins_after = after.get("TotalCurrency", (0, 0))[1]
            if coins_after != coins_before + summary.get("coins", 0):
                stats["losses"] += 1
                report("a finished win kept %r coins of %r" % (coins_after - coins_before, summary.get("coins")))
        for key in floor:
            got = after.get(key, (0, 0))[1]
            if isinstance(got, int):
                floor[key] = max(floor[key], got)

        # The menu-style writes: killed anywhere in a stream of writes.
        count = 100000
        killed, text = kill_at([writer, store.path, str(next_write), str(count)], rng.uniform(0.01, 0.5), out)
        stats["writer_kills" if killed else "writer_finished"] += 1
        acks = [int(l.split()[1]) for l in text.splitlines() if l.startswith("ack ") and len(l.split()) == 2]
        last = acks[-1] if acks else next_write - 1
        for n in range(next_write, last + 1):
            key, value = writer_value(n)
            expected[key] = value
        stats["acked"] += max(0, last - next_write + 1)
        in_flight = writer_value(last + 1) if killed else None
        values = verify(in_flight)
        # The write in flight may have landed; from here on it is the value to keep.
        if in_flight and values.get(in_flight[0]) == in_flight[1]:
            expected[in_flight[0]] = in_flight[1]
        next_write = last + 2 if killed else last + 1

        if (i + 1) % 50 == 0:
            print("durability: %d/%d rounds, %s" % (i + 1, args.kills, stats), flush=True)

    print("durability: done, seed %d: %s" % (args.seed, json.dumps(stats)), flush=True)
    if not args.keep:
        shutil.rmtree(data, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
