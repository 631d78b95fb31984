#!/usr/bin/env python3
"""Peak memory of the game, `save show` and `save write` on the worst inputs of the largest
sizes they accept, against the same commands on the files a game of ten fighters writes.

    bench/save-memory.py [BUILD_DIR]      (default build/release)

Each input is made here: save files that nest, repeat or fan out their records as far as the
format lets 1 MiB go, the largest preferences file, and the largest JSON for `save write`.
Every command runs alone under time(1) (Debian's package "time"), which reads its peak
resident size when it ends. The
last column is the peak over the anchor's of the same command, measured in the same run."""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
EXE = os.path.join(BUILD, "app", "fightdeck")
MiB = 1 << 20
SAVE_LIMIT = MiB
PREFS_LIMIT = MiB
JSON_LIMIT = 8 * MiB

LIB = "Fightdeck, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
LIST = "System.Collections.Generic.List`1[[Characters, " + LIB + "]]"
NUMS = ["lifePoints", "currentLevel", "maxLevel", "currentXP", "XPForNextLevel", "fuseLevel",
        "overall", "energyNeededToFuse", "maxAttack", "maxToughness", "maxHP",
        "maxSpecialAttackPower", "goldNeededToUpgradeAttack", "goldNeededToUpgradeSpecialAttack",
        "goldNeededToUpgradeToughness", "goldNeededToUpgradeHP", "attackOffset",
        "specialAttackOffset", "toughnessOffset", "healthOffset"]
SINGLE = {"currentXP", "XPForNextLevel"}


# The deep files are the fuzz corpus's, made as large as a save file may be.
_spec = importlib.util.spec_from_file_location(
    "deep_corpus", os.path.join(ROOT, "fuzz", "make-deep-corpus.py"))
deep = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(deep)
i32, lps = deep.i32, deep.lps


def header():
    return bytearray(deep.HEADER)


def library():
    return deep.LIBRARY


def roster_head(n):
    out = header() + library()
    out += b"\x05" + i32(1) + lps("CharacterList") + i32(1) + lps("characterList") + b"\x03"
    out += lps(LIST) + i32(2) + b"\x09" + i32(3)
    out += b"\x04" + i32(3) + lps(LIST) + i32(3) + lps("_items") + lps("_size")
    out += lps("_version") + b"\x04\x00\x00" + lps("Characters[]") + i32(2) + b"\x08\x08"
    out += b"\x09" + i32(4) + i32(n) + i32(0)
    out += b"\x07" + i32(4) + b"\x00" + i32(1) + i32(n) + b"\x04" + lps("Characters") + i32(2)
    for i in range(n):
        out += b"\x09" + i32(5 + i)
    return out


def characters_class():
    out = b"\x05" + i32(5) + lps("Characters") + i32(21) + lps("characterName")
    out += b"".join(lps(m) for m in NUMS) + b"\x01" + bytes(20)
    out += bytes(11 if m in SINGLE else 8 for m in NUMS) + i32(2)
    return out


NUMBERS = b"".join(i32(1) for _ in NUMS)


def roster():
    """The most plain records 1 MiB holds."""
    per = 5 + 9 + 1 + len(NUMBERS)
    n = (SAVE_LIMIT - 3000) // per
    out = roster_head(n) + characters_class() + b"\x0a" + NUMBERS
    for i in range(1, n):
        out += b"\x01" + i32(5 + i) + i32(5) + b"\x0a" + NUMBERS
    return out + b"\x0b"


