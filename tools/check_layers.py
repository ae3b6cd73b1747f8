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
    "files": ["base/", "files/"],
    "platform": ["base/", "files/", "platform/"],
    "storage": ["base/", "files/", "storage/"],
    "exchange": ["base/", "files/", "storage/", "exchange/"],
    "reports": ["base/", "files/", "storage/", "reports/"],
    "print_file": ["base/", "files/", "platform/platform.h", "platform/printer_command.h",
                   "platform/printouts.h", "print_file/"],
    "session": ["base/", "files/", "storage/", "session/"],
    "screen": ["base/", "platform/", "screen/"],
}
# The screens sit above the toolkit and the session and below the shell, and
# among themselves each calls only those below it: the register's window
# lines at the bottom, then printing, then the manual and the search, then
# the register screen, the account index on top (it hands the register to
# open back to the shell; its cards overview opens one itself and prints its
# list). The manual's topic table serves every screen, and the report
# figures lie below them all.
SCREENS_BELOW = ["base/", "files/", "platform/", "storage/", "session/", "screen/", "help/topics.h",
                 "reports/"]
ALLOWED["lines"] = SCREENS_BELOW + ["lines/"]
ALLOWED["printing"] = SCREENS_BELOW + ["lines/", "printing/"]
ALLOWED["help"] = SCREENS_BELOW + ["help/", "printing/"]
ALLOWED["search"] = SCREENS_BELOW + ["lines/", "search/", "printing/"]
ALLOWED["register"] = SCREENS_BELOW + ["lines/", "register/", "search/search.h", "printing/"]
ALLOWED["accounts"] = SCREENS_BELOW + ["accounts/", "register/register.h", "printing/printing.h"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    faults = []
    for folder, allowed in ALLOWED.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(root).as_posix()
            permitted = allowed
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and not any(match.group(1).startswith(p) for p in permitted):
                    faults.append(f"{name}:{number}: includes {match.group(1)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
