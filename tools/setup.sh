#!/bin/bash
# Installs the Debian packages the program or the tests need, when missing.
#     tools/setup.sh program    what building and running the program needs
#     tools/setup.sh tests      that and what the tests need
# `make run`, `make test` and CI run it. Missing packages are installed with
# apt-get when we are root or sudo works without a password; otherwise it
# stops with one line naming them and the command that installs them.
set -euo pipefail

program=(cmake make g++ libncurses-dev)
# googletest and benchmark for the unit tests and benchmarks; tmux and
# python3 drive the terminal tests; clang and its runtime build the fuzz
# targets; clang-format checks the layout; man-db, groff-base, dpkg-dev,
# file and lintian check the manual page and the package; cups and
# cups-client give the printer tests a real print server and lp (cups
# brings the filter that prints text to PDF and pdfinfo, which reads the PDF
# back); hledger and ledger read the exported journal, and pandas and
# LibreOffice Calc (without its windows) the exported CSV.
tests=(libgtest-dev libbenchmark-dev tmux python3 clang libclang-rt-dev clang-format
       man-db groff-base dpkg-dev file lintian cups cups-client hledger ledger python3-pandas
       libreoffice-calc-nogui)

case "${1:-}" in
  program) wanted=("${program[@]}") ;;
  tests) wanted=("${program[@]}" "${tests[@]}") ;;
  *)
    echo "usage: $0 program|tests" >&2
    exit 2
    ;;
esac

# Not a Debian-style system: nothing to check with; the build will say what
# it lacks.
command -v dpkg-query >/dev/null || exit 0

missing=()
installed=$(dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)
for package in "${wanted[@]}"; do
  grep -q "^ii  *$package\$" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "Pennyrol needs the Debian packages ${missing[*]}: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq >&2
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
