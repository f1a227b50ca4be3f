#!/bin/sh
# Makes numeriad-mono.woff2: Debian's NanumGothicCoding cut down to ASCII and the Hangul syllables and
# letters the game's texts use, renamed as the font's licence asks of a modified version (OFL.txt).
# Run again after the game's texts change: sh web/assets/font.sh (it installs the font line of tools/packages).
set -eu
here=$(dirname "$0")
root=$here/../..
sh "$root/tools/install.sh" --for font
source=/usr/share/fonts/truetype/nanum/NanumGothicCoding.ttf
text=$(mktemp)
trap 'rm -f "$text"' EXIT
cat "$root"/console/*.[ch]pp "$root"/common/*.[ch]pp "$root"/journey/*.[ch]pp "$root"/finales/*.[ch]pp \
    "$root"/temple/*.[ch]pp "$root"/driver/*.[ch]pp > "$text"
/usr/bin/python3 - "$source" "$text" "$here/numeriad-mono.woff2" <<'PY'
import sys
from fontTools import subset
from fontTools.ttLib import TTFont

source, text_file, out = sys.argv[1:]
text = open(text_file, encoding='utf-8').read()
# Hangul syllables and compatibility letters (the startled Ragniche's mark), plus printable ASCII.
wanted = {c for c in text if 0xAC00 <= ord(c) <= 0xD7A3 or 0x3131 <= ord(c) <= 0x318E}
wanted |= {chr(c) for c in range(0x20, 0x7F)}
options = subset.Options()
options.flavor = 'woff2'
options.layout_features = []
options.name_IDs = ['*']
options.notdef_outline = True
font = TTFont(source)
subsetter = subset.Subsetter(options)
subsetter.populate(text=''.join(sorted(wanted)))
subsetter.subset(font)
# A modified version may not carry the reserved names.
for record in font['name'].names:
    if record.nameID in (1, 4, 16, 21):
        record.string = 'Numeriad Mono'
    elif record.nameID == 6:
        record.string = 'NumeriadMono'
    elif record.nameID == 3:
        record.string = 'Numeriad Mono; subset of NanumGothicCoding 2.5'
font.flavor = 'woff2'
font.save(out)
print(len(wanted) - 95, 'Hangul characters')
PY
