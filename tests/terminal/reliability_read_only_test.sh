# A folder that cannot be written, in a real terminal: the working folder
# bind-mounted read-only onto itself in a mount namespace of the program's
# own (root passes every permission check, but not a read-only mount). The
# run ends before the title page with status 1, the terminal handed back and
# the one line naming the folder; the index in it is unchanged.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
PR_TESTS=$(dirname "$0") python3 - "$folder" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account as make_account
open(sys.argv[1] + "/Pennyrol.Dex", "wb").write(make_account("VISA", register="21121345"))
PY
cp "$folder/Pennyrol.Dex" "$PR_TMP/index.before"

# The mount is made, and checked, where the program will run.
probe='mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && ! touch "$0/probe" 2>/dev/null'
if ! unshare -m --propagation private sh -c "$probe" "$folder" 2>/dev/null; then
  echo "SKIPPED: no read-only bind mount can be made here (needs root and unshare)"
  pr_pass
fi
real_bin=$PR_BIN
PR_BIN=$PR_TMP/read-only-run.sh
printf '#!/bin/bash\nexec unshare -m --propagation private sh -c %q "$PWD" %q "$@"\n' \
  "$probe"' && cd "$0" && exec "$@"' "$real_bin" >"$PR_BIN"
chmod +x "$PR_BIN"

# Wide enough for the report to stand on one row.
pr_start 200 25 "$folder"
pr_wait_exit || pr_fail "the run did not end"
[ "$PR_STATUS" = 1 ] || pr_fail "exit status $PR_STATUS, not 1"
report=$(pr_capture | grep -v '^ *$')
expected="Pennyrol: error 70: this folder cannot be written: Pennyrol.Dex cannot be opened for writing (Read-only file system) in $folder"
[ "$report" = "$expected" ] || pr_fail "not the one line naming the folder: $report"
cmp -s "$folder/Pennyrol.Dex" "$PR_TMP/index.before" || pr_fail "the index changed"
[ "$(ls "$folder")" = "Pennyrol.Dex" ] || pr_fail "the folder changed: $(ls "$folder")"
pr_pass
