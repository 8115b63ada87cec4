#!/usr/bin/env python3
"""Kills the real game (SIGKILL at random moments) while scripted runs change the record, and checks the
saves after every kill.

Each run starts `kfight --headless --input-script` on one data folder per chain, the chains in turn:
- the daily chain (first a copy of the kept save tests/app/scripts/saves/progress12): the daily reward popup
  is claimed and closed; every third run of the chain is a new day, so there is always a grant to lose or to
  double, and after seven days (the week's seven claims) the folder starts again from the kept save;
- the fight chain (first a copy of tests/app/scripts/saves/progress5-played): a story fight lost (the
  countdown, the lose offer, back to the hub), then one won (`{"damage": "enemy"}`: the win screen's coins,
  the level, the records), then the folder starts again from the kept save, so every cycle plays the same
  grants;
- the shop chain (the same save given 100,000 coins): two parts bought with coins in the hub's part strip
  and one of them worn, each run from the same start;
- the task chain (first a copy of tests/app/scripts/saves/progress14-tasks: story progress 14, so the hub has
  its task button, with today's three tasks done and unclaimed, written by
  `hub_save tests/app/scripts/saves/progress14-tasks 14 7 --clock 2027-01-01T09:00:00Z --task 0 3 --task 1 2
  --task 2 1`): every run is on that same day; the daily reward popup is closed unclaimed, the task popup that
  follows claims each task still open (each reward popup continued) and then the task of every other task;
  once all four claims are saved the folder starts again from the kept save. There the record must be the
  kept save plus exactly the rewards of the claimed tasks (coins, or the part, or its coins when the part was
  already owned), a claim once saved stays claimed (a replay on the next start grants nothing again), and a
  run that ends by itself exits 0 with every claim it was given saved.
After each kill the main save file must open as a whole set (every block a JSON object) or, when it is
missing (killed between the two renames of a save with backup), the backup must: that is the last
completed save. No file is ever kept aside as unreadable or repaired; the match count, the story progress,
the unlocked parts and (but in the shop) the coins never go down; and one state of the rest of the record always comes with
the same coins and diamonds (a grant saved without its claim, or a claim replayed, breaks that). Runs that
end by themselves count as completed saves. The log must never say that a new game started, nor that the
backup was loaded but for a missing main file.

  scripts/kill-test.py --kills 1000            (build/default/src/app/kfight; make build first)
  scripts/kill-test.py --kills 1000 --chains tasks --max-delay 0.8     (the task chain alone)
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
SAVES = os.path.join(ROOT, "tests/app/scripts/saves")
HUB = "[@CanvasManager]/UI/Menu/EditHeroMenu"
POPUP = "[@CanvasManager]/UI/Popup/"
# What a grant changes; the rest of the record (less times and dates, which move on every start) is the
# state a grant belongs to.
VALUES = ("SoftCurrency", "HardCurrency")
NEVER_DOWN = ("MatchCount", "StoryModeProgress", "unlocked parts")


def scramble(folder, data):
    key = open(os.path.join(folder, "device-id"), "rb").read()
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def open_set(folder, name):
    """The blocks of a set file as a dict, or None with why when it is not whole."""
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None, "missing"
    text = scramble(folder, open(path, "rb").read())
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


def give_coins(folder, coins):
    """Sets the record's coins in the set file (a richer copy of a kept save for the shop)."""
    path = os.path.join(folder, SET)
    outer = json.loads(scramble(folder, open(path, "rb").read()))
    i = outer["_keys"].index("SaveGameData")
    rec = json.loads(outer["_values"][i])
    rec["SoftCurrency"] = coins
    outer["_values"][i] = json.dumps(rec)
    open(path, "wb").write(scramble(folder, json.dumps(outer).encode()))


def clock(day, minute=0):
    return {"set": time.strftime(f"%Y-%m-%dT09:{minute:02d}:00Z", time.gmtime(1798794000 + 86400 * day))}


def daily_script(day):
    """The daily-reward run of the app tests (no screenshots)."""
    steps = json.load(open(os.path.join(ROOT, "tests/app/scripts/daily_next_day.json")))["steps"]
    return {"clock": clock(day), "failOnError": False,
            "steps": [s for s in steps if "screenshot" not in s] + [{"wait": 60}]}


def fight_start():
    return [{"waitFor": HUB, "timeout": 1200}, {"wait": 60},
            {"click": HUB + "/FightArea/GroupFight/ButtonFight", "timeout": 600},
            {"waitFor": POPUP + "BoosterPopup/Panel/ButtonContinue", "timeout": 1800},
            {"click": POPUP + "BoosterPopup/Panel/ButtonContinue", "timeout": 600}]


