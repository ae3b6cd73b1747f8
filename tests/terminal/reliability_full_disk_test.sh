# Writes that fail for real: the program runs under a file-size limit
# (ulimit -f) smaller than the file a change must write. The change fails
# part-way through writing its temporary file; the run ends with the
# one-line fatal error report, the terminal is handed back in its ordinary
# state, every data file is as before, and the next start goes on from them.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
# A register of 600 records (38,400 bytes) and an index of 170 accounts
# (34,000 bytes): both larger than the 32 KiB the runs may write.
PR_TESTS=$(dirname "$0") python3 - "$folder" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account, register, start_row
folder = sys.argv[1]
index = b"".join(account(b"CARD%03d" % n, register=b"%08d" % (n + 1)) for n in range(170))
data = register([start_row("01-01-90", 0)] +
                [("02-01-90", "PURC", b"item %d" % n, -100) for n in range(599)])
open(folder + "/Pennyrol.Dex", "wb").write(index)
open(folder + "/00000001.Dat", "wb").write(data)
PY
mkdir "$PR_TMP/before"
cp "$folder"/* "$PR_TMP/before/"

real_bin=$PR_BIN
PR_BIN=$PR_TMP/limited.sh
printf '#!/bin/bash\nulimit -f 32\nexec %q "$@"\n' "$real_bin" >"$PR_BIN"
chmod +x "$PR_BIN"

# The terminal's modes as tmux sees them.
state() {
  pr_tmux display-message -p -t pr \
    'alternate=#{alternate_on} cursor=#{cursor_flag} insert=#{insert_flag} keypad=#{keypad_cursor_flag}'
}

# Checks the end of a failed run: status, report, terminal and files.
check_failed_run() {
  local what=$1
  pr_wait_exit || pr_fail "$what: the program did not end"
  [ "$PR_STATUS" = 1 ] || pr_fail "$what: exit status $PR_STATUS, not 1"
  pr_wait_for "Pennyrol: error 61: " || pr_fail "$what: no fatal error report"
  local report
  report=$(pr_capture | grep -v '^ *$')
  [ "$(echo "$report" | wc -l)" = 1 ] || pr_fail "$what: more than the one-line report left: $report"
  case "$report" in
    *Temp.D*) ;;
    *) pr_fail "$what: the report does not name the file: $report" ;;
  esac
  [ "$(state)" = "alternate=0 cursor=1 insert=0 keypad=0" ] ||
    pr_fail "$what: the terminal was not handed back: $(state)"
  local name
  for name in Pennyrol.Dex 00000001.Dat; do
    cmp -s "$folder/$name" "$PR_TMP/before/$name" || pr_fail "$what: $name changed"
  done
  ls "$folder" | grep -qvE '^(Pennyrol\.Dex|00000001\.Dat|Temp\.(Dat|Dex))$' &&
    pr_fail "$what: unexpected files: $(ls "$folder")"
  return 0
}

# A purchase added to the large register: the rewrite cannot be written.
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_at 2 35 "Account Index" || pr_fail "the account index did not appear"
pr_keys Enter
pr_wait_for "item 598" || pr_fail "the register did not open"
pr_keys IC
pr_wait_for "Transaction date-" || pr_fail "no add dialog"
pr_type "12-31-90"
pr_wait_for "12-31-90" || pr_fail "the date did not show"
pr_keys Enter
pr_wait_for "Type transaction-" || pr_fail "no type step"
pr_keys Enter
pr_wait_for "Description-" || pr_fail "no description step"
pr_type "tea"
pr_keys Enter
pr_wait_for "Amount" || pr_fail "no amount step"
pr_type "5"
pr_keys Enter
check_failed_run "adding a transaction"

# A new account inserted into the large index.
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear again"
pr_keys Enter
pr_wait_at 2 35 "Account Index" || pr_fail "the account index did not appear again"
pr_keys IC
pr_wait_for "VISA, Gasoline" || pr_fail "no account form"
pr_type "BANK"
pr_keys F10
check_failed_run "inserting an account"

# Without the limit the next start finds the files whole: the register
# opens with its 600 records and nothing of the failed rewrites is left.
PR_BIN=$real_bin
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the next start did not show its title page"
pr_keys Enter
pr_wait_at 9 61 "  1 of 170" || pr_fail "the next start did not count 170 accounts"
pr_keys Enter
pr_wait_for "item 598" || pr_fail "the register did not open on the next start"
pr_keys Escape
pr_wait_at 2 35 "Account Index" || pr_fail "no way back to the index"
pr_keys Escape
pr_wait_for "y/n" || pr_fail "no quit question"
pr_keys y
pr_wait_exit || pr_fail "the next start did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "the next start ended with status $PR_STATUS"
for name in Pennyrol.Dex 00000001.Dat; do
  cmp -s "$folder/$name" "$PR_TMP/before/$name" || pr_fail "the next start changed $name"
done
[ "$(ls "$folder")" = "$(ls "$PR_TMP/before")" ] || pr_fail "left in the folder: $(ls "$folder")"
pr_pass
