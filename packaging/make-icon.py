#!/usr/bin/env python3
"""Draws the game's icon, packaging/fightdeck.png (128x128 RGBA), from plain shapes: two
fighter cards fanned out, the front one with a gold frame, a red medallion and a white
lightning bolt. Run it again after changing a shape; the PNG is kept in the tree.
`make-icon.py OUT SIZE` draws it at another size (the web page's icons: web/page/icon-*.png)."""
import math
import struct
import sys
import zlib

SIZE = 128  # the shapes' own units
SAMPLES = 4  # per side, for smooth edges


def rounded_rect(cx, cy, w, h, r, angle):
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        qx, qy = abs(u) - (w / 2 - r), abs(v) - (h / 2 - r)
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r <= 0

    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def polygon(points):
    def inside(x, y):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    return inside


tilt = math.radians(-14)
layers = [  # back to front: (shape, RGBA)
    (rounded_rect(54, 66, 70, 100, 10, tilt), (40, 52, 92, 255)),
    (rounded_rect(54, 66, 62, 92, 7, tilt), (72, 92, 150, 255)),
    (rounded_rect(74, 62, 72, 102, 10, math.radians(8)), (232, 178, 48, 255)),
    (rounded_rect(74, 62, 62, 92, 7, math.radians(8)), (30, 30, 44, 255)),
    (circle(74, 62, 24), (200, 44, 44, 255)),
    (polygon([(78, 38), (62, 66), (73, 66), (68, 86), (88, 56), (77, 56), (84, 38)]),
     (250, 250, 250, 255)),
]


def pixel(px, py, unit):
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) * unit
            y = (py + (sy + 0.5) / SAMPLES) * unit
            colour = (0, 0, 0, 0)
            for inside, c in layers:
                if inside(x, y):
                    colour = c
            a = colour[3] / 255
            for i in range(3):
                acc[i] += colour[i] * a
            acc[3] += a
    n = SAMPLES * SAMPLES
    alpha = acc[3] / n
    if alpha == 0:
        return bytes(4)
    return bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                  round(alpha * 255)])


def png(width, height, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


out = sys.argv[1] if len(sys.argv) > 1 else "packaging/fightdeck.png"
size = int(sys.argv[2]) if len(sys.argv) > 2 else SIZE
rows = [b"".join(pixel(x, y, SIZE / size) for x in range(size)) for y in range(size)]
with open(out, "wb") as f:
    f.write(png(size, size, rows))
