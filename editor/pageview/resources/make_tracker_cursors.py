#!/usr/bin/env python3
"""Draws the six cursors of the selection trackers as 32x32 monochrome .cur
files: the diagonal, vertical and horizontal double arrows of the resize
handles, the four-way arrow of a move inside the tracker and the four-way
arrow with a box of a move from its hatched border. Each is a black line
with a white outline; the hot spot is the centre. The files are small and
kept in the repository; run this script again after changing the drawing.

usage: make_tracker_cursors.py [OUTPUT_FOLDER]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
from cursor32 import BLACK, CLEAR, SIZE, WHITE, cur_bytes  # noqa: E402

CENTRE = 15
REACH = 9  # from the centre to an arrow's tip
HEAD = 4   # length of an arrow head's sides


def arrow(black, direction):
    """A line from the centre to the tip in (dx, dy), with its head."""
    dx, dy = direction
    for step in range(REACH + 1):
        black.add((CENTRE + dx * step, CENTRE + dy * step))
    tip = (CENTRE + dx * REACH, CENTRE + dy * REACH)
    # The head's two sides: along the axes for a diagonal arrow, else back
    # from the tip at 45 degrees on either side.
    if dx and dy:
        sides = [(-dx, 0), (0, -dy)]
    else:
        sides = [(-dx - dy, -dy + dx), (-dx + dy, -dy - dx)]
    for sx, sy in sides:
        for step in range(1, HEAD + 1):
            black.add((tip[0] + sx * step, tip[1] + sy * step))


def picture(directions, box=False):
    black = set()
    for direction in directions:
        arrow(black, direction)
    if box:
        for i in range(-2, 3):
            for edge in (-2, 2):
                black.add((CENTRE + i, CENTRE + edge))
                black.add((CENTRE + edge, CENTRE + i))
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]
    for x, y in black:
        for ox in (-1, 0, 1):
            for oy in (-1, 0, 1):
                px, py = x + ox, y + oy
                if 0 <= px < SIZE and 0 <= py < SIZE and (px, py) not in black:
                    pixels[py][px] = WHITE
    for x, y in black:
        pixels[y][x] = BLACK
    return pixels


FOUR_WAYS = [(1, 0), (-1, 0), (0, 1), (0, -1)]
CURSORS = {
    "TrackNWSE.cur": picture([(-1, -1), (1, 1)]),
    "TrackNESW.cur": picture([(1, -1), (-1, 1)]),
    "TrackNS.cur": picture([(0, -1), (0, 1)]),
    "TrackWE.cur": picture([(-1, 0), (1, 0)]),
    "Track4Way.cur": picture(FOUR_WAYS),
    "Move4Way.cur": picture(FOUR_WAYS, box=True),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else here
    for name, pixels in CURSORS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(cur_bytes(pixels, (CENTRE, CENTRE)))


if __name__ == "__main__":
    main()
