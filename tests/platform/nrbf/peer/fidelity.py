#!/usr/bin/env python3
"""Save-file fidelity checks between the game's codec and the reference peer.

The peer (Peer.cs) serializes the save records with the runtime's own BinaryFormatter. This
script compiles it, then checks, one group per command:

  build         compile the peer under the game's library name and under other names
  self          the peer against itself and against the reference files (when given)
  writer        `fightdeck save write` gives byte for byte the file the peer writes
  reader        `fightdeck save show` reads every variation the peer writes
  show-write    what `show` prints of a peer file, given to `write`, gives that file back
  game-to-peer  the peer reads what `fightdeck save write` writes, values intact
  all           all of the above

Usage: fidelity.py --mcs MCS --mono MONO --work DIR [--fightdeck EXE] [--reference DIR] COMMAND

Each check prints one line; a failure says which case, what differed and where. Exit 0 when
every check held, 1 otherwise, 2 on bad usage.
"""

import argparse
import json
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PEER_SOURCE = os.path.join(HERE, "Peer.cs")

# Builds of the peer. The game's own name gives the byte-for-byte files; the long name makes the
# list's type name longer than 127 bytes, so its length prefix takes two bytes.
GAME_LIB = "Fightdeck"
OTHER_LIBS = ["OtherLib", "Some.Other.Library.With.A.Rather.Long.Assembly.Name"]
REFERENCE_LIB = "PeerGame"  # the name the reference files were written under

INT_MEMBERS = [
    "lifePoints", "currentLevel", "maxLevel", "fuseLevel", "overall", "energyNeededToFuse",
    "maxAttack", "maxToughness", "maxHP", "maxSpecialAttackPower", "goldNeededToUpgradeAttack",
    "goldNeededToUpgradeSpecialAttack", "goldNeededToUpgradeToughness", "goldNeededToUpgradeHP",
    "attackOffset", "specialAttackOffset", "toughnessOffset", "healthOffset",
]
MEMBERS = [
    "characterName", "lifePoints", "currentLevel", "maxLevel", "currentXP", "XPForNextLevel",
    "fuseLevel", "overall", "energyNeededToFuse", "maxAttack", "maxToughness", "maxHP",
    "maxSpecialAttackPower", "goldNeededToUpgradeAttack", "goldNeededToUpgradeSpecialAttack",
    "goldNeededToUpgradeToughness", "goldNeededToUpgradeHP", "attackOffset",
    "specialAttackOffset", "toughnessOffset", "healthOffset",
]
FLOAT_MEMBERS = {"currentXP", "XPForNextLevel"}

INT_MIN, INT_MAX = -2**31, 2**31 - 1


