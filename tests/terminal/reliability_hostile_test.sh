# A register whose descriptions and types hold escape sequences and other
# control bytes (window title, alternate screen, reset, shift-out with the
# line-drawing set, 8-bit CSI, mouse and insert modes, DCS): in a real
# terminal every byte shows as its code page 437 glyph, the terminal's state
# (title, modes, character set) stays as the program set it, and after the
# run the terminal is handed back in its ordinary state.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
PR_TESTS=$(dirname "$0") python3 - "$folder" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account as make_account, register, start_row
folder = sys.argv[1]
account = make_account("HOSTILE", register="00000001")
rows = [
    (b"\x1b]0;PWNED\x07\x1b]2;PWNED\x07", b"PURC"),
    (b"\x1b[?1049l\x1b[2J\x1bc\x1b[?25l", b"\x1b[5m"),
    (b"\x0e\x1b(0qqqq\x0f\x9b2J\x9d0;X\x9c", b"\x07\x07\x08\x7f"),
    (b"\x1b[?1000h\x1b[4h\x1b[?6h\x1b[?7l\x1b=\x1bP+q\x1b\\", b"OD  "),
]
data = register([start_row("01-01-90", 0)] +
                [(b"01-0%d-90" % (n + 1), kind, text, -n) for n, (text, kind) in enumerate(rows, start=1)])
open(folder + "/Pennyrol.Dex", "wb").write(account)
open(folder + "/00000001.Dat", "wb").write(data)
PY
cp "$folder/00000001.Dat" "$PR_TMP/register.before"

# After the program, the terminal's character set shows in plain text:
# "qx" stays "qx" unless the line-drawing set was left switched on.
real_bin=$PR_BIN
PR_BIN=$PR_TMP/run-then-print.sh
printf '#!/bin/bash\n%q "$@"\nstatus=$?\nprintf "after the run: qx\\n"\nexit $status\n' "$real_bin" >"$PR_BIN"
chmod +x "$PR_BIN"

# The title, the screen and the terminal modes as tmux sees them.
state() {
  pr_tmux display-message -p -t pr \
    'title=#{pane_title} alternate=#{alternate_on} insert=#{insert_flag} mouse=#{mouse_any_flag} origin=#{origin_flag} wrap=#{wrap_flag}'
}

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
before=$(state)
pr_keys Enter
pr_wait_for "HOSTILE" || pr_fail "the account index did not show the account"
pr_keys Enter
pr_wait_for "Start of Electronic Register" || pr_fail "the register did not open"
sleep 0.3

pr_expect_at 10 18 "←]0;PWNED•←]2;PWNED•                "
pr_expect_at 11 18 "←[?1049l←[2J←c←[?25l                "
pr_expect_at 12 18 "♫←(0qqqq☼¢2J¥0;X£                   "
pr_expect_at 13 18 "←[?1000h←[4h←[?6h←[?7l←=←P+q←\\     "
pr_expect_at 11 13 "←[5m"
pr_expect_at 12 13 "••◘⌂"
# The rest of the screen where the program drew it.
pr_expect_at 2 4 "Pennyrol v1.2"
pr_expect_at 13 3 "║01-05-90│"
pr_expect_at 13 54 "│"
pr_expect_cell 13 78 "║ 4 0"
pr_expect_at 23 59 "║Esc║║Account Index║"
during=$(state)
[ "$during" = "$before" ] || pr_fail "the terminal's state changed: '$before' became '$during'"

pr_keys Escape
pr_wait_at 2 35 "Account Index" || pr_fail "Esc did not lead back to the account index"
pr_keys Escape
pr_wait_for "y/n" || pr_fail "no quit question"
pr_keys y
pr_wait_exit || pr_fail "the program did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
pr_wait_for "after the run" || pr_fail "nothing shown after the run"
pr_shows "after the run: qx" || pr_fail "the line-drawing set stayed on: $(pr_capture | grep after)"
after=$(state)
title_before=${before%% alternate=*}
[ "$after" = "$title_before alternate=0 insert=0 mouse=0 origin=0 wrap=1" ] ||
  pr_fail "the terminal was not handed back in its ordinary state: '$after'"
cmp -s "$folder/00000001.Dat" "$PR_TMP/register.before" || pr_fail "the register file changed"
pr_pass
