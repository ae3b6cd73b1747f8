# tools/setup.sh against stand-ins for dpkg-query, id, sudo and apt-get: it
# installs exactly the missing packages of the set asked for, as root or
# through a sudo that needs no password, and otherwise stops with one line
# naming them and the command to run.
#     bash setup_test.sh <source folder>
src=${1:?usage: $0 <source folder>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pr-setup-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$scratch/bin"
# dpkg-query -W -f FORMAT PACKAGE...: "ii  NAME" for those in $INSTALLED.
cat >"$scratch/bin/dpkg-query" <<'SH'
#!/bin/bash
shift 3
for p in "$@"; do
  case " $INSTALLED " in *" $p "*) echo "ii  $p" ;; esac
done
SH
cat >"$scratch/bin/id" <<'SH'
#!/bin/bash
echo "$FAKE_UID"
SH
cat >"$scratch/bin/sudo" <<'SH'
#!/bin/bash
[ "$SUDO_WORKS" = 1 ] || exit 1
[ "$1" = -n ] && shift
[ "$1" = true ] && exit 0
echo "sudo $*" >>"$LOG"
SH
cat >"$scratch/bin/apt-get" <<'SH'
#!/bin/bash
echo "apt-get $*" >>"$LOG"
SH
chmod +x "$scratch/bin"/*
export PATH="$scratch/bin:$PATH" LOG="$scratch/log"

# setup <set> <uid> <sudo works>: runs the script; its status in $status,
# its standard error in $err, the commands it ran in $ran.
setup() {
  rm -f "$LOG"
  err=$(FAKE_UID=$2 SUDO_WORKS=$3 bash "$src/tools/setup.sh" "$1" 2>&1 >/dev/null)
  status=$?
  ran=$(cat "$LOG" 2>/dev/null)
}

# Everything there: nothing run, nothing said.
export INSTALLED="cmake make g++ libncurses-dev libgtest-dev libbenchmark-dev tmux python3 clang"
INSTALLED+=" libclang-rt-dev clang-format man-db groff-base dpkg-dev file lintian cups cups-client hledger ledger python3-pandas libreoffice-calc-nogui"
setup tests 1000 0
[ "$status" = 0 ] && [ -z "$err" ] && [ -z "$ran" ] || fail "all installed: status $status, '$err', '$ran'"

# The program's set lacks only what the program needs; the tests' set more.
export INSTALLED="make g++ python3 clang man-db"
setup program 0 0
[ "$status" = 0 ] || fail "as root: status $status: $err"
grep -qx "apt-get install -y -qq --no-install-recommends cmake libncurses-dev" <<<"$ran" ||
  fail "as root, program: ran '$ran'"
grep -q "apt-get update" <<<"$ran" || fail "as root: no apt-get update before installing"
setup tests 1000 1
[ "$status" = 0 ] || fail "with sudo: status $status: $err"
grep -qx "sudo apt-get install -y -qq --no-install-recommends cmake libncurses-dev libgtest-dev libbenchmark-dev tmux libclang-rt-dev clang-format groff-base dpkg-dev file lintian cups cups-client hledger ledger python3-pandas libreoffice-calc-nogui" <<<"$ran" ||
  fail "with sudo, tests: ran '$ran'"

# Neither root nor sudo: one line, status 1, nothing run.
setup program 1000 0
[ "$status" = 1 ] || fail "without root: status $status"
[ -z "$ran" ] || fail "without root it ran: $ran"
[ "$err" = "Pennyrol needs the Debian packages cmake libncurses-dev: sudo apt-get install cmake libncurses-dev" ] ||
  fail "without root it said: $err"

# Nothing to check with: the build goes on and will say what it lacks.
err=$(PATH=/nonexistent "$(command -v bash)" "$src/tools/setup.sh" tests 2>&1)
[ $? = 0 ] && [ -z "$err" ] || fail "without dpkg-query: '$err'"
echo "PASS: $(basename "$0")"
