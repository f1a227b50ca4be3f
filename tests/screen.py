#!/usr/bin/python3
"""Draws the bytes on standard input as a terminal emulator (pyte) does, and prints the screen.

    screen.py COLUMNS ROWS [AT COLUMNS ROWS]... < bytes

Each further triple resizes the screen to COLUMNS by ROWS once the first AT bytes are drawn, as a window
made narrower or wider does: rows keep what fits of them (no reflow) and the cursor stays on the screen.
Prints each row of the screen without its trailing blanks (rows after the last one written left out),
then a last line "cursor ROW COLUMN", both from 0.
"""
import sys

import pyte


def main():
    columns, rows = int(sys.argv[1]), int(sys.argv[2])
    resizes = [tuple(int(a) for a in sys.argv[i:i + 3]) for i in range(3, len(sys.argv), 3)]
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    data = sys.stdin.buffer.read()
    done = 0
    for at, columns, rows in sorted(resizes):
        stream.feed(data[done:at])
        done = max(done, at)
        screen.resize(rows, columns)
        screen.ensure_hbounds()
        screen.ensure_vbounds()
    stream.feed(data[done:])
    lines = [line.rstrip() for line in screen.display]
    while lines and not lines[-1]:
        lines.pop()
    out = "".join(line + "\n" for line in lines)
    out += f"cursor {screen.cursor.y} {screen.cursor.x}\n"
    sys.stdout.buffer.write(out.encode("utf-8"))


if __name__ == "__main__":
    main()
