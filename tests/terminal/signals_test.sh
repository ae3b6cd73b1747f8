# SIGTERM, SIGHUP, SIGINT and SIGQUIT end the run with the terminal given back: no
# trace of the program's screen is left and the status tells of the signal.
source "$(dirname "$0")/lib.sh"

for signal in TERM HUP INT QUIT; do
  folder=$(pr_folder)
  pr_start 80 25 "$folder"
  pr_wait_for "Press any key..." || pr_fail "SIG$signal: the title page did not appear"
  pid=$(pr_pid)
  [ -n "$pid" ] || pr_fail "SIG$signal: no program process found"
  kill -s "$signal" "$pid"
  pr_wait_exit || pr_fail "SIG$signal did not end the run"
  expected=$((128 + $(kill -l "$signal")))
  [ "$PR_STATUS" = "$expected" ] || pr_fail "SIG$signal: exit status $PR_STATUS, not $expected"
  leftover=$(pr_capture | tr -d ' \n')
  [ -z "$leftover" ] || pr_fail "SIG$signal: left on the terminal: $leftover"
  [ -z "$(ls "$folder")" ] || pr_fail "SIG$signal: left in the folder: $(ls "$folder")"
done
pr_pass
