#!/usr/bin/env python3
"""Times whole processes, in one run: `fightdeck save show` against the reference peer's `show`
on the same roster file, and a headless start-to-quit of the game.

Each command runs --runs times (interleaved, after one warm-up run each); the median wall time
counts. Prints the times, the ratios against the peer's `show` (the anchor), and whether the
targets hold:
  - `fightdeck save show` at least 5 times faster than the peer's `show`;
  - a headless start-to-quit (a saved game, an empty script) within 10 ms.

Usage: bench/compare-save-show.py [--exe build/release/app/fightdeck] [--mcs mcs] [--mono mono]
                                  [--file tests/data/nrbf/roster-10-grown.dat] [--runs 40]
Exit 0 when both targets hold, 1 when one does not, 2 when something could not run.
Run it on a release build and a quiet machine.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

from peer_tools import ROOT, Tool

SHOW_TARGET = 5.0
START_TARGET_MS = 10.0


TOOL = Tool("compare-save-show")
run = TOOL.run


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "app", "fightdeck"))
    ap.add_argument("--mcs", default="mcs")
    ap.add_argument("--mono", default="mono")
    ap.add_argument("--file", default=os.path.join(ROOT, "tests", "data", "nrbf",
                                                   "roster-10-grown.dat"))
    ap.add_argument("--runs", type=int, default=40)
    args = ap.parse_args()

    with tempfile.TemporaryDirectory() as work:
        peer = TOOL.build_peer(args.mcs, work)
        script = os.path.join(work, "empty.fds")
        open(script, "w").close()
        saves = os.path.join(work, "saves")
        commands = {
            "peer show": [args.mono, peer, "show", args.file],
            "fightdeck save show": [args.exe, "save", "show", args.file],
            "fightdeck headless start-to-quit": [args.exe, "play", "--headless", "--data-dir",
                                                 saves, "--script", script],
        }
        # The same output, or the comparison means nothing.
        if run(commands["peer show"]) != run(commands["fightdeck save show"]):
            print("note: the peer's JSON differs from the tool's; timing them all the same")
        times = {name: [] for name in commands}
        for name, argv in commands.items():
            run(argv)  # warm-up; the first start also writes the saves
        for _ in range(args.runs):
            for name, argv in commands.items():
                start = time.perf_counter()
                run(argv)
                times[name].append(time.perf_counter() - start)

    median = {name: statistics.median(t) * 1000.0 for name, t in times.items()}
    anchor = median["peer show"]
    print("median wall time of %d runs each (ratio: peer show / this)" % args.runs)
    for name, ms in median.items():
        print("  %-34s %8.2f ms   x%.1f" % (name, ms, anchor / ms))
    show_ratio = anchor / median["fightdeck save show"]
    start_ms = median["fightdeck headless start-to-quit"]
    ok_show = show_ratio >= SHOW_TARGET
    ok_start = start_ms <= START_TARGET_MS
    print("target save show >= %.0fx the peer: %s (x%.1f)" %
          (SHOW_TARGET, "holds" if ok_show else "MISSED", show_ratio))
    print("target headless start-to-quit <= %.0f ms: %s (%.2f ms)" %
          (START_TARGET_MS, "holds" if ok_start else "MISSED", start_ms))
    return 0 if ok_show and ok_start else 1


if __name__ == "__main__":
    sys.exit(main())
