#!/usr/bin/python3
"""Draws the bytes on standard input as a terminal emulator (pyte) does, and prints the screen.

    screen.py COLUMNS ROWS < bytes

Prints each row of the screen without its trailing blanks (rows after the last one written left out),
then a last line "cursor ROW COLUMN", both from 0.
"""
import sys

import pyte


def main():
    columns, rows = int(sys.argv[1]), int(sys.argv[2])
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    stream.feed(sys.stdin.buffer.read())
    lines = [line.rstrip() for line in screen.display]
    while lines and not lines[-1]:
        lines.pop()
    out = "".join(line + "\n" for line in lines)
    out += f"cursor {screen.cursor.y} {screen.cursor.x}\n"
    sys.stdout.buffer.write(out.encode("utf-8"))


if __name__ == "__main__":
    main()
