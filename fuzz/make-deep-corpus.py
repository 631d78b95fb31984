#!/usr/bin/env python3
"""Writes save files that nest as deep as a file of SIZE bytes lets them into the folder given,
for the save-file reader's fuzzer to start from: class records each holding the next inline,
arrays each holding the next, a chain of references to objects defined later, and an array of
single nulls. They are made at each run rather than kept, being large and all alike.

    fuzz/make-deep-corpus.py FOLDER [SIZE]      (default 200000 bytes)"""

import os
import struct
import sys


def i32(v):
    return struct.pack("<i", v)


def lps(text):
    b = text.encode()
    n, out = len(b), bytearray()
    while True:
        c, n = n & 0x7F, n >> 7
        out.append(c | 0x80 if n else c)
        if not n:
            return bytes(out) + b


HEADER = b"\x00" + i32(1) + i32(-1) + i32(1) + i32(0)
LIBRARY = b"\x0c" + i32(2) + lps("Fightdeck, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
# A class of the game's library with one member that holds any object.
NODE = b"\x05" + i32(1) + lps("Characters") + i32(1) + lps("next") + b"\x02" + i32(2)


def nested_classes(size):
    out = bytearray(HEADER + LIBRARY + NODE)
    for i in range((size - len(out) - 2) // 9):
        out += b"\x01" + i32(3 + i) + i32(1)
    return out + b"\x0a\x0b"


def nested_arrays(size):
    out = bytearray(HEADER)
    for i in range((size - len(out) - 2) // 15):
        out += b"\x07" + i32(1 + i) + b"\x00" + i32(1) + i32(1) + b"\x02"
    return out + b"\x0a\x0b"


def reference_chain(size):
    out = bytearray(HEADER + LIBRARY + NODE + b"\x09" + i32(3))
    n = (size - len(out) - 12) // 14
    for i in range(n):
        out += b"\x01" + i32(3 + i) + i32(1) + b"\x09" + i32(4 + i)
    return out + b"\x01" + i32(3 + n) + i32(1) + b"\x0a\x0b"


def single_nulls(size):
    n = size - 40
    return HEADER + b"\x07" + i32(1) + b"\x00" + i32(1) + i32(n) + b"\x02" + b"\x0a" * n + b"\x0b"


def main():
    folder = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    for make in (nested_classes, nested_arrays, reference_chain, single_nulls):
        with open(os.path.join(folder, "deep-" + make.__name__.replace("_", "-") + ".dat"),
                  "wb") as f:
            f.write(make(size))


if __name__ == "__main__":
    main()
