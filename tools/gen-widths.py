#!/usr/bin/python3
"""Writes console/widths.inc, the terminal column widths of every character, from Debian's unicode-data.

Two columns: East Asian Width W and F, and Emoji_Presentation. No column: combining marks (Mn, Me),
format characters (Cf), the line and paragraph separators (Zl, Zp) and the Hangul vowel and final
jamo that join the syllable before them. Also the spaces (Zs), which the line editor reads as ASCII.

    sh tools/install.sh unicode-data && python3 tools/gen-widths.py > console/widths.inc

The page's terminal draws by the same widths, asking the game's module (platform/web/platform.cpp).
"""

import argparse
import os
import re
import sys

DATA = "/usr/share/unicode"


def ranges_of(path, wanted):
    """(first, last) of each line of a property file whose value is in wanted, plus @missing defaults."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            missing = re.match(r"#\s*@missing:\s*([0-9A-F.]+)\s*;\s*(\S+)", line)
            body = missing.groups() if missing else None
            if body is None:
                text = line.split("#", 1)[0].strip()
                if not text:
                    continue
                body = [field.strip() for field in text.split(";")]
            if body[-1] not in wanted:
                continue
            first, _, last = body[0].partition("..")
            found.append((int(first, 16), int(last or first, 16)))
    return found


def unassigned_wide_blocks(path):
    """The blocks whose unassigned code points default to W, as the header of EastAsianWidth.txt lists them."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                break
            block = re.search(r"U\+([0-9A-F]{4,6})\.\.U\+([0-9A-F]{4,6})", line)
            if block:
                found.append((int(block.group(1), 16), int(block.group(2), 16)))
    return found


def categories(path):
    """General category of every code point UnicodeData.txt lists (ranges given as First/Last pairs)."""
    category = {}
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            code, name, cat = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = code
                continue
            if name.endswith(", Last>"):
                for c in range(first, code + 1):
                    category[c] = cat
                continue
            category[code] = cat
    return category


def merge(codes):
    out = []
    for c in sorted(codes):
        if out and out[-1][1] + 1 == c:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def table(name, comment, ranges):
    lines = [f"// {comment}", f"inline constexpr range {name}[] = {{"]
    cells = [f"{{0x{a:04X}, 0x{b:04X}}}," for a, b in ranges]
    for i in range(0, len(cells), 5):
        lines.append("    " + " ".join(cells[i : i + 5]))
    lines.append("};")
    return "\n".join(lines) + "\n"


def version(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.search(r"EastAsianWidth-(\d+\.\d+\.\d+)", line)
            if m:
                return m.group(1)
    return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=DATA, help="where the Unicode data files are (%(default)s)")
    args = parser.parse_args()
    eaw = os.path.join(args.data, "EastAsianWidth.txt")
    emoji = os.path.join(args.data, "emoji", "emoji-data.txt")
    cat = categories(os.path.join(args.data, "UnicodeData.txt"))

    zero = {c for c, k in cat.items() if k in ("Mn", "Me", "Cf", "Zl", "Zp")}
    # Hangul jungseong and jongseong: a terminal draws them into the syllable they follow.
    zero |= {c for r in ((0x1160, 0x11FF), (0xD7B0, 0xD7FF)) for c in range(r[0], r[1] + 1)}

    wide = set()
    for first, last in ranges_of(eaw, {"W", "F"}) + ranges_of(emoji, {"Emoji_Presentation"}):
        wide.update(range(first, last + 1))
    for first, last in unassigned_wide_blocks(eaw):
        wide.update(c for c in range(first, last + 1) if c not in cat)
    wide -= zero

    spaces = {c for c, k in cat.items() if k == "Zs"}

    sys.stdout.write(
        f"// Column widths from Unicode {version(eaw)}, written by tools/gen-widths.py: do not edit by hand.\n"
        "// Included by console/utf8.hpp inside namespace numeriad::utf8, after `range`.\n\n"
        + table("zero_width_ranges", "Characters that take no column: Mn, Me, Cf, Zl, Zp and the joining "
                "Hangul jamo.", merge(zero))
        + "\n"
        + table("wide_ranges", "Characters that take two columns: East Asian Width W and F, and "
                "Emoji_Presentation.", merge(wide))
        + "\n"
        + table("space_ranges", "The spaces (Zs).", merge(spaces))
    )


if __name__ == "__main__":
    main()
