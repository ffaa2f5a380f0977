"""Reading what one seeded run of scripts/odds-run leaves in its save folder.

The coin journal gives the coins spent on shots and won by catches; the game's log gives, for
every target of the visit, its type, the hits it took and how its visit ended ("caught", "not
caught": it swam off or a tide cleared it, "still swimming": the scene closed first) and, for
every hit on a chain plate, its chance in percent, 70 / (1 + the multipliers of the chain plates
then on screen); run.json, written by odds-run, the room and how long the script played.
"""
import json
import os
import re

FISHING_AT = re.compile(r"screen: fishing at ([0-9.]+) s")
CHAIN_HIT = re.compile(r"spc_fish_gailv : ([0-9.]+)")


def coins(data):
    spent = won = 0
    with open(os.path.join(data, "coins.journal")) as f:
        for line in f:
            parts = line.split()
            if len(parts) > 4 and parts[2] == "c" and parts[3] == "shot":
                spent -= int(parts[4])
            elif len(parts) > 4 and parts[2] == "c" and parts[3] in ("capture", "plate"):
                won += int(parts[4])
    return spent, won


def kind_of(fish_type):
    """Bosses of every room count as one kind, as the odds model has them."""
    return 63 if fish_type >= 63 else fish_type


def visits(data):
    """(kind, hits, end) for every target, end one of "caught", "left", "swimming"; and the
    minutes the fishing scene ran."""
    out, fishing_at = [], None
    with open(os.path.join(data, "logs", "reefshot.log"), errors="replace") as f:
        for line in f:
            at = line.find("fish left: type ")
            if at < 0:
                m = FISHING_AT.search(line)
                if m and fishing_at is None:
                    fishing_at = float(m.group(1))
                continue
            words = line[at:].replace(",", "").split()
            end = {"caught": "caught", "not": "left", "still": "swimming"}[words[6]]
            out.append((kind_of(int(words[3])), int(words[4]), end))
    with open(os.path.join(data, "run.json")) as f:
        run = json.load(f)
    if fishing_at is None:
        raise SystemExit("%s: the run never reached the fishing scene" % data)
    return out, (run["seconds"] - fishing_at) / 60


def chain_hits(data):
    """The chance in percent of every hit on a chain plate."""
    chances = []
    with open(os.path.join(data, "logs", "reefshot.log"), errors="replace") as f:
        for line in f:
            m = CHAIN_HIT.search(line)
            if m:
                chances.append(float(m.group(1)))
    return chances


def runs_in(folder):
    """The save folders of every run kept in a folder (odds-run --keep), with their run.json."""
    found = []
    for name in sorted(os.listdir(folder)):
        data = os.path.join(folder, name)
        if os.path.isfile(os.path.join(data, "run.json")):
            with open(os.path.join(data, "run.json")) as f:
                found.append((data, json.load(f)))
    return found
