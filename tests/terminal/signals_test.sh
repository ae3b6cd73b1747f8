# Every signal from outside whose default ends the program (a kill, a
# hang-up, a timer, a resource limit, a broken pipe) ends the run as that
# signal does, with the terminal given back to the shell and the files as
# they were; at the title page of an empty folder no file is left either.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/signalled.sh"

for signal in TERM HUP INT QUIT; do
  folder=$(pr_folder)
  pr_start 80 25 "$folder"
  pr_wait_for "Press any key..." || pr_fail "SIG$signal: the title page did not appear"
  kill -s "$signal" "$(pr_pid)"
  pr_wait_exit || pr_fail "SIG$signal did not end the run"
  expected=$((128 + $(kill -l "$signal")))
  [ "$PR_STATUS" = "$expected" ] || pr_fail "SIG$signal: exit status $PR_STATUS, not $expected"
  pr_wait_for "$SIGNALLED_PROMPT" || pr_fail "SIG$signal: no shell prompt after the run"
  [ -z "$(ls "$folder")" ] || pr_fail "SIG$signal: left in the folder: $(ls "$folder")"
done

folder=$(signalled_folder)
for signal in HUP INT QUIT TERM USR1 USR2 ALRM PIPE VTALRM PROF XCPU IO PWR STKFLT RTMIN RTMAX; do
  signalled "$signal" "$folder"
done
pr_pass