def lose_script(day):
    """A story fight lost: the countdown skipped, the lose offer closed, back to the hub."""
    ring = POPUP + "LosePopup/Panel/GroupCountdown/Ring"
    steps = fight_start() + [{"waitFor": ring, "timeout": 20000}, {"wait": 30}]
    for _ in range(4):
        steps += [{"click": ring, "timeout": 60}, {"wait": 10}]
    steps += [{"waitFor": POPUP + "LosePopup/Panel/LoseOffer/ButtonClose", "timeout": 600},
              {"click": POPUP + "LosePopup/Panel/LoseOffer/ButtonClose", "timeout": 600},
              {"waitFor": HUB, "timeout": 1200}, {"wait": 60}]
    return {"clock": clock(day, 30), "failOnError": False, "steps": steps}


def win_script(day):
    """A story fight won (the enemy knocked out through its own damage path), the win screen's coins taken."""
    steps = fight_start() + [{"damage": "enemy", "amount": 100000, "timeout": 1800},
                             {"waitFor": POPUP + "WinPopup/Panel/ButtonNoThanks", "timeout": 1200}, {"wait": 60},
                             {"click": POPUP + "WinPopup/Panel/ButtonNoThanks", "timeout": 600},
                             {"waitFor": HUB, "timeout": 1200}, {"wait": 60}]
    return {"clock": clock(day, 40), "failOnError": False, "steps": steps}


def shop_script(day):
    """Two parts bought with coins in the hub's part strip, the first then worn."""
    cells = HUB + "/PartStrip/Viewport/Content/EditHeroPartCell"
    steps = [{"waitFor": HUB, "timeout": 1200}, {"wait": 120},
             {"click": cells + "[1]/Holder/HolderButton/ButtonGold", "timeout": 300}, {"wait": 90},
             {"click": cells + "[3]/Holder/HolderButton/ButtonGold", "timeout": 300}, {"wait": 90},
             {"click": cells + "[1]/Holder/PartHolder/AreaTouchPart", "timeout": 300}, {"wait": 90}]
    return {"clock": clock(day, 50), "failOnError": False, "steps": steps}


# A little more than the game's auto-save period (5 s at 60 frames a second): a save falls between two claims.
AUTOSAVE_FRAMES = 320


def task_script(day, claimed):
    """The task popup after the daily reward popup (closed unclaimed): each open task claimed in its row, the
    reward popup continued, an auto-save let happen; the last row (every other task) once the others are
    claimed; then closed. With every task claimed (the replay) the popup does not open by itself (another
    popup of the hub's start comes instead): the run lets an auto-save happen and ends."""
    rows = POPUP + "DailyTaskPopup/Panel/"
    reward = POPUP + "RewardPopup/Panel/ButtonContinue"
    steps = [{"waitFor": POPUP + "DailyRewardPopup/Panel/ButtonClose", "timeout": 1500}, {"wait": 40},
             {"click": POPUP + "DailyRewardPopup/Panel/ButtonClose", "timeout": 300}]
    if all(claimed):
        return {"clock": clock(day, 10), "failOnError": True, "steps": steps + [{"wait": AUTOSAVE_FRAMES + 60}]}
    steps += [{"waitFor": rows + "ButtonClose", "timeout": 600}, {"wait": 40}]
    for row in range(len(claimed)):
        if not claimed[row]:
            steps += [{"click": rows + f"Rows/Task{row + 1}/ButtonClaim", "timeout": 300},
                      {"waitFor": reward, "timeout": 300}, {"wait": 30},
                      {"click": reward, "timeout": 300}, {"wait": AUTOSAVE_FRAMES}]
    steps += [{"click": rows + "ButtonClose", "timeout": 300}, {"waitFor": HUB, "timeout": 600}, {"wait": 60}]
    return {"clock": clock(day, 10), "failOnError": True, "steps": steps}


