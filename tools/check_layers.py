#!/usr/bin/env python3
"""Checks that every source file of a layer includes only its own layer and
the layers below it. (The link check programs catch calls that go upward;
this catches a header that would drag a higher layer's names in.)

Usage: check_layers.py SOURCE_DIR"""
import pathlib
import re
import sys

# Each folder and the project headers its files may include, by path prefix.
ALLOWED = {
    "base": ["base/"],
    "platform": ["base/", "platform/"],
    "storage": ["base/", "platform/files.h", "storage/"],
    "exchange": ["base/", "platform/files.h", "storage/", "exchange/"],
    "session": ["base/", "platform/files.h", "storage/", "session/"],
    "screen": ["base/", "platform/", "screen/"],
}
# The screens sit above the toolkit and the session and below the shell.
for screens in ("accounts", "register", "search", "printing", "help"):
    ALLOWED[screens] = ["base/", "platform/", "storage/", "session/", "screen/",
                        "accounts/", "register/", "search/", "printing/", "help/"]
# Files of a folder that belong to a lower layer of their own.
LOWER = {"platform/files.cpp": ["base/", "platform/files.h"],
         "platform/files.h": ["base/", "platform/files.h"]}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    faults = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(root).as_posix()
            permitted = LOWER.get(name, allowed)
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and not any(match.group(1).startswith(p) for p in permitted):
                    faults.append(f"{name}:{number}: includes {match.group(1)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
