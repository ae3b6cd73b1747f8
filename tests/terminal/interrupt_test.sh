# Ctrl-C ends the run at once wherever it is typed, the size notice and a
# printer command that hangs included: exit status 130, the terminal given back (normal screen, cursor
# shown, no trace of the program's screen) and the files as they were.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(account("VISA", number="4000", register="21121345"))
open(f"{folder}/21121345.Dat", "wb").write(register([
    start_row("01-01-90", 0), ("02-03-90", b"PURC", "Books", -1250)]))
PY
before=$(pr_snapshot "$folder")

# interrupted <where> [rows]: Ctrl-C, then the checks.
interrupted() {
  pr_keys C-c
  pr_wait_exit || pr_fail "$1: Ctrl-C did not end the run"
  [ "$PR_STATUS" = 130 ] || pr_fail "$1: exit status $PR_STATUS, not 130"
  leftover=$(pr_capture | tr -d ' \n')
  [ -z "$leftover" ] || pr_fail "$1: left on the terminal: $leftover"
  state=$(pr_tmux display-message -p -t pr '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')
  [ "$state" = "0 1 0" ] || pr_fail "$1: terminal not given back (alternate, cursor, keypad: $state)"
  [ "$(pr_snapshot "$folder")" = "$before" ] || pr_fail "$1: the files changed: $(diff <(echo "$before") <(snapshot))"
}

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "no title page"
interrupted "title page"

pr_start 80 23 "$folder"
pr_wait_for "Please make it larger." || pr_fail "no size notice"
interrupted "size notice"

# In the register, and in the date field of a new transaction.
for where in register "entry field"; do
  pr_start 80 25 "$folder"
  pr_open_register
  pr_wait_for "Books" || pr_fail "$where: the register lacks its records"
  if [ "$where" = "entry field" ]; then
    pr_keys IC
    pr_wait_for "Transaction date-" || pr_fail "no date question"
    pr_type "3/4"
  fi
  interrupted "$where"
done

# While a printer command hangs: the run ends at once, not when the command
# is given up on, and the command does not outlive it.
PR_ENV=(PENNYROL_PRINTER="sleep 397")
pr_start 80 25 "$folder"
pr_open_register
pr_wait_for "Print Options" || pr_fail "no register to print"
pr_keys F2
pr_wait_for "Printing Options-" || pr_fail "no print dialog"
pr_keys Enter
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt"
pr_keys Enter
pr_poll 5 pgrep -x -f "sleep 397" >/dev/null || pr_fail "the printer command did not start"
interrupted "printer command"
pgrep -x -f "sleep 397" >/dev/null && pr_fail "the printer command outlived the run"
pr_pass
