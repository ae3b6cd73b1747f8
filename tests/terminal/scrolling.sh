# What the scrolling tests share: a register of 30 records browsed a line
# and a page at a time, each screen compared with the same screen drawn
# afresh. Sourced after lib.sh; `browse` is the test.

SCROLLING_FOLDER=$(pr_folder)
pr_make_files "$SCROLLING_FOLDER" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(account("VISA", number="4000", register="21121345"))
rows = [start_row("01-01-90", -12550)]
for k in range(2, 31):
    amount = 25000 if k % 10 == 0 else -(1000 + k * 37 % 9000)
    rows.append((f"01-{k:02d}-90", b"PAYM" if amount > 0 else b"PURC", f"PURCHASE NUMBER {k}", amount))
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY

# The pane with its colours, once it has stopped changing.
settled() {
  local before now
  before=$(pr_capture_colours)
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.1
    now=$(pr_capture_colours)
    [ "$now" = "$before" ] && break
    before=$now
  done
  echo "$now" | python3 "$PR_LIB_DIR/screen_grab.py" dump
}

# same_as_fresh <what> <cols> <rows>: the pane now equals the same screen
# drawn afresh (the window resized away and back forces a full drawing).
same_as_fresh() {
  local scrolled fresh
  scrolled=$(settled)
  pr_resize $(($2 + 1)) "$3"
  pr_wait_for "Print Options" || pr_fail "$1: no register after a resize"
  pr_resize "$2" "$3"
  fresh=$(settled)
  [ "$scrolled" = "$fresh" ] ||
    pr_fail "$1: the scrolled screen differs from the same drawn afresh: $(diff <(echo "$scrolled") <(echo "$fresh"))"
}

# True when the pane (with its colours) differs from the capture given.
differs_from() {
  [ "$(pr_capture_colours)" != "$1" ]
}

# press <key> [times]: each press waits for its effect, so that no key
# lands while the program is busy (it drops such keys).
press() {
  local before n
  for ((n = 0; n < ${2:-1}; n++)); do
    before=$(pr_capture_colours)
    pr_keys "$1"
    pr_poll 5 differs_from "$before" || pr_fail "$1 had no effect"
  done
}

# browse <what> <cols> <rows>: scrolls a line down and up, pages down and
# up, each compared with the screen drawn afresh.
browse() {
  local what=$1 cols=$2 rows=$3 top left
  top=$((rows > 25 ? (rows - 25) / 2 : 0))
  left=$(((cols - 80) / 2))
  pr_start "$cols" "$rows" "$SCROLLING_FOLDER"
  pr_open_register
  pr_wait_for "PURCHASE NUMBER 30" || pr_fail "$what: the register lacks its records"
  press Home
  pr_wait_at $((9 + top)) $((4 + left)) "01-01-90" || pr_fail "$what: Home did not show the first records"
  press Down 9
  pr_wait_at $((17 + top)) $((4 + left)) "01-10-90" || pr_fail "$what: the window did not scroll down a line"
  same_as_fresh "$what, a line down" "$cols" "$rows"
  press Up 9
  pr_wait_at $((9 + top)) $((4 + left)) "01-01-90" || pr_fail "$what: the window did not scroll up a line"
  same_as_fresh "$what, a line up" "$cols" "$rows"
  press PgDn 2
  pr_wait_at $((9 + top)) $((4 + left)) "01-17-90" || pr_fail "$what: PgDn did not page"
  same_as_fresh "$what, pages down" "$cols" "$rows"
  press PgUp
  pr_wait_at $((9 + top)) $((4 + left)) "01-09-90" || pr_fail "$what: PgUp did not page"
  same_as_fresh "$what, a page up" "$cols" "$rows"
  pr_quit_from_register
}
