#!/usr/bin/env python3
"""Expected results of the widgets' smoothing step, worked out apart from the C++ code.

Every operation is rounded to float32 in the order the step is defined, so the table holds
the exact float32 results. Writes ../data/widgets/smooth_damp.csv (run from anywhere):

    python3 tests/widgets/smooth_damp_table.py
"""
import os
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def step(c, g, v, smooth_time, max_speed, dt):
    c, g, v, smooth_time, max_speed, dt = map(f32, (c, g, v, smooth_time, max_speed, dt))
    smooth_time = max(f32(0.0001), smooth_time)
    omega = f32(2.0 / smooth_time)
    x = f32(omega * dt)
    a = f32(f32(f32(0.48) * x) * x)
    b = f32(f32(f32(f32(0.235) * x) * x) * x)
    k = f32(1.0 / f32(f32(f32(1.0 + x) + a) + b))
    max_change = f32(max_speed * smooth_time)
    d = f32(c - g)
    if d < -max_change:
        d = -max_change
    elif d > max_change:
        d = max_change
    limited = f32(c - d)
    t = f32(f32(v + f32(omega * d)) * dt)
    new_v = f32(f32(v - f32(omega * t)) * k)
    r = f32(limited + f32(f32(d + t) * k))
    if (f32(g - c) > 0.0) == (r > g):
        r = g
        new_v = 0.0
    return r, new_v


# current, target, velocity, smooth time, speed limit, elapsed
CASES = [
    (0, 1, 0, 0.3, 20, 1 / 60),        # one frame of a glide to the next page
    (0.2, 1, 2.5, 0.3, 20, 1 / 60),    # under way
    (0.95, 1, 1.2, 0.3, 20, 1 / 60),   # close to the target
    (4, 0, 0, 0.3, 20, 1 / 60),        # gliding down
    (3.1, 3, -0.4, 0.3, 20, 1 / 30),   # settling from above
    (0, 10, 0, 0.3, 20, 1 / 60),       # far away: the speed limit holds the step
    (0, 10, 0, 0.3, 2, 0.5),           # a low speed limit
    (0, 1, 0, 0.3, 20, 5),             # a long pause: lands on the target
    (0.99, 1, 30, 0.3, 20, 1 / 60),    # a fast approach would pass the target: stops on it
    (2, 2, 0, 0.3, 20, 1 / 60),        # at rest on the target
    (2, 2, 3, 0.3, 20, 1 / 60),        # on the target but still moving
    (1, 2, 0, 0, 20, 1 / 60),          # smoothing time below its floor
    (1, 2, 0.5, 0.3, 20, 0),           # no time passed
    (-0.12, 0, 0, 0.3, 20, 1 / 60),    # back from the overshoot before page 0
    (4.12, 4, 0, 0.3, 20, 1 / 60),     # back from the overshoot after the last page
    (0, -1, 0, 0.3, 20, 1 / 60),       # towards a target below the first page
    (1, 7, -2, 0.3, 20, 0.1),          # against its own velocity
    (0.5, 1, 0, 0.3, -5, 1 / 60),      # a negative speed limit (inverted range)
    (10, 3, 0, 1.5, 1, 0.25),          # slow spring, slow limit
]


def fmt(x):
    return "%.9g" % x


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "widgets", "smooth_damp.csv")
    with open(out, "w") as f:
        f.write("current,target,velocity,smoothTime,maxSpeed,deltaTime,result,newVelocity\n")
        for case in CASES:
            r, v = step(*case)
            f.write(",".join(fmt(f32(x)) for x in case) + "," + fmt(r) + "," + fmt(v) + "\n")


if __name__ == "__main__":
    main()
