# The printer file Pennyrol.Prn as a link out of the folder and as a FIFO:
# a printout ends the run at once with the one-line report naming the file
# and what it is; the file the link points at keeps its bytes, nobody reads
# the FIFO and the program does not wait on it, and the register is left
# alone.
source "$(dirname "$0")/lib.sh"

for kind in link fifo; do
  folder=$(pr_folder)
  PR_TESTS=$(dirname "$0") python3 - "$folder" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account as make_account, register, start_row
folder = sys.argv[1]
open(f"{folder}/Pennyrol.Dex", "wb").write(make_account("VISA", register="21121345"))
open(f"{folder}/21121345.Dat", "wb").write(register([start_row("01-01-90", 0),
                                                     ("02-03-90", b"PURC", "Books", -1250)]))
PY
  outside="$PR_TMP/outside-$kind"
  printf 'not a printout\n' >"$outside"
  case $kind in
    link) ln -s "$outside" "$folder/Pennyrol.Prn"; words="a symbolic link" ;;
    fifo) mkfifo "$folder/Pennyrol.Prn"; words="a FIFO" ;;
  esac
  cp "$folder/21121345.Dat" "$PR_TMP/register.before"

  pr_start 80 25 "$folder"
  pr_wait_for "Press any key..." || pr_fail "$kind: the title page did not appear"
  pr_keys Enter
  pr_wait_for "Account Index" || pr_fail "$kind: no account index"
  pr_keys Enter
  pr_wait_for "Print Options" || pr_fail "$kind: the register did not open"
  pr_keys F2
  pr_wait_for "Printing Options-" || pr_fail "$kind: no print dialog"
  pr_keys Enter
  pr_wait_for "Ready your printer and press" || pr_fail "$kind: no printer prompt"
  pr_keys Enter
  pr_wait_exit 5 || pr_fail "$kind: the printout did not end the run"
  [ "$PR_STATUS" = 1 ] || pr_fail "$kind: exit status $PR_STATUS, not 1"
  report=$(pr_capture | grep -v '^ *$')
  [ "$report" = "Pennyrol: error 75: not a plain file, but $words: Pennyrol.Prn" ] ||
    pr_fail "$kind: not the one-line report: $report"
  [ "$(cat "$outside")" = "not a printout" ] || pr_fail "$kind: the file outside changed"
  cmp -s "$folder/21121345.Dat" "$PR_TMP/register.before" || pr_fail "$kind: the register changed"
  case $kind in
    link) [ -L "$folder/Pennyrol.Prn" ] || pr_fail "link: the link was replaced" ;;
    fifo) [ -p "$folder/Pennyrol.Prn" ] || pr_fail "fifo: the FIFO was replaced" ;;
  esac
done
pr_pass
