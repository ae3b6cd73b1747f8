#!/usr/bin/env python3
"""Checks that every C++ file of the project is laid out as `.clang-format`
says, and names the files that are not, with the command that mends them.

Usage: check_format.py SOURCE_DIR"""
import os
import subprocess
import sys

# Every C++ file of the tree but the builds' folders (build*/, as
# .gitignore has them) and the old statement readers kept under
# fuzz/reference, which the fuzz target compares with the new ones as they
# were written, so they keep their own layout.
SKIPPED = [os.path.join("fuzz", "reference")]


def sources(root):
    """The project's .cpp and .h files, relative to `root`, in order."""
    def kept(folder):
        name = os.path.basename(folder)
        top = os.path.dirname(folder) == ""
        return not name.startswith(".") and not (top and name.startswith("build")) and folder not in SKIPPED

    found = []
    for parent, dirs, files in os.walk(root):
        relative = os.path.relpath(parent, root)
        relative = "" if relative == "." else relative
        dirs[:] = [d for d in dirs if kept(os.path.join(relative, d))]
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
