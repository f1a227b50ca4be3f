#!/usr/bin/python3
"""Holds every place that names the game's version to VERSION, where it is stated once: debian/changelog's
newest entry (its upstream part), the AppStream metainfo's newest release, and the version CMake was
configured with (the game's --version and the exe's resources take that one). Prints each disagreement and
exits 1.

    version_check.py SOURCE_DIR [CONFIGURED_VERSION]
"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1])
configured = sys.argv[2] if len(sys.argv) > 2 else None
problems = []

version = (root / "VERSION").read_text()
if not re.fullmatch(r"\d+\.\d+\.\d+\n", version):
    problems.append(f"VERSION: {version!r} is not one line MAJOR.MINOR.PATCH")
version = version.strip()

if configured is not None and configured != version:
    problems.append(f"the build was configured with {configured}, VERSION says {version}")

# The newest entry comes first: "numeriad (EPOCH:UPSTREAM-REVISION) suite; urgency=...".
first = (root / "debian/changelog").read_text().split("\n", 1)[0]
entry = re.match(r"numeriad \(([^)\s]+)\) ", first)
if not entry:
    problems.append(f"debian/changelog: its first line is not an entry of numeriad: {first!r}")
else:
    upstream = re.sub(r"^\d+:", "", entry.group(1))
    if "-" in upstream:
        upstream = upstream.rsplit("-", 1)[0]
    if upstream != version:
        problems.append(f"debian/changelog: the newest entry is {entry.group(1)}, of {upstream}; VERSION says {version}")

metainfo = sorted((root / "packaging").glob("*.metainfo.xml"))
if not metainfo:
    problems.append("packaging/: no AppStream metainfo")
for path in metainfo:
    releases = re.findall(r"<release\b[^>]*\bversion=\"([^\"]+)\"", path.read_text())
    if not releases or releases[0] != version:
        problems.append(f"{path.relative_to(root)}: the newest release is {releases[:1] or 'none'}; VERSION says {version}")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
