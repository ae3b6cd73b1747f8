#!/usr/bin/env python3
"""The test run of `make test`: the tests of each build folder through
CTest, then every fuzz target for a few seconds. Each suite runs whatever
the one before it gave, its output kept in a log; only the output of what
failed is shown. The last line sums every suite: "N passed, N failed" (and
", N skipped"), and the status is 1 when anything failed.

Usage: run_tests.py --jobs N [--fuzz FOLDER SECONDS] BUILD_FOLDER..."""
import argparse
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# The last lines of a failed test's output that are shown.
SHOWN_LINES = 80


def show_tail(title, text):
    lines = text.rstrip("\n").split("\n")
    print(f"---- {title} ----")
    if len(lines) > SHOWN_LINES:
        print(f"[... {len(lines) - SHOWN_LINES} lines before ...]")
    print("\n".join(lines[-SHOWN_LINES:]), flush=True)


def run_ctest(folder, jobs):
    """Runs CTest in `folder`; returns (passed, failed, skipped)."""
    testing = pathlib.Path(folder, "Testing")
    testing.mkdir(parents=True, exist_ok=True)
    log, junit = testing / "make_test.log", testing / "make_test.xml"
    junit.unlink(missing_ok=True)
    print(f"{folder}: running its tests (log: {log})", flush=True)
    with open(log, "w", encoding="utf-8") as out:
        subprocess.run(["ctest", "-j", str(jobs), "--output-junit", str(junit.resolve())],
                       cwd=folder, stdout=out, stderr=subprocess.STDOUT, check=False)
    try:
        suite = ElementTree.parse(junit).getroot()
    except (OSError, ElementTree.ParseError) as error:
        show_tail(f"{folder}: CTest gave no results ({error})", log.read_text(errors="replace"))
        return 0, 1, 0
    failed = skipped = passed = 0
    for case in suite.iter("testcase"):
        status = case.get("status", "")
        if status == "fail" or case.find("failure") is not None:
            failed += 1
            output = "".join(part.text or "" for part in case.iter("system-out"))
            show_tail(f"FAILED: {case.get('name')}", output)
        elif status in ("notrun", "disabled") or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1
    print(f"{folder}: {summary(passed, failed, skipped)}", flush=True)
    return passed, failed, skipped


def run_fuzz(folder, seconds):
    """Runs every fuzz target; returns (passed, failed, 0)."""
    log = pathlib.Path(folder, "make_test_fuzz.log")
    print(f"{folder}: running each fuzz target for {seconds} s (log: {log})", flush=True)
    script = pathlib.Path(__file__).resolve().parent.parent / "fuzz" / "run.sh"
    with open(log, "w", encoding="utf-8") as out:
        code = subprocess.run(["bash", str(script), folder, str(seconds)], stdout=out,
                              stderr=subprocess.STDOUT, check=False).returncode
    text = log.read_text(errors="replace")
    passed = len(re.findall(r"^fuzz_\w+: \d+ executions", text, re.M))
    failed = len(re.findall(r"^fuzz_\w+ FAILED", text, re.M))
    if code != 0 and failed == 0:
        failed = 1
    if failed:
        show_tail("FAILED: the fuzz run", text)
    print(f"{folder}: {summary(passed, failed, 0)}", flush=True)
    return passed, failed, 0


def summary(passed, failed, skipped):
    text = f"{passed} passed, {failed} failed"
    return text + (f", {skipped} skipped" if skipped else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--fuzz", nargs=2, metavar=("FOLDER", "SECONDS"))
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    totals = [0, 0, 0]
    results = [run_ctest(folder, args.jobs) for folder in args.folders]
    if args.fuzz:
        results.append(run_fuzz(*args.fuzz))
    for result in results:
        totals = [a + b for a, b in zip(totals, result)]
    print(summary(*totals), flush=True)
    return 1 if totals[1] else 0


if __name__ == "__main__":
    sys.exit(main())
