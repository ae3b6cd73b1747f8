# What the signal tests share: a signal sent to the program in its register
# must end it as that signal does, with the terminal given back to the
# shell (normal screen, cursor shown, cooked modes) and the files as they
# were. Sourced after lib.sh.

# The prompt of the shell the pane runs once the program has ended.
SIGNALLED_PROMPT='given-back$ '
PR_AFTER="PS1='$SIGNALLED_PROMPT' exec sh -i"

# A folder with one account and its register, and its snapshot.
signalled_folder() {
  local folder
  folder=$(pr_folder)
  pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(account("VISA", number="4000", register="21121345"))
open(f"{folder}/21121345.Dat", "wb").write(register([
    start_row("01-01-90", 0), ("02-03-90", b"PURC", "Books", -1250)]))
PY
  echo "$folder"
}

# signalled <signal name> <folder>: the program in the folder's register
# gets the signal; then every check.
signalled() {
  local signal=$1 folder=$2 before pid expected state leftover modes word
  before=$(pr_snapshot "$folder")
  pr_start 80 25 "$folder"
  pr_open_register
  pr_wait_for "Books" || pr_fail "SIG$signal: the register lacks its records"
  pid=$(pr_pid)
  [ -n "$pid" ] || pr_fail "SIG$signal: no program process found"
  kill -s "$signal" "$pid"
  pr_wait_exit || pr_fail "SIG$signal did not end the run"
  expected=$((128 + $(kill -l "$signal")))
  [ "$PR_STATUS" = "$expected" ] || pr_fail "SIG$signal: exit status $PR_STATUS, not $expected"
  pr_wait_for "$SIGNALLED_PROMPT" || pr_fail "SIG$signal: no shell prompt after the run"
  state=$(pr_tmux display-message -p -t pr '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}')
  [ "$state" = "0 1 0" ] || pr_fail "SIG$signal: terminal not given back (alternate, cursor, keypad: $state)"
  leftover=$(pr_capture | tr -d ' \n')
  [ "$leftover" = "${SIGNALLED_PROMPT% }" ] || pr_fail "SIG$signal: left on the terminal: $leftover"
  # The shell reads its line in the terminal's own cooked mode: typed text
  # shows, Enter ends the line, and the modes are the shell's.
  pr_type "stty -a; echo stty-done"
  pr_keys Enter
  pr_wait_for "stty-done" || pr_fail "SIG$signal: the shell did not take a typed line"
  pr_wait_at 1 1 "${SIGNALLED_PROMPT}stty -a; echo stty-done" 2 ||
    pr_fail "SIG$signal: the typed line did not show as typed"
  modes=" $(pr_capture | tr '\n' ' ') "
  for word in icanon echo isig icrnl opost onlcr; do
    case "$modes" in
      *" -$word "*) pr_fail "SIG$signal: the terminal is left -$word" ;;
      *" $word "*) ;;
      *) pr_fail "SIG$signal: stty does not show $word" ;;
    esac
  done
  [ "$(pr_snapshot "$folder")" = "$before" ] ||
    pr_fail "SIG$signal: the files changed: $(diff <(echo "$before") <(pr_snapshot "$folder"))"
}