def f32(x):
    """The float32 nearest to x, as a Python float (exact)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


# Floats worth carrying: fractions, the extremes, a denormal, -0, integers past 2^24, and the
# infinities, which the JSON holds as strings.
FLOATS = [f32(v) for v in (0.0, 25.0, 200.0, 0.1, -0.0, 1e-45, 1.17549435e-38, 3.4028234663852886e38,
                            -3.4028234663852886e38, 16777216.0, 123456.7, 1e20, -2.5, 0.3)] + \
    ["Infinity", "-Infinity"]
NON_FINITE = {"NaN": float("nan"), "Infinity": float("inf"), "-Infinity": float("-inf")}
NAMES = ["Zahak", "", "Ünïcødé fighter ✓", "\U0001f94a gloves", "x" * 200,
         "quote \" backslash \\ newline \n tab \t bell \u0001 end"]


def record(i, name=None):
    """A deterministic record; some carry the int32 extremes and the awkward floats."""
    r = {"characterName": name}
    for k, m in enumerate(INT_MEMBERS):
        r[m] = 1000 + 37 * i + k
    if i % 5 == 2:
        r["lifePoints"], r["maxHP"], r["attackOffset"] = INT_MIN, INT_MAX, -1
    r["currentXP"] = FLOATS[i % len(FLOATS)]
    r["XPForNextLevel"] = FLOATS[(3 * i + 1) % len(FLOATS)]
    return {m: r[m] for m in MEMBERS}


def grown_capacity(n):
    c = 0
    while c < n:
        c = 4 if c == 0 else c * 2
    return c


def roster(n, names=None, capacity=None, version=None):
    """A roster case: the JSON to write, and the JSON that reading it back must give."""
    chars = [record(i, names(i) if names else None) for i in range(n)]
    given = {"type": "CharacterList"}
    if capacity is not None:
        given["capacity"] = capacity
    if version is not None:
        given["version"] = version
    given["characters"] = chars
    expected = {"type": "CharacterList",
                "capacity": grown_capacity(n) if capacity is None else capacity,
                "version": n if version is None else version,
                "characters": chars}
    return given, expected


def wallet(gold, energy):
    w = {"type": "GameCurrency", "gold": gold, "energy": energy}
    return w, w


def distinct_names(i):
    return NAMES[i % len(NAMES)] + ("" if i < len(NAMES) else " #%d" % i)


def repeated_names(i):
    return ["Raina", "Flins", "Raina", None, "Flins", "Raina"][i % 6]


# name -> (given JSON, expected JSON, share equal strings in the peer)
def writer_cases():
    cases = {}
    for gold, energy in [(0, 0), (1500, 7), (INT_MIN, INT_MAX)]:
        cases["wallet %d %d" % (gold, energy)] = wallet(gold, energy) + (False,)
    for n in [0, 1, 3, 10, 17, 300]:
        cases["roster %d" % n] = roster(n) + (False,)
        if n:
            cases["roster %d named" % n] = roster(n, distinct_names) + (False,)
    # Capacity and change counter as given, with null runs of each encoding.
    for n, cap, ver in [(0, 0, 0), (0, 8, 5), (3, 3, 0), (10, 10, 1), (1, 2, 1), (1, 3, 9),
                        (2, 257, 2), (2, 258, 2), (17, 1000, 17), (4, 4, 100000)]:
        cases["roster %d capacity %d version %d" % (n, cap, ver)] = roster(n, None, cap, ver) + (False,)
    return cases


def shared_string_cases():
    return {"roster 12 shared names": roster(12, repeated_names) + (True,),
            "roster 3 one name shared": roster(3, lambda i: "Tania") + (True,)}


def reader_cases():
    cases = dict(writer_cases())
    cases.update(shared_string_cases())
    # Nulls after the records: 1 (object null), 2..255 (short run), 256 and more (long run).
    for nulls in [1, 2, 3, 254, 255, 256, 257, 1000]:
        cases["roster 3 with %d nulls" % nulls] = roster(3, None, 3 + nulls, 3) + (False,)
    for n in [4, 16]:
        cases["roster %d exactly full" % n] = roster(n, distinct_names, n, 0) + (False,)
    cases.update(nan_cases())
    return cases


def nan_cases():
    given, expected = roster(2)
    for r in given["characters"]:
        r["currentXP"] = "NaN"
    return {"roster 2 nan": (given, expected, False)}


class Checker:
    def __init__(self, args):
        self.mono = args.mono
        self.mcs = args.mcs
        self.work = os.path.abspath(args.work)
        self.fightdeck = args.fightdeck
        self.reference = args.reference
        self.failures = 0
        self.checks = 0

    # --- running things -------------------------------------------------------------------

    def peer_exe(self, lib):
        # One folder per build: the runtime would otherwise find the other builds beside it
        # and load their classes for files that name them.
        return os.path.join(self.work, lib, lib + ".exe")

    def run(self, argv, what):
        try:
            p = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except OSError as e:
            raise CheckError("%s: cannot run %s: %s" % (what, argv[0], e))
        if p.returncode != 0:
            raise CheckError("%s exited %d: %s" % (what, p.returncode,
                                                  p.stderr.decode("utf-8", "replace").strip()))
        return p.stdout.decode("utf-8")

    def peer(self, lib, *argv):
        return self.run([self.mono, self.peer_exe(lib)] + list(argv), "peer " + argv[0])

    def has_save_tool(self):
        """One clear failure instead of one per case when the game cannot run its save tool."""
        def probe():
            if not self.fightdeck:
                raise CheckError("no --fightdeck given")
            try:
                p = subprocess.run([self.fightdeck, "save"], stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
            except OSError as e:
                raise CheckError("cannot run %s: %s" % (self.fightdeck, e))
            if p.returncode != 2 or not p.stderr:
                raise CheckError("`%s save` gave exit %d and no usage line; is the save tool wired?"
                                 % (self.fightdeck, p.returncode))
        before = self.failures
        self.check("fightdeck has its save tool", probe)
        return self.failures == before

    def game(self, *argv):
        return self.run([self.fightdeck, "save"] + list(argv), "fightdeck save " + argv[0])

    def path(self, group, case, ext):
        safe = "".join(c if c.isalnum() else "_" for c in case)
        d = os.path.join(self.work, group)
        os.makedirs(d, exist_ok=True)
        return os.path.join(d, safe + ext)

    def write_json(self, group, case, value):
        p = self.path(group, case, ".json")
        with open(p, "w", encoding="utf-8") as f:
            json.dump(value, f, ensure_ascii=False)
        return p

    def check(self, name, fn):
        self.checks += 1
        try:
            fn()
            print("ok    " + name)
        except CheckError as e:
            self.failures += 1
            print("FAIL  %s: %s" % (name, e))
        sys.stdout.flush()

    # --- the groups -----------------------------------------------------------------------

    def build(self):
        for lib in [GAME_LIB, REFERENCE_LIB] + OTHER_LIBS:
            def compile_one(lib=lib):
                exe = self.peer_exe(lib)
                os.makedirs(os.path.dirname(exe), exist_ok=True)
                self.run([self.mcs, "-warnaserror", "-out:" + exe, PEER_SOURCE], "mcs")
                got = self.peer(lib, "library").strip()
                want = lib + ", Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
                if got != want:
                    raise CheckError("library name %r, wanted %r" % (got, want))
            self.check("build peer " + lib, compile_one)

    def self_check(self):
        """The peer reads back what it writes, and rebuilds the reference files exactly."""
        for case, (given, expected, share) in sorted(reader_cases().items()):
            def round_trip(case=case, given=given, expected=expected, share=share):
                out = self.peer_write(GAME_LIB, "self", case, given, share)
                same_json(expected, self.peer(GAME_LIB, "show", "--strict", out))
            self.check("peer round trip: " + case, round_trip)
        if not self.reference or not os.path.isdir(self.reference):
            print("skip  reference files: no reference folder")
            return
        for name in sorted(os.listdir(self.reference)):
            if not name.endswith(".dat") or name.startswith("wrong-root"):
                continue
            def rebuild(name=name):
                dat = os.path.join(self.reference, name)
                expected = parse_expected(dat[:-4] + ".expected.txt")
                shown = json.loads(self.peer(REFERENCE_LIB, "show", "--strict", dat))
                same_values(expected, shown, strict_meta=False)
                shown_json = self.write_json("self", "reference " + name, shown)
                out = self.path("self", "reference " + name, ".dat")
                self.peer(REFERENCE_LIB, "write", shown_json, out)
                same_bytes(read(dat), read(out))
            self.check("peer rebuilds reference " + name, rebuild)

    def peer_write(self, lib, group, case, given, share):
        src = self.write_json(group, case, given)
        out = self.path(group, case + " " + lib, ".peer.dat")
        self.peer(lib, "write", src, out, *(["--share-strings"] if share else []))
        return out

    def writer(self):
        if not self.has_save_tool():
            return
        # The game writes a name that several records share once and refers back to it, as
        # the peer does when the records hold one string object.
        cases = dict(writer_cases())
        cases.update(shared_string_cases())
        for case, (given, _, share) in sorted(cases.items()):
            def compare(case=case, given=given, share=share):
                theirs = self.peer_write(GAME_LIB, "writer", case, given, share)
                ours = self.path("writer", case, ".game.dat")
                self.game("write", self.write_json("writer", case, given), ours)
                same_bytes(read(theirs), read(ours))
            self.check("writer: " + case, compare)

    def reader(self):
        if not self.has_save_tool():
            return
        for lib in [GAME_LIB] + OTHER_LIBS:
            for case, (given, expected, share) in sorted(reader_cases().items()):
                if lib != GAME_LIB and not case.startswith(("roster 3", "roster 12", "wallet 1500")):
                    continue
                def load(case=case, lib=lib, given=given, expected=expected, share=share):
                    dat = self.peer_write(lib, "reader", case, given, share)
                    shown = self.game("show", dat)
                    same_json(expected, shown)
                    same_text(self.peer(lib, "show", dat), shown)
                self.check("reader (%s): %s" % (lib, case), load)

    def show_write(self):
        """What `show` prints of a peer file, given to `write`, is the peer's file again."""
        if not self.has_save_tool():
            return
        # NaN is left out: the JSON says "NaN" and keeps none of its bits.
        cases = {k: v for k, v in reader_cases().items() if k not in nan_cases()}
        for case, (given, _, share) in sorted(cases.items()):
            def round_trip(case=case, given=given, share=share):
                dat = self.peer_write(GAME_LIB, "show-write", case, given, share)
                shown = self.path("show-write", case, ".shown.json")
                with open(shown, "w", encoding="utf-8") as f:
                    f.write(self.game("show", dat))
                again = self.path("show-write", case, ".game.dat")
                self.game("write", shown, again)
                same_bytes(read(dat), read(again))
            self.check("show then write: " + case, round_trip)

    def game_to_peer(self):
        if not self.has_save_tool():
            return
        cases = dict(writer_cases())
        cases.update(shared_string_cases())
        cases.update(nan_cases())
        for case, (given, expected, _) in sorted(cases.items()):
            def load(case=case, given=given, expected=expected):
                out = self.path("game-to-peer", case, ".game.dat")
                self.game("write", self.write_json("game-to-peer", case, given), out)
                # --strict: the peer also insists on the game's library name.
                same_json(expected, self.peer(GAME_LIB, "show", "--strict", out))
            self.check("peer reads game file: " + case, load)


