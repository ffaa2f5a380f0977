"""scripts/odds-fit against kept runs whose play is known: visits drawn from a known spread of
the hits a target would take, cut short by catches at a known chance and by the run's end. The
fit must give back that spread (the fire a caught target would still have drawn is unseen, so a
fit that ignores it, or counts a target caught by its j-th hit as one that could have left after
it, comes out wrong), the arrivals per minute, and chain waves of four."""
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIT = os.path.join(ROOT, "scripts", "odds-fit")
MINUTES = 30.0
FISHING_AT = 9.5
CHAIN_CHANCE = 0.7 / (1 + 44)  # chain plates worth 44 on screen


def little_boss_reach(rng):
    """Three visits in ten draw no fire at all (off the line of fire), the rest 20 to 80 hits."""
    return 0 if rng.random() < 0.3 else rng.randint(20, 80)


def write_run(folder, seed, room, kinds):
    data = os.path.join(folder, "data%d" % seed)
    os.makedirs(os.path.join(data, "logs"))
    with open(os.path.join(data, "run.json"), "w") as f:
        json.dump({"room": room, "seed": seed, "minutes": 30, "seconds": FISHING_AT + MINUTES * 60}, f)
    rng = random.Random(seed)
    with open(os.path.join(data, "logs", "reefshot.log"), "w") as f:
        f.write("screen: fishing at %.1f s, rss 1 KiB\n" % FISHING_AT)
        for kind, count, reach, chance in kinds:
            for _ in range(count):
                left, hits, end = reach(rng), 0, "not caught"
                closes = rng.random() < 0.05 and left > 0  # the run ends while it swims
                if closes:
                    left = rng.randint(0, left - 1)
                while left > 0:
                    hits += 1
                    left -= 1
                    if kind == 32:  # the game logs a chain hit's chance
                        f.write("tmpGailv : 50.0 , spc_fish_gailv : %f\n" % (100 * chance))
                    if rng.random() < chance:
                        end = "caught"
                        break
                if end != "caught" and closes:
                    end = "still swimming"
                f.write("fish left: type %d, %d hits, %s\n" % (kind, hits, end))


def fitted(text, room_function):
    body = text[text.index(room_function):]
    body = body[:body.index("return fit;")]
    out = {}
    for kind, per_minute, reach in re.findall(r"\{(\d+),\s*([0-9.e+-]+),\s*\{([^}]*)\}\}", body):
        out[int(kind)] = (float(per_minute), [float(p) for p in reach.split(",") if p.strip()])
    chain = re.search(r"\},\s*\{([0-9.e+-]+),\s*([0-9.e+-]+),\s*([0-9.e+-]+)\}\};", body)
    return out, [float(v) for v in chain.groups()]


def mean(pmf):
    return sum(j * p for j, p in enumerate(pmf)) / sum(pmf)


class OddsFitTest(unittest.TestCase):
    def test_fit_gives_back_the_spread_of_play(self):
        runs = 20
        with tempfile.TemporaryDirectory() as work:
            room1, boss = os.path.join(work, "room1"), os.path.join(work, "boss")
            for seed in range(1, runs + 1):
                write_run(room1, seed, "1", [
                    (24, 300, little_boss_reach, 0.02),
                    (0, 600, lambda rng: rng.choice([0, 1, 2, 3]), 0.5),
                    (25, 60, lambda rng: rng.randint(0, 6), 0.0),
                    (32, 80, lambda rng: rng.randint(0, 10), CHAIN_CHANCE),
                ])
                write_run(boss, seed, "boss", [(63, 200, lambda rng: rng.randint(10, 40), 0.01)])
            out = os.path.join(work, "play_fit.cpp")
            subprocess.run([sys.executable, FIT, room1, boss, "--out", out], check=True,
                           stdout=subprocess.DEVNULL)
            with open(out) as f:
                text = f.read()
        (ordinary, chain), (boss_room, _) = fitted(text, "PlayFit::ordinary()"), fitted(text, "PlayFit::bossRoom()")
        self.assertEqual(sorted(ordinary), [0, 24, 25, 32])
        self.assertEqual(sorted(boss_room), [63])
        for kind, fit in ordinary.items():
            if kind != 32:
                self.assertAlmostEqual(sum(fit[1]), 1, places=3)

        per_minute, reach = ordinary[24]
        self.assertAlmostEqual(per_minute, 300 / MINUTES, places=3)
        # The spread, not only its mean: nothing for three visits in ten, up to 80 for the rest.
        self.assertAlmostEqual(mean(reach), 0.7 * 50, delta=1.0)
        self.assertAlmostEqual(reach[0], 0.3, delta=0.01)
        self.assertLess(sum(reach[1:20]), 0.01)
        self.assertLess(len(reach), 82)
        # Fish that are caught at once: most of their unseen fire must still be counted.
        self.assertAlmostEqual(mean(ordinary[0][1]), 1.5, delta=0.05)
        # Never caught: every visit shows all its fire.
        self.assertAlmostEqual(mean(ordinary[25][1]), 3.0, delta=0.1)
        # A chain wave draws the fire of its four plates and counts once; each hit catches with
        # the chance it came with, and a catch pays the 44 on screen.
        self.assertAlmostEqual(ordinary[32][0], 80 / 4 / MINUTES, places=3)
        hits, catches, paid = chain
        self.assertAlmostEqual(hits, 4 * 4.64, delta=1.0)  # 0..10 a plate, less catches and cuts
        self.assertAlmostEqual(catches, hits * CHAIN_CHANCE, delta=0.001)
        self.assertAlmostEqual(paid, catches * 44, delta=0.01)
        self.assertAlmostEqual(mean(boss_room[63][1]), 25.0, delta=0.5)

    def test_refuses_runs_it_cannot_fit(self):
        with tempfile.TemporaryDirectory() as work:
            room1 = os.path.join(work, "room1")
            write_run(room1, 1, "1", [(0, 10, lambda rng: 1, 0.5)])
            empty = os.path.join(work, "empty")
            os.makedirs(empty)
            out = os.path.join(work, "play_fit.cpp")
            for folders, says in (([room1, empty], "no kept runs"),
                                  ([room1, room1], "need runs of room 1 and of the boss room")):
                r = subprocess.run([sys.executable, FIT] + folders + ["--out", out],
                                   capture_output=True, text=True)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(says, r.stderr)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
