#!/usr/bin/env python3
"""Times the game's save-file codec against the reference peer on the same work, in one run.

Runs the C++ benchmark (bench_nrbf: BM_EncodeRoster/10, BM_EncodeRoster/100000,
BM_DecodeRoster/10, BM_DecodeRoster/100000) and the peer's `bench` on rosters of the same
sizes, then prints both, the ratios, and whether the targets hold:
  - C++ at least 50 times faster than the peer, encoding and decoding, at both sizes;
  - C++ cost per record at 100,000 records at most 1.5 times the cost per record at ten.

Usage: bench/compare-peer.py [--bench build/release/bench/bench_nrbf] [--mcs mcs] [--mono mono]
                             [--work DIR] [--repetitions 3]
Exit 0 when every target holds, 1 when one does not, 2 when something could not run.
Run it on a release build and a quiet machine.
"""

import argparse
import json
import os
import sys
import tempfile

from peer_tools import ROOT, Tool

SIZES = [10, 100000]
# Peer iterations per size: enough for a stable mean, short enough for a few seconds' run.
PEER_ITERATIONS = {10: 20000, 100000: 3}
SPEEDUP_TARGET = 50.0
SCALING_TARGET = 1.5


TOOL = Tool("compare-peer")
fail = TOOL.fail


def run(argv):
    return TOOL.run(argv).decode("utf-8")


def cpp_times(bench, repetitions):
    """Nanoseconds per operation, keyed by ("encode"|"decode", size); the median of repetitions."""
    out = run([bench, "--benchmark_format=json",
               "--benchmark_filter=^BM_(Encode|Decode)Roster/(10|100000)(/|$)",
               "--benchmark_repetitions=%d" % repetitions,
               "--benchmark_report_aggregates_only=true"])
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        op, size = name.split("/")[:2]
        kind = {"BM_EncodeRoster": "encode", "BM_DecodeRoster": "decode"}.get(op)
        if kind:
            times[(kind, int(size))] = b["real_time"] * scale[b["time_unit"]]
    missing = [k for k in [(k, n) for k in ("encode", "decode") for n in SIZES] if k not in times]
    if missing:
        fail("bench_nrbf did not report %s" % missing)
    return times


def peer_times(mcs, mono, work):
    exe = TOOL.build_peer(mcs, work)
    times = {}
    for n in SIZES:
        r = json.loads(run([mono, exe, "bench", str(n), str(PEER_ITERATIONS[n])]))
        times[("encode", n)] = r["encode_ns"]
        times[("decode", n)] = r["decode_ns"]
    return times


def ns(v):
    for unit, f in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if v >= f:
            return "%.3g %s" % (v / f, unit)
    return "%.3g ns" % v


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", default=os.path.join(ROOT, "build", "release", "bench", "bench_nrbf"))
    ap.add_argument("--mcs", default="mcs")
    ap.add_argument("--mono", default="mono")
    ap.add_argument("--work", help="where to build the peer (default: a temporary folder)")
    ap.add_argument("--repetitions", type=int, default=3, help="C++ benchmark repetitions")
    args = ap.parse_args()
    if not os.path.exists(args.bench):
        fail("no benchmark at %s (build the release preset first, or pass --bench)" % args.bench)

    with tempfile.TemporaryDirectory() as tmp:
        cpp = cpp_times(args.bench, args.repetitions)
        peer = peer_times(args.mcs, args.mono, args.work or tmp)

    ok = True
    print("%-8s %8s %12s %12s %12s %12s %9s" %
          ("op", "records", "C++", "C++/record", "peer", "peer/record", "speed-up"))
    for kind in ("encode", "decode"):
        for n in SIZES:
            c, p = cpp[(kind, n)], peer[(kind, n)]
            speedup = p / c
            held = speedup >= SPEEDUP_TARGET
            ok &= held
            print("%-8s %8d %12s %12s %12s %12s %8.0fx%s" %
                  (kind, n, ns(c), ns(c / n), ns(p), ns(p / n), speedup, "" if held else "  < 50x"))
    print()
    for kind in ("encode", "decode"):
        small, large = cpp[(kind, 10)] / 10, cpp[(kind, 100000)] / 100000
        held = large <= SCALING_TARGET * small
        ok &= held
        print("%s: C++ per record %s at 100000 vs %s at 10 (%.2fx; target <= %.1fx): %s" %
              (kind, ns(large), ns(small), large / small, SCALING_TARGET, "holds" if held else "MISSED"))
    print("speed-up target (>= %.0fx at both sizes): %s" %
          (SPEEDUP_TARGET, "holds" if all(peer[k] / cpp[k] >= SPEEDUP_TARGET for k in cpp) else "MISSED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
