#!/usr/bin/env python3
"""Checks that every C++ file of the project is laid out as `.clang-format`
says, and names the files that are not, with the command that mends them.

Usage: check_format.py SOURCE_DIR"""
import os
import subprocess
import sys

# The folders of the program, its tests, benchmarks and fuzz targets. The
# old statement readers kept under fuzz/reference are compared with the new
# ones as they were written, so they keep their own layout.
FOLDERS = ["accounts", "base", "bench", "exchange", "files", "fuzz", "help", "lines", "platform",
           "print_file", "printing", "register", "reports", "screen", "search", "session", "shell",
           "storage", "tests", "tools"]
SKIPPED = [os.path.join("fuzz", "reference")]


def sources(root):
    """The project's .cpp and .h files, relative to `root`, in order."""
    found = []
    for folder in FOLDERS:
        for parent, dirs, files in os.walk(os.path.join(root, folder)):
            relative = os.path.relpath(parent, root)
            dirs[:] = [d for d in dirs if os.path.join(relative, d) not in SKIPPED]
            found += [os.path.join(relative, f) for f in files if f.endswith((".cpp", ".h"))]
    return sorted(found)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    files = sources(root)
    try:
        result = subprocess.run(["clang-format", "--dry-run", "--Werror", *files], cwd=root,
                                capture_output=True, text=True)
    except FileNotFoundError:
        print("clang-format is not installed: tools/setup.sh tests installs it")
        return 1
    if result.returncode == 0:
        return 0
    wrong = sorted({line.split(":", 1)[0] for line in result.stderr.splitlines()
                    if ": error:" in line})
    for name in wrong:
        print(f"{name}: not laid out as .clang-format says")
    print("mend with: clang-format -i " + " ".join(wrong))
    return 1


if __name__ == "__main__":
    sys.exit(main())
