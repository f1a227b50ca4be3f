#!/usr/bin/python3
"""Plays numeriad.exe on wine's console (wine makes one of a pseudo-terminal) key by key, and compares
what the console shows with the Linux build's piped game given the same keys. The game is alone on that
console, as after a double-click: it titles the window, and at the end it keeps the last screen until a key.

    windows_console.py NUMERIAD_EXE LINUX_NUMERIAD
"""
import os
import pty
import re
import select
import subprocess
import sys
import time

ENTER = "\r"
TITLE = "\x1b]0;누메리아드 Numeriad\x07"  # how wine's console draws the window's title
CLOSING = "\n아무 키나 누르면 창이 닫힙니다"
PROMPT = "예...1 아니요...0\n"  # the start prompt, after the prologue
PROLOGUE = [ENTER] * 15
CASES = [
    # name, keys typed one by one, what the console echoes itself (a line it edits, shown after the start
    # prompt), the keys the Linux build's piped game is given (None: the same keys), the exit status (None:
    # still playing), whether the game has ended and shown the closing line before the last key
    ("U+00E0 at a pause is a key, never the prefix of an extended key", ["à", "k"], "", None, None, False),
    ("an arrow key at a pause is a key that shows nothing", ["\x1b[A", "k"], "", None, None, False),
    ("Hangul at a pause", ["가", "나"], "", None, None, False),
    ("the start prompt reads its line from the console; the last screen stays until a key",
     PROLOGUE + ["0" + ENTER, "k"], "0\n", None, 0, True),
    # A line is read as it is seen: a full-width digit or sign, or an ideographic space, is its ASCII form.
    ("a full-width 0 at the start prompt ends the game", PROLOGUE + ["０" + ENTER, "k"], "０\n",
     PROLOGUE + ["0" + ENTER, "k"], 0, True),
    ("full-width -1 at the start prompt skips the first path", PROLOGUE + ["－１" + ENTER], "－１\n",
     PROLOGUE + ["-1" + ENTER], None, False),
    ("a full-width +0 between ideographic spaces ends the game", PROLOGUE + ["\u3000＋０\u3000" + ENTER, "k"],
     "\u3000＋０\u3000\n", PROLOGUE + ["0" + ENTER, "k"], 0, True),
]


def drain(fd, out, seconds):
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return False
            if not chunk:
                return False
            out.extend(chunk)
    return True


def console_game(exe, keys):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp("wine", ["wine", exe])
    out = bytearray()
    alive = drain(fd, out, 6)
    for key in keys:
        if not alive:
            break
        os.write(fd, key.encode("utf-8"))
        alive = drain(fd, out, 0.6)
    deadline = time.time() + 5
    status = None
    while time.time() < deadline:
        done, wait_status = os.waitpid(pid, os.WNOHANG)
        if done:
            status = os.waitstatus_to_exitcode(wait_status)
            break
        drain(fd, out, 0.1)
    if status is None:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    text = out.decode("utf-8", "replace")
    titled = TITLE in text
    text = text.replace(TITLE, "")
    # The console's own drawing: cursor shown and hidden, and carriage returns.
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text).replace("\r", "")
    return text, status, titled


def without_corridor_dots(text):
    """The corridor shows a random number of dotted lines, rolled from the clock's second, before its first
    pause: two games started seconds apart show different numbers of them."""
    return re.sub(r"(?:\.\.\.\n)*(?=무언가 기운이 심상치 않다)", "", text)


def piped_game(linux, keys):
    typed = "".join("\n" if k == ENTER else k for k in keys).replace("\r", "\n")
    typed = typed.replace("\x1b[A", "\x1b")
    done = subprocess.run([linux], input=typed.encode("utf-8"), stdout=subprocess.PIPE, check=False)
    return done.stdout.decode("utf-8", "replace")


def main():
    exe, linux = sys.argv[1], sys.argv[2]
    failed = 0
    for name, keys, echoed, linux_keys, status, ends in CASES:
        shown, got_status, titled = console_game(exe, keys)
        want = piped_game(linux, keys if linux_keys is None else linux_keys)
        want = want.replace(PROMPT, PROMPT + echoed, 1) + (CLOSING if ends else "")
        shown, want = without_corridor_dots(shown), without_corridor_dots(want)
        if not titled:
            print(f"windows console: {name}: the window was not titled {TITLE[4:-1]!r}")
            failed = 1
        if shown.rstrip("\n") != want.rstrip("\n") or (status is not None and got_status != status):
            print(f"windows console: {name}: differs from the Linux build's piped game (status {got_status})")
            print("  want:", repr(want[-200:]))
            print("  shown:", repr(shown[-200:]))
            failed = 1
    if not failed:
        print("windows console: keys and lines read as the Linux build reads them")
    return failed


if __name__ == "__main__":
    sys.exit(main())
