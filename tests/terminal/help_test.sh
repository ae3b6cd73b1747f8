# F1 in a real terminal: the viewer over the account index shows the manual
# file's own lines at the index topic, browses, jumps through the topic index
# and gives the screen back; without a manual it shows its notice.
source "$(dirname "$0")/lib.sh"

manual="$PR_SRC/share/Pennyrol.Hlp"
[ -f "$manual" ] || pr_fail "no manual at $manual"

# Manual line n as the terminal shows it: UTF-8, without its line end.
manual_line() {
  iconv -f CP437 -t UTF-8 "$manual" | tr -d '\r' | sed -n "$1p"
}

# The viewer's 15 rows hold the manual's lines from $1 on.
expect_window() {
  local row n text
  for row in $(seq 6 20); do
    n=$(($1 + row - 6))
    text=$(manual_line "$n")
    if [ -n "$text" ]; then
      pr_expect_at "$row" 12 "$text"
    else
      pr_expect_at "$row" 12 "$(printf '%58s' '')"
    fi
  done
}

folder=$(pr_folder)
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_for "There are no accounts on file..." || pr_fail "no empty index"
pr_keys IC
pr_wait_for "F10" || pr_fail "the account form did not open"
pr_type "VISA"
pr_keys F10
pr_wait_for "1 of   1" || pr_fail "the account was not saved"

pr_keys F1
pr_wait_for "Help Screen" || pr_fail "F1 did not open the viewer"
expect_window 147
pr_expect_colours 6 12 24 "3 0"
pr_expect_at 22 12 "↑↓ Browse    F1  Index    F2  Print Manual    Esc  Return"
pr_expect_cell 3 10 "╔ 4 0"

pr_keys NPage
pr_wait_for "$(manual_line 162)" || pr_fail "PgDn did not move on"
expect_window 162

pr_keys F1
pr_wait_for "Help Screen Index" || pr_fail "F1 in the viewer did not open the index"
pr_expect_at 3 45 "Introduction"
pr_expect_colours 3 45 12 "0 3"
pr_keys Up
pr_wait_for "Quitting the Program" || pr_fail "Up did not wrap round"
pr_expect_colours 21 45 20 "0 3"
pr_keys Enter
pr_wait_gone "Help Screen Index" || pr_fail "Enter did not close the index"
expect_window 341

pr_keys Escape
pr_wait_gone "Help Screen" || pr_fail "Esc did not close the viewer"
pr_expect_at 2 69 "║F1║║Help║"
pr_expect_at 9 30 "VISA"
pr_expect_row 9 "1 of   1"

pr_keys Escape
pr_wait_for "Quit Program-" || pr_fail "no quit confirmation"
pr_keys y
pr_wait_exit || pr_fail "the program did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"

# A program with no manual anywhere shows the notice and goes on.
lonely="$PR_TMP/lonely"
mkdir -p "$lonely"
cp "$PR_BIN" "$lonely/pennyrol"
PR_BIN="$lonely/pennyrol"
empty=$(pr_folder)
pr_start 80 25 "$empty"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys F1
pr_wait_for "Cannot locate" || pr_fail "no notice without a manual"
pr_expect_at 12 34 "Pennyrol.Hlp"
pr_expect_at 14 38 "file"
pr_keys Space
pr_wait_gone "Cannot locate" || pr_fail "a key did not close the notice"
pr_wait_for "Press any key..." || pr_fail "the title page did not come back"
pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
pr_pass
