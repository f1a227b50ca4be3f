#!/usr/bin/env python3
"""Plays one route of tests/routes.txt to its end with the native game over a pipe, as a player would (a key
at every pause, the route's answer at every ask, every problem answered right), and writes what was typed:
the input of a whole game, for the ports to be given at once and to answer with the same bytes. The game is
given PRELOAD (libfaketime) and the caller's FAKETIME, a still clock, so that replaying the input finds the
same problems; this script's own clock is left alone.

Usage: tools/ports-route.py GAME ROUTES_TXT ROUTE OUT PRELOAD"""
import os
import select
import subprocess
import sys
import time


def table(path):
    routes, asks = {}, []
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "route" and len(fields) == 5:
                routes[fields[1]] = {"start": fields[2], "spare": fields[3], "temple": fields[4]}
            elif fields[0] == "ask" and len(fields) == 3:
                asks.append((fields[1], fields[2]))
            else:
                sys.exit(f"{path}: not a route or an ask: {line}")
    return routes, asks


def wrap32(n):
    n &= 0xFFFFFFFF
    return n - (1 << 32) if n >= 1 << 31 else n


def solve(line):
    """The value of a problem such as "12 + 34 * 5 = ?!?!" in the game's signed 32-bit arithmetic; None when
    the line is no problem, or its numbers are too long for any answer."""
    left, equals, right = line.partition("=")
    if not equals or "?!" not in right:
        return None
    total, term, number, digits, op, product = 0, 0, 0, 0, "+", False

    def close(term, number):
        return wrap32((term & 0xFFFFFFFF) * number) if product else number

    for c in left:
        if c.isdigit():
            digits += 1
            if digits > 10:
                return None
            number = number * 10 + int(c)
        elif c in "+-*":
            if digits == 0:
                return None
            term = close(term, number)
            if c == "*":
                product = True
            else:
                total = total + term if op == "+" else total - term
                op, product = c, False
            number, digits = 0, 0
        elif c != " ":
            return None
    if digits == 0:
        return None
    term = close(term, number)
    return wrap32(total + term if op == "+" else total - term)


def answer_for(line, route, asks):
    for question, typed in asks:
        if line == question:
            return route.get(typed, typed)
    if "=" in line and "?!" in line:
        value = solve(line)
        return str(value) if value is not None else "0"
    return None


def waiting(pid):
    """True when the game sits in a read of its standard input (as /proc shows it)."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            words = f.read().split()
    except OSError:
        return False
    return len(words) > 1 and words[0] == "0" and words[1] == "0x0"


def main():
    game, routes_txt, name, out_path, preload = sys.argv[1:6]
    routes, asks = table(routes_txt)
    route = routes[name]
    p = subprocess.Popen([game], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         env=dict(os.environ, LD_PRELOAD=preload))
    out = bytearray()
    typed = bytearray()
    seen = 0
    for _ in range(3000):
        # Read until the game waits for input with everything it wrote read, or ends: within 10 seconds.
        deadline = time.monotonic() + 10
        while True:
            if time.monotonic() > deadline:
                p.kill()
                sys.exit(f"{name}: the game neither waits for input nor ends; it wrote:\n"
                         + out[-2000:].decode("utf-8", "replace"))
            ready, _, _ = select.select([p.stdout], [], [], 0.005)
            if ready:
                chunk = os.read(p.stdout.fileno(), 65536)
                if not chunk:
                    break
                out += chunk
                continue
            if p.poll() is not None or (waiting(p.pid) and not select.select([p.stdout], [], [], 0)[0]):
                break
        if p.poll() is not None or not waiting(p.pid):
            break
        screen = out[seen:].decode("utf-8", "replace").rstrip("\n")
        seen = len(out)
        answer = answer_for(screen.rsplit("\n", 1)[-1], route, asks)
        key = (answer + "\n").encode() if answer is not None else b"\n"
        typed += key
        p.stdin.write(key)
        p.stdin.flush()
    else:
        sys.exit(f"{name}: the game went on for too long")
    p.stdin.close()
    p.wait(timeout=10)
    with open(out_path, "wb") as f:
        f.write(typed)


if __name__ == "__main__":
    main()
