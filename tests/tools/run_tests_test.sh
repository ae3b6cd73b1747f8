# tools/run_tests.py, the test run of `make test`, against a stand-in ctest
# and stand-in fuzz targets: every suite runs even after one that failed,
# only the output of what failed is shown, and the last line sums them all.
#     bash run_tests_test.sh <source folder>
src=${1:?usage: $0 <source folder>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pr-run-tests-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$scratch/out" ] && cat "$scratch/out" >&2
  exit 1
}

mkdir -p "$scratch/bin" "$scratch/good" "$scratch/bad" "$scratch/fuzz/fuzz"
# ctest -j N --output-junit FILE: the results kept in the folder's junit.xml.
cat >"$scratch/bin/ctest" <<'SH'
#!/bin/bash
echo "chatter of every test"
cp junit.xml "$4"
SH
cat >"$scratch/good/junit.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite tests="3" failures="0">
  <testcase name="A.one" status="run"><system-out>Pennyrol: error 6: an expected refusal</system-out></testcase>
  <testcase name="A.two" status="run"/>
  <testcase name="terminal.cups" status="notrun"><skipped message="SKIPPED: no cupsd"/></testcase>
</testsuite>
XML
cat >"$scratch/bad/junit.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite tests="2" failures="1">
  <testcase name="B.one" status="run"/>
  <testcase name="B.broken" status="fail"><failure message="Failed"/><system-out>expected 3, got 4</system-out></testcase>
</testsuite>
XML
# Every target fuzz/run.sh runs by default gets its stand-in.
targets=$(sed -n 's/.*|| targets=(\(.*\))$/\1/p' "$src/fuzz/run.sh")
[ -n "$targets" ] || fail "the fuzz targets of fuzz/run.sh were not found"
for target in $targets; do
  printf '#!/bin/bash\necho "#2 INITED cov: 12 ft: 3"\necho "stat::number_of_executed_units: 7"\necho "fatal end seen: Pennyrol: error 62: an expected end"\n' \
    >"$scratch/fuzz/fuzz/fuzz_$target"
done
printf '#!/bin/bash\necho "==1== ERROR: AddressSanitizer: heap-buffer-overflow"\nexit 1\n' >"$scratch/fuzz/fuzz/fuzz_ofx"
chmod +x "$scratch/bin/ctest" "$scratch/fuzz/fuzz"/*

run() {
  status=0
  PATH="$scratch/bin:$PATH" python3 "$src/tools/run_tests.py" --jobs 2 "$@" >"$scratch/out" 2>&1 || status=$?
}

run "$scratch/good"
[ "$status" = 0 ] || fail "a run without failures ended with $status"
[ "$(tail -1 "$scratch/out")" = "2 passed, 0 failed, 1 skipped" ] || fail "the last line"
grep -q "expected refusal\|chatter" "$scratch/out" && fail "the output of passing tests was shown"

run --fuzz "$scratch/fuzz" 1 "$scratch/bad" "$scratch/good"
[ "$status" = 1 ] || fail "a run with failures ended with $status"
# The bad suite's one pass, the good suite's two, every fuzz target but fuzz_ofx.
passed=$((3 + $(wc -w <<<"$targets") - 1))
[ "$(tail -1 "$scratch/out")" = "$passed passed, 2 failed, 1 skipped" ] || fail "the last line"
grep -q "expected 3, got 4" "$scratch/out" || fail "the failed test's output was not shown"
grep -q "heap-buffer-overflow" "$scratch/out" || fail "the failed fuzz target's output was not shown"
grep -q "fuzz_ofx FAILED" "$scratch/out" || fail "the failed fuzz target was not named"
grep -q "^$scratch/good: 2 passed, 0 failed, 1 skipped" "$scratch/out" || fail "the suite after a failed one did not run"

# A suite whose CTest gives no results counts as failed.
rm "$scratch/good/junit.xml"
run "$scratch/good"
[ "$status" = 1 ] && [ "$(tail -1 "$scratch/out")" = "0 passed, 1 failed" ] || fail "a suite without results"
echo "PASS: run_tests_test.sh"