class CheckError(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        return f.read()


def same_bytes(want, got):
    if want == got:
        return
    n = min(len(want), len(got))
    at = next((i for i in range(n) if want[i] != got[i]), n)
    lo = max(0, at - 8)
    raise CheckError("files differ at byte offset %d (sizes: peer %d, game %d); peer %s, game %s"
                     % (at, len(want), len(got), want[lo:at + 8].hex(" "), got[lo:at + 8].hex(" ")))


def same_text(want, got):
    """Both sides print the same compact JSON, floats in their shortest form."""
    if want != got:
        at = next((i for i in range(min(len(want), len(got))) if want[i] != got[i]),
                  min(len(want), len(got)))
        raise CheckError("show differs from the peer's at character %d: peer %r, game %r"
                         % (at, want[max(0, at - 30):at + 30], got[max(0, at - 30):at + 30]))


def same_json(expected, text):
    try:
        got = json.loads(text, object_pairs_hook=list)
    except ValueError as e:
        raise CheckError("not JSON (%s): %r" % (e, text[:200]))
    if not text.endswith("\n") or text.count("\n") != 1:
        raise CheckError("expected one JSON object and a newline")
    same_values(expected, got, strict_meta=True)


def pairs(v):
    return v if isinstance(v, list) else list(v.items())


def same_values(expected, got, strict_meta):
    """Compares member by member and in order; floats as float32 bits (so -0 is not 0)."""
    got = pairs(got)
    keys = [k for k, _ in got]
    want_keys = list(expected.keys())
    if not strict_meta:
        want_keys = [k for k in want_keys if k in keys]
        keys = [k for k in keys if k in expected]
    if keys != want_keys:
        raise CheckError("members %s, expected %s" % (keys, want_keys))
    g = dict(got)
    for k in want_keys:
        if k == "characters":
            gc = g[k]
            if len(gc) != len(expected[k]):
                raise CheckError("%d characters, expected %d" % (len(gc), len(expected[k])))
            for i, (w, c) in enumerate(zip(expected[k], gc)):
                c = pairs(c)
                if [n for n, _ in c] != MEMBERS:
                    raise CheckError("character %d: members %s" % (i, [n for n, _ in c]))
                for m, v in c:
                    same_member("character %d %s" % (i, m), m, w[m], v)
        else:
            same_member(k, k, expected[k], g[k])


def as_float(v):
    if isinstance(v, str):
        return NON_FINITE.get(v)
    return None if isinstance(v, bool) or not isinstance(v, (int, float)) else float(v)


def same_member(where, member, want, got):
    if member in FLOAT_MEMBERS:
        w, g = as_float(want), as_float(got)
        if g is None:
            ok = False
        elif w != w:  # NaN: any NaN will do, the JSON does not carry its bits
            ok = g != g
        else:
            ok = struct.pack("<f", w) == struct.pack("<f", g) and \
                isinstance(got, str) == isinstance(want, str)
    else:
        ok = type(want) is type(got) and want == got
    if not ok:
        raise CheckError("%s is %r, expected %r" % (where, got, want))


def parse_expected(path):
    """Reads a reference *.expected.txt ("gold=..." lines, or "count=N" and one line per record)."""
    with open(path, encoding="utf-8") as f:
        lines = [l for l in f.read().split("\n") if l.strip()]
    if lines[0].startswith("gold="):
        return {"type": "GameCurrency", "gold": int(lines[0][5:]), "energy": int(lines[1][7:])}
    chars = []
    for line in lines[1:]:
        r = {}
        for kv in line.split(": ", 1)[1].split(" "):
            k, v = kv.split("=", 1)
            r[k] = (v or None) if k == "characterName" else float(v) if k in FLOAT_MEMBERS else int(v)
        chars.append(r)
    return {"type": "CharacterList", "characters": chars}


def main():
    ap = argparse.ArgumentParser(description="save-file fidelity checks against the reference peer")
    ap.add_argument("--mcs", required=True)
    ap.add_argument("--mono", required=True)
    ap.add_argument("--work", required=True, help="build and scratch folder")
    ap.add_argument("--fightdeck", help="the game executable (writer, reader, game-to-peer)")
    ap.add_argument("--reference", help="folder of reference files for the self check")
    ap.add_argument("command",
                    choices=["build", "self", "writer", "reader", "show-write", "game-to-peer", "all"])
    args = ap.parse_args()
    c = Checker(args)
    groups = {"build": c.build, "self": c.self_check, "writer": c.writer, "reader": c.reader,
              "show-write": c.show_write, "game-to-peer": c.game_to_peer}
    for name in (list(groups) if args.command == "all" else [args.command]):
        groups[name]()
    print("%d of %d checks failed" % (c.failures, c.checks) if c.failures
          else "all %d checks held" % c.checks)
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
