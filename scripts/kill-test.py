#!/usr/bin/env python3
"""Kills the real game (SIGKILL at random moments) while a scripted run changes the record, and checks the
saves after every kill.

Each run starts `kfight --headless --input-script` on the same data folder (first a copy of the kept save
tests/app/scripts/saves/progress12): the daily reward popup is claimed and closed; every third run is a new
day, so there is always a grant to lose or to double. After each kill the main save file must open as a
whole set (every block a JSON object) or, when it is missing (killed between the two renames of a save with
backup), the backup must: that is the last completed save; no
file is ever kept aside as unreadable or repaired; the coins never go down; and one daily-reward state
always comes with the same coins, diamonds and parts (a grant saved without its claim, or replayed, breaks
that). Runs that end by themselves count as completed saves.

  scripts/kill-test.py --kills 1000            (build/default/src/app/kfight; make build first)
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SET = "mwovjtpamcjaytifnhyqlbprths"
KEYS = ["remote_config", "SaveGameData", "dailyreward", "ads"]


def open_set(folder, name):
    """The blocks of a set file as a dict, or None with why when it is not whole."""
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None, "missing"
    key = open(os.path.join(folder, "device-id"), "rb").read()
    raw = open(path, "rb").read()
    text = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw))
    try:
        outer = json.loads(text)
        blocks = dict(zip(outer["_keys"], outer["_values"]))
        if len(outer["_keys"]) != len(outer["_values"]):
            return None, "arrays of different length"
        out = {}
        for k in KEYS:
            v = json.loads(blocks[k])
            if not isinstance(v, dict):
                return None, f"block {k} is not an object"
            out[k] = v
        return out, ""
    except Exception as e:  # any damage is a finding
        return None, f"{type(e).__name__}: {e}"


def script(day):
    """The daily-reward run of the app tests, on day `day` after 2027-01-01 (no screenshots)."""
    steps = json.load(open(os.path.join(ROOT, "tests/app/scripts/daily_next_day.json")))["steps"]
    return {"clock": {"set": time.strftime("%Y-%m-%dT09:00:00Z", time.gmtime(1798794000 + 86400 * day))},
            "failOnError": False, "steps": [s for s in steps if "screenshot" not in s] + [{"wait": 60}]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/default/src/app/kfight"))
    ap.add_argument("--max-delay", type=float, default=2.0, help="latest kill, seconds after the start")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="kfight-kill-")
    data = os.path.join(work, "data")
    shutil.copytree(os.path.join(ROOT, "tests/app/scripts/saves/progress12"), data)
    grants = {}  # daily-reward state -> (coins, diamonds, parts)
    kills = completed = fallbacks = claims = 0
    faults = []
    last_coins = None
    run = 0
    while kills < a.kills:
        day = run // 3
        run += 1
        sfile = os.path.join(work, "script.json")
        json.dump(script(day), open(sfile, "w"))
        p = subprocess.Popen([a.game, "--headless", "--input-script", sfile, "--data-dir", data, "--set", "offline=true",
                              "--size", "320x180", "--seed", str(run)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        try:
            p.wait(timeout=rng.uniform(0.02, a.max_delay))
            completed += 1
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.wait()
            kills += 1
        blocks, why = open_set(data, SET)
        if blocks is None and why != "missing":
            # Writes are atomic: a main file that is there is whole, or the write was not.
            faults.append(f"run {run}: the main file is there but does not open ({why})")
            break
        if blocks is None:
            # Killed between moving the main file to the backup and renaming the new one in: the backup is the
            # last completed save, and the game loads it.
            backup, why2 = open_set(data, "_" + SET)
            if backup is None:
                faults.append(f"run {run}: neither the main file ({why}) nor the backup ({why2}) opens")
                break
            fallbacks += 1
            blocks = backup
        aside = [n for n in os.listdir(data) if ".unreadable." in n or ".before-repair." in n]
        if aside:
            faults.append(f"run {run}: files kept aside: {aside}")
            break
        rec, daily = blocks["SaveGameData"], blocks["dailyreward"]
        state = json.dumps(daily, sort_keys=True)
        got = (rec["SoftCurrency"], rec["HardCurrency"], json.dumps(rec.get("partsUnlock"), sort_keys=True))
        if state in grants and grants[state] != got:
            faults.append(f"run {run}: the same daily state with other grants: {grants[state][:2]} then {got[:2]}")
        grants.setdefault(state, got)
        if last_coins is not None and rec["SoftCurrency"] < last_coins:
            faults.append(f"run {run}: coins went down from {last_coins} to {rec['SoftCurrency']}")
        if last_coins is not None and rec["SoftCurrency"] > last_coins:
            claims += 1
        last_coins = rec["SoftCurrency"]
        # The game's own word on what it loaded (the log is capped, so it is read after every run).
        text = ""
        for log in (os.path.join(data, "kfight.log.1"), os.path.join(data, "kfight.log")):
            if os.path.exists(log):
                text += open(log, errors="replace").read()
        if "starting a new game" in text:
            faults.append(f"run {run}: the log says 'starting a new game'")
        for line in text.splitlines():
            if "loaded the backup" in line and "because the main file is missing" not in line:
                faults.append(f"run {run}: {line}")
                break
        if faults:
            break
    print(f"runs {run}, kills {kills}, completed {completed}, grants seen {claims}, "
          f"daily states {len(grants)}, main file missing after a kill (backup loaded) {fallbacks}, faults {len(faults)}")
    for f in faults:
        print("FAULT:", f)
    if not faults:
        shutil.rmtree(work)
    else:
        print("data folder kept:", data)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