def shared_name():
    """One name of half the budget, given to records until the budget is spent."""
    name = "n" * (SAVE_LIMIT // 2)
    n = 2
    out = roster_head(n) + characters_class() + b"\x06" + i32(5 + n) + lps(name) + NUMBERS
    out += b"\x01" + i32(6) + i32(5) + b"\x09" + i32(5 + n) + NUMBERS
    return out + b"\x0b"


def byte_array():
    n = SAVE_LIMIT - 100
    return header() + b"\x07" + i32(1) + b"\x00" + i32(1) + i32(n) + b"\x00\x02" + bytes(n) + b"\x0b"


def preferences():
    out, i = bytearray(), 0
    while True:
        line = b"i:k%d=1\n" % i
        if len(out) + len(line) > PREFS_LIMIT:
            return out
        out += line
        i += 1


def json_records():
    record = ('{"characterName":null,' + ",".join('"%s":0' % m for m in NUMS) + "}").encode()
    out = bytearray(b'{"type":"CharacterList","characters":[')
    while len(out) + len(record) + 3 < JSON_LIMIT:
        out += record + b","
    out[-1:] = b"]}"
    return out


def json_name():
    return b'{"type":"GameCurrency","gold":1,"energy":2,"x":"' + b"x" * (JSON_LIMIT - 64) + b'"}'


def peak_kib(args):
    # Through time(1): a child of this script would count the script's own memory, which it
    # shares until it runs the command.
    with tempfile.NamedTemporaryFile("r") as report:
        with open(os.devnull, "wb") as null:
            code = subprocess.run(["/usr/bin/time", "-q", "-o", report.name, "-f", "%M"] + args,
                                  stdout=null, stderr=null).returncode
        return int(report.read().split()[-1]), code


def main():
    work = tempfile.mkdtemp(prefix="fightdeck-save-memory-")
    quit_script = os.path.join(work, "quit.fds")
    with open(quit_script, "w") as f:
        f.write("frames 1\n")

    def game(data):
        return [EXE, "play", "--headless", "--assets", ROOT, "--data-dir", data, "--script",
                quit_script]

    # The anchor: what a game of ten fighters writes.
    anchor_dir = os.path.join(work, "anchor")
    os.mkdir(anchor_dir)
    game_anchor, _ = peak_kib(game(anchor_dir))
    anchor_roster = os.path.join(anchor_dir, "CharacterData1.dat")
    anchor_json = os.path.join(work, "anchor.json")
    with open(anchor_json, "wb") as f:
        f.write(subprocess.run([EXE, "save", "show", anchor_roster], capture_output=True,
                               check=True).stdout)
    show_anchor, _ = peak_kib([EXE, "save", "show", anchor_roster])
    write_anchor, _ = peak_kib([EXE, "save", "write", anchor_json, os.path.join(work, "a.dat")])

    rows = [("game, ten fighters", os.path.getsize(anchor_roster), game_anchor, 0, game_anchor),
            ("save show, ten fighters", os.path.getsize(anchor_roster), show_anchor, 0,
             show_anchor),
            ("save write, ten fighters", os.path.getsize(anchor_json), write_anchor, 0,
             write_anchor)]
    saves = [("most records", roster), ("one name shared", shared_name),
             ("single nulls", lambda: deep.single_nulls(SAVE_LIMIT)),
             ("one-byte array", byte_array),
             ("nested classes", lambda: deep.nested_classes(SAVE_LIMIT)),
             ("nested arrays", lambda: deep.nested_arrays(SAVE_LIMIT)),
             ("reference chain", lambda: deep.reference_chain(SAVE_LIMIT))]
    for name, make in saves:
        data = make()
        assert len(data) <= SAVE_LIMIT, name
        path = os.path.join(work, name.replace(" ", "-") + ".dat")
        with open(path, "wb") as f:
            f.write(data)
        kib, code = peak_kib([EXE, "save", "show", path])
        rows.append(("save show, " + name, len(data), kib, code, show_anchor))
        for target in ("CharacterData1.dat", "Data.dat"):
            d = os.path.join(work, name.replace(" ", "-") + "-" + target)
            shutil.copytree(anchor_dir, d)
            with open(os.path.join(d, target), "wb") as f:
                f.write(data)
            kib, code = peak_kib(game(d))
            rows.append(("game, %s as %s" % (name, target), len(data), kib, code, game_anchor))
    prefs_dir = os.path.join(work, "prefs")
    shutil.copytree(anchor_dir, prefs_dir)
    prefs = preferences()
    with open(os.path.join(prefs_dir, "preferences.txt"), "wb") as f:
        f.write(prefs)
    kib, code = peak_kib(game(prefs_dir))
    rows.append(("game, largest preferences", len(prefs), kib, code, game_anchor))
    for name, make in (("most records", json_records), ("one long string", json_name)):
        data = make()
        path = os.path.join(work, name.replace(" ", "-") + ".json")
        with open(path, "wb") as f:
            f.write(data)
        kib, code = peak_kib([EXE, "save", "write", path, os.path.join(work, "out.dat")])
        rows.append(("save write, JSON of " + name, len(data), kib, code, write_anchor))

    print("%-44s %10s %10s %5s %8s" % ("command, input", "input", "peak", "exit", "/anchor"))
    for name, size, kib, code, anchor in rows:
        print("%-44s %8.2f M %8.1f M %5d %8.2f" % (name, size / MiB, kib / 1024, code,
                                                   kib / anchor))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