class Chain:
    """One data folder, its scripts in turn, and what its saves have shown so far."""

    def __init__(self, name, work, base, scripts, restart_after=0, never_down=("SoftCurrency",) + NEVER_DOWN,
                 coins=None):
        self.name, self.base, self.scripts, self.restart_after = name, base, scripts, restart_after
        self.never_down, self.coins = never_down, coins
        self.data = os.path.join(work, name)
        self.runs = 0
        self.grants = {}  # state of the rest of the record -> (coins, diamonds)
        self.rises = {k: 0 for k in ("SoftCurrency",) + NEVER_DOWN}
        self.falls = 0
        self.states = set()
        self.fallbacks = 0
        self.restart()

    def restart(self):
        shutil.rmtree(self.data, ignore_errors=True)
        shutil.copytree(os.path.join(SAVES, self.base), self.data)
        if self.coins is not None:
            give_coins(self.data, self.coins)
        self.grants.clear()
        # The kept save is where the chain starts: what the first run's save is compared with.
        self.last = self.values(open_set(self.data, SET)[0]["SaveGameData"])

    @staticmethod
    def values(rec):
        now = {k: rec[k] for k in ("SoftCurrency", "MatchCount", "StoryModeProgress")}
        now["unlocked parts"] = len(unlocked(rec))
        return now

    def next_script(self):
        if self.restart_after and self.runs and self.runs % self.restart_after == 0:
            self.restart()
        script = self.scripts[self.runs % len(self.scripts)](self.runs // 3)
        self.runs += 1
        return script

    def check(self, run, rc=None):
        """The faults of the saves as they are now (an empty list when there are none); rc is the exit code of
        a run that ended by itself (None when it was killed)."""
        where = f"run {run} ({self.name})"
        blocks, why = open_set(self.data, SET)
        if blocks is None and why != "missing":
            # Writes are atomic: a main file that is there is whole, or the write was not.
            return [f"{where}: the main file is there but does not open ({why})"]
        if blocks is None:
            # Killed between moving the main file to the backup and renaming the new one in: the backup is the
            # last completed save, and the game loads it.
            backup, why2 = open_set(self.data, "_" + SET)
            if backup is None:
                return [f"{where}: neither the main file ({why}) nor the backup ({why2}) opens"]
            self.fallbacks += 1
            blocks = backup
        self.blocks = blocks
        faults = []
        aside = [n for n in os.listdir(self.data) if ".unreadable." in n or ".before-repair." in n]
        if aside:
            faults.append(f"{where}: files kept aside: {aside}")
        rec = blocks["SaveGameData"]
        now = self.values(rec)
        if self.last is not None:
            for k, v in now.items():
                if v < self.last[k] and k in self.never_down:
                    faults.append(f"{where}: {k} went down from {self.last[k]} to {v}")
                if v < self.last[k] and k == "SoftCurrency":
                    self.falls += 1
                if v > self.last[k]:
                    self.rises[k] += 1
        self.last = now
        rest = {b: {k: v for k, v in blocks[b].items()
                    if k not in VALUES and "time" not in k.lower() and "date" not in k.lower()}
                for b in ("SaveGameData", "dailyreward")}
        state = json.dumps(rest, sort_keys=True)
        got = tuple(rec[k] for k in VALUES)
        if state in self.grants and self.grants[state] != got:
            faults.append(f"{where}: the same record state with other grants: {self.grants[state]} then {got}")
        self.grants.setdefault(state, got)
        self.states.add(state)
        # The game's own word on what it loaded (the log is capped, so it is read after every run).
        text = ""
        for log in (os.path.join(self.data, "kfight.log.1"), os.path.join(self.data, "kfight.log")):
            if os.path.exists(log):
                text += open(log, errors="replace").read()
        if "starting a new game" in text:
            faults.append(f"{where}: the log says 'starting a new game'")
        for line in text.splitlines():
            if "loaded the backup" in line and "because the main file is missing" not in line:
                faults.append(f"{where}: {line}")
                break
        return faults


class TaskChain(Chain):
    """The task chain: its script is made from the claims saved so far, and its record must be the kept save
    plus exactly the rewards of the claimed tasks."""

    COIN, PART = 0, 8  # RewardType

    def __init__(self, work):
        table = json.load(open(os.path.join(ROOT, "assets/DataTable/ConfigDailyTask.json")))["records"]
        self.rows = [r["taskType"] for r in table]  # popup row -> index of its claim and counter
        self.table = table
        self.claims_saved = self.cycles = self.part_claims = self.replays_done = 0
        self.states_claimed = set()
        super().__init__("tasks", work, "progress14-tasks", [], never_down=NEVER_DOWN)

    def restart(self):
        super().restart()
        rec = open_set(self.data, SET)[0]
        self.base_coins = rec["SaveGameData"]["SoftCurrency"]
        self.base_parts = unlocked(rec["SaveGameData"])
        self.claimed = list(rec["dailyreward"]["listClaimTask"])
        self.replays = 0
        if any(self.claimed):
            raise SystemExit(f"the kept save {self.base} has a task claimed already")

    def next_script(self):
        # Once every claim is saved, one run that ends by itself replays the claimed day, then the folder
        # starts again.
        if self.replays and all(self.claimed[t] for t in self.rows):
            self.restart()
            self.cycles += 1
        self.runs += 1
        return task_script(0, [self.claimed[t] for t in self.rows])

    def owed(self, claimed):
        """The coins and parts the kept save plus these claims must hold."""
        coins, parts = self.base_coins, set(self.base_parts)
        for r in self.table:
            if not claimed[r["taskType"]]:
                continue
            part, gold = r["rewardPart"], r["rewardGold"]
            if part["_Type"] == self.PART and part["_Amount"] not in self.base_parts:
                parts.add(part["_Amount"])
            elif part["_Type"] == self.PART:
                coins += r["rewardAlternative"]["_Amount"]
            elif gold["_Type"] == self.COIN:
                coins += gold["_Amount"]
        return coins, parts

    def check(self, run, rc=None):
        faults = super().check(run, rc)
        if faults:
            return faults
        where = f"run {run} (tasks)"
        rec, daily = self.blocks["SaveGameData"], self.blocks["dailyreward"]
        claimed = daily["listClaimTask"]
        lost = [t for t in self.rows if self.claimed[t] and not claimed[t]]
        if lost:
            faults.append(f"{where}: saved claims lost: tasks {lost}")
        coins, parts = self.owed(claimed)
        if rec["SoftCurrency"] != coins:
            faults.append(f"{where}: {rec['SoftCurrency']} coins with the claims {claimed}, owed {coins}")
        if unlocked(rec) != parts:
            faults.append(f"{where}: parts {sorted(unlocked(rec) ^ parts)} granted or missing against the "
                          f"claims {claimed}")
        if rc is not None and (rc != 0 or not all(claimed[t] for t in self.rows)):
            faults.append(f"{where}: a run that ended by itself (exit {rc}) left the claims {claimed}")
        if rc is not None and all(self.claimed[t] for t in self.rows):
            self.replays += 1
            self.replays_done += 1
        new = sum(1 for t in self.rows if claimed[t] and not self.claimed[t])
        self.claims_saved += new
        self.part_claims += sum(1 for r in self.table if r["rewardPart"]["_Type"] == self.PART and
                                claimed[r["taskType"]] and not self.claimed[r["taskType"]])
        self.claimed = list(claimed)
        self.states_claimed.add(tuple(claimed))
        return faults


def unlocked(rec):
    return {p["partId"] for p in rec.get("partsUnlock") or [] if p.get("unlocked")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--game", default=os.path.join(ROOT, "build/default/src/app/kfight"))
    ap.add_argument("--max-delay", type=float, default=2.0, help="latest kill, seconds after the start")
    ap.add_argument("--chains", default="daily,fight,shop,tasks", help="the chains to take in turn")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    # The daily week has seven claims: the daily chain starts again after 21 runs (seven days), so its
    # claims keep coming. (The folder `work` is made once the names are known good.)
    make = {"daily": lambda: Chain("daily", work, "progress12", [daily_script], restart_after=21),
            "fight": lambda: Chain("fight", work, "progress5-played", [lose_script, win_script], restart_after=2),
            "shop": lambda: Chain("shop", work, "progress5-played", [shop_script], restart_after=1,
                                  never_down=NEVER_DOWN, coins=100000),
            "tasks": lambda: TaskChain(work)}
    names = a.chains.split(",")
    if any(n not in make for n in names) or len(set(names)) != len(names):
        ap.error(f"--chains takes some of {','.join(make)}, each once")
    work = tempfile.mkdtemp(prefix="kfight-kill-")
    chains = [make[n]() for n in names]
    kills = completed = 0
    faults = []
    run = 0
    while kills < a.kills and not faults:
        chain = chains[run % len(chains)]
        run += 1
        sfile = os.path.join(work, "script.json")
        json.dump(chain.next_script(), open(sfile, "w"))
        p = subprocess.Popen([a.game, "--headless", "--input-script", sfile, "--data-dir", chain.data,
                              "--set", "offline=true", "--size", "320x180", "--seed", str(run)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
        rc = None
        try:
            rc = p.wait(timeout=rng.uniform(0.02, a.max_delay))
            completed += 1
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.wait()
            kills += 1
        faults += chain.check(run, rc)
    print(f"runs {run}, kills {kills}, completed {completed}, faults {len(faults)}")
    for c in chains:
        rises = ", ".join(f"{k} {v}" for k, v in c.rises.items())
        print(f"  {c.name}: runs {c.runs}, rises seen: {rises}, coins spent {c.falls}; record states {len(c.states)}; "
              f"main file missing after a kill (backup loaded) {c.fallbacks}")
    for t in chains:
        if isinstance(t, TaskChain):
            print(f"  tasks: claims saved {t.claims_saved} (of them part rewards {t.part_claims}), claim sets seen "
                  f"{len(t.states_claimed)}, replays of a claimed day {t.replays_done}, all four saved and "
                  f"replayed {t.cycles} times (then the folder starts again from the kept save)")
    for f in faults:
        print("FAULT:", f)
    if not faults:
        shutil.rmtree(work)
    else:
        print("data folders kept:", work)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
