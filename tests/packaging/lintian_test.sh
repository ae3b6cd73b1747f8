# lintian passes the Debian package without an error or a warning.
#     bash lintian_test.sh <pennyrol binary> <source folder> <build folder>
build=${3:?usage: $0 <pennyrol binary> <source folder> <build folder>}

source "$(dirname "$0")/deb_lib.sh" "$build" lintian

# Every tag of severity warning or above fails the run; the informational
# and pedantic ones are shown but do not.
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1
status=$?
cat "$scratch/lintian.log"
[ "$status" = 0 ] || fail "lintian found errors or warnings (status $status)"
grep -E '^(E|W): ' "$scratch/lintian.log" && fail "lintian reported the lines above"
echo "PASS: $(basename "$0")"
