#!/usr/bin/python3
"""Packs the Windows files that `cmake --install` put in STAGE into ZIP, under one folder FOLDER/, the same
bytes from any machine, path, clock or umask: the entries in name order, each dated SOURCE_DATE_EPOCH
(in UTC), the exe rwxr-xr-x and every other file rw-r--r--, deflated at level 9, with no extra fields.

    windows-zip.py STAGE ZIP FOLDER SOURCE_DATE_EPOCH
"""
import os
import sys
import time
import zipfile

stage, target, folder, epoch = sys.argv[1:]
stamp = time.gmtime(int(epoch))[:6]
if stamp[0] < 1980:
    sys.exit(f"windows-zip.py: SOURCE_DATE_EPOCH {epoch} is before 1980, which a zip cannot date")

files = []
for where, dirs, names in os.walk(stage):
    for name in names:
        path = os.path.join(where, name)
        files.append(os.path.relpath(path, stage).replace(os.sep, "/"))
if not files:
    sys.exit(f"windows-zip.py: {stage} is empty")


def entry(name, mode):
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.create_system = 3  # the modes below are Unix ones
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED if not name.endswith("/") else zipfile.ZIP_STORED
    return info


folders = {"/".join(f.split("/")[:i]) + "/" for f in files for i in range(1, f.count("/") + 1)}
with zipfile.ZipFile(target + ".part", "w") as archive:
    for name in sorted(folders | set(files) | {""}):
        if name == "" or name.endswith("/"):
            archive.writestr(entry(f"{folder}/{name}", 0o40755), b"")
            continue
        with open(os.path.join(stage, name), "rb") as f:
            data = f.read()
        mode = 0o100755 if name.endswith(".exe") else 0o100644
        archive.writestr(entry(f"{folder}/{name}", mode), data, compresslevel=9)
os.replace(target + ".part", target)
