#!/usr/bin/python3
"""Holds every place that names Debian packages to tools/packages, the one list of them: debian/control's
Build-Depends, the README's table of make targets and the packages its Korean guide names, and every call
of tools/install.sh (each must name lines of the list with --for). Prints each disagreement and exits 1.

    packages_check.py SOURCE_DIR
"""
import re
import subprocess
import sys
from pathlib import Path

# What build-essential brings, which Build-Depends does not name.
BUILD_ESSENTIAL = {"build-essential", "dpkg-dev", "make", "g++"}
# The files that install packages; each call of tools/install.sh in them names lines of the list.
CALLERS = ["Makefile", "play.sh", "test.sh", ".ci/run", "tools/*.sh", "tests/*.sh", "web/assets/*.sh", "debian/rules"]

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
problems = []


def resolve(*targets):
    """The packages of those lines, as tools/install.sh reads the list."""
    done = subprocess.run(["sh", str(root / "tools/install.sh"), "--list", *targets],
                          capture_output=True, text=True)
    if done.returncode != 0:
        problems.append(f"tools/install.sh --list {' '.join(targets)}: {done.stderr.strip()}")
        return set()
    return set(done.stdout.split())


def differ(where, got, want):
    if got != want:
        missing = " ".join(sorted(want - got)) or "nothing"
        extra = " ".join(sorted(got - want)) or "nothing"
        problems.append(f"{where}: lacks {missing}; has besides {extra}")


def list_lines():
    names = []
    for text in (root / "tools/packages").read_text().splitlines():
        text = text.split("#", 1)[0].strip()
        if text:
            names.append(text.split(":", 1)[0])
    return names


def build_depends():
    """Build-Depends as (package, whether only the tests need it)."""
    control = (root / "debian/control").read_text()
    field = re.search(r"^Build-Depends:(.*(?:\n[ \t].*)*)", control, re.M)
    if not field:
        problems.append("debian/control: no Build-Depends")
        return []
    entries = []
    for entry in field.group(1).split(","):
        entry = entry.strip()
        if not entry:
            continue
        if "|" in entry:
            problems.append(f"debian/control: an alternative in Build-Depends ({entry}) has no line to match")
        name = re.match(r"[a-z0-9][a-z0-9+.-]*", entry).group(0)
        profiles = " ".join(re.findall(r"<([^>]*)>", entry))
        entries.append(("debhelper" if name == "debhelper-compat" else name, profiles.strip() == "!nocheck"))
        if profiles and profiles.strip() != "!nocheck":
            problems.append(f"debian/control: Build-Depends entry {entry} has a profile other than <!nocheck>")
    return entries


def check_control():
    entries = build_depends()
    every = {name for name, _ in entries}
    tests_only = {name for name, only in entries if only}
    differ("debian/control Build-Depends against the deb line (less build-essential's)",
           every, resolve("deb") - BUILD_ESSENTIAL)
    game, tests = resolve("game"), resolve("tests")
    differ("debian/control Build-Depends marked <!nocheck> against what the tests line adds to the game's",
           tests_only, tests - game)
    needed = game - BUILD_ESSENTIAL - (every - tests_only)
    if needed:
        problems.append(f"debian/control: {' '.join(sorted(needed))} marked <!nocheck>, but the game needs it")


def check_readme():
    readme = (root / "README.md").read_text()
    rows = 0
    lines = readme.splitlines()
    for i, text in enumerate(lines):
        if not (text.startswith("|") and "Debian packages" in text):
            continue
        for row in lines[i + 2:]:
            if not row.startswith("|"):
                break
            cells = [cell.strip() for cell in row.strip("|").split("|")]
            target = re.match(r"`make ([a-z0-9-]+)`", cells[0])
            if not target:
                problems.append(f"README.md: a row of the targets' table names no `make TARGET`: {row}")
                continue
            rows += 1
            target = target.group(1)
            # Parentheses hold remarks on the packages, not packages.
            said = set(re.sub(r"\([^)]*\)", "", cells[-1]).replace("`", "").replace(",", " ").split())
            want = resolve(target) if target in list_lines() else set()
            differ(f"README.md's table, `make {target}`", said, want)
    if rows == 0:
        problems.append("README.md: no table with a column of Debian packages")
    guide = re.search(r"필요한 패키지\(([^)]*)\)", readme)
    if not guide:
        problems.append("README.md: the Korean guide no longer names the packages ./play.sh installs")
    else:
        differ("README.md's Korean guide, the packages of ./play.sh", set(guide.group(1).replace(",", " ").split()),
               resolve("play"))


def check_callers():
    known = set(list_lines())
    for pattern in CALLERS:
        for path in sorted(root.glob(pattern)):
            if path.name == "install.sh":
                continue
            where = path.relative_to(root)
            for number, text in enumerate(path.read_text().splitlines(), 1):
                if text.lstrip().startswith("#"):
                    continue
                code = re.sub(r"\s#.*", "", text)
                if path.name == "Makefile" and re.match(r"INSTALL\s*=", code):
                    if code.split("=", 1)[1].split() != ["sh", "tools/install.sh", "--for"]:
                        problems.append(f"{where}:{number}: INSTALL is not sh tools/install.sh --for")
                    continue
                call = re.search(r"install\.sh\"?((?:\s+\S+)*)", code)
                uses = re.search(r"\$\(INSTALL\)((?:\s+\S+)*)", code)
                if call:
                    words = call.group(1).split()
                    if words[:1] not in (["--for"], ["--list"]):
                        problems.append(f"{where}:{number}: tools/install.sh is given packages, "
                                        f"not lines of tools/packages: {text.strip()}")
                        continue
                    words = words[1:]
                elif uses:
                    words = uses.group(1).split()
                else:
                    continue
                for word in words:
                    if word.startswith("$") or re.search(r"[;&|()<>]", word):
                        break
                    if word not in known:
                        problems.append(f"{where}:{number}: no line \"{word}:\" in tools/packages")


for name in list_lines():
    resolve(name)
check_control()
check_readme()
check_callers()
for problem in problems:
    print(problem)
if problems:
    print(f"{len(problems)} disagreement(s) with tools/packages")
    sys.exit(1)
print("tools/packages: debian/control, the README and every tools/install.sh call agree with it")
