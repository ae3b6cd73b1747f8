# A second copy of the program started in a folder where one is already
# running is refused at once: it says so on its error output, ends with
# status 1, touches neither the terminal nor any file, and the first copy
# goes on undisturbed. Once the first copy has ended the folder is free.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
PR_TESTS=$(dirname "$0") python3 - "$folder" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account as make_account, register, start_row
folder = sys.argv[1]
account = make_account("VISA", password="secret", register="00000001")
start = register([start_row("01-01-90", 0)])
open(folder + "/Pennyrol.Dex", "wb").write(account)
open(folder + "/00000001.Dat", "wb").write(start)
PY
snapshot() { (cd "$folder" && ls -lA --time-style=full-iso && md5sum -- *); }

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_at 2 35 "Account Index" || pr_fail "the account index did not appear"
before=$(snapshot)
screen_before=$(pr_capture)

for args in "" "secret" "-- --help-not-an-option"; do
  (cd "$folder" && timeout 10 "$PR_BIN" $args </dev/null >"$PR_TMP/out" 2>"$PR_TMP/err")
  status=$?
  [ "$status" = 1 ] || pr_fail "second copy ($args): exit status $status, not 1"
  [ ! -s "$PR_TMP/out" ] || pr_fail "second copy ($args) wrote to its output: $(cat "$PR_TMP/out")"
  grep -q "another copy is already working in this folder" "$PR_TMP/err" ||
    pr_fail "second copy ($args) did not say why: $(cat "$PR_TMP/err")"
  [ "$(wc -l <"$PR_TMP/err")" = 1 ] || pr_fail "second copy ($args): more than one line: $(cat "$PR_TMP/err")"
  [ "$(snapshot)" = "$before" ] || pr_fail "second copy ($args) changed the folder: $(diff <(echo "$before") <(snapshot))"
done
[ "$(pr_capture)" = "$screen_before" ] || pr_fail "the first copy's screen changed"

# The first copy still answers and ends normally; then the folder is free.
pr_keys Enter
pr_wait_for "Start of Electronic Register" || pr_fail "the first copy stopped answering"
pr_keys Escape
pr_wait_at 2 35 "Account Index" || pr_fail "the first copy did not come back to its index"
pr_keys Escape
pr_wait_for "y/n" || pr_fail "no quit question"
pr_keys y
pr_wait_exit || pr_fail "the first copy did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "the first copy ended with status $PR_STATUS"
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "a new copy could not start once the first had ended"
pr_keys Enter
pr_wait_at 2 35 "Account Index" || pr_fail "the new copy did not reach its index"
pr_keys Escape
pr_wait_for "y/n" || pr_fail "no quit question in the new copy"
pr_keys y
pr_wait_exit || pr_fail "the new copy did not end"
pr_pass
