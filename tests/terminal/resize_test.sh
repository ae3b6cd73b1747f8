# A window smaller than 80 x 24 shows a notice of the size needed and the
# size it has, and keys are not taken meanwhile; once the window is large
# enough the whole screen is drawn, on every later resize too. A larger
# window has the screen in its middle, the cells around it blank in the
# terminal's own colours, placed anew at every resize.
source "$(dirname "$0")/lib.sh"

# title_page_shown [top] [left]: the whole title page is there, its first
# cell at (top, left).
title_page_shown() {
  local r=$((${1:-1} - 1)) c=$((${2:-1} - 1))
  pr_expect_at $((2 + r)) $((4 + c)) "Pennyrol v1.2"
  pr_expect_at $((2 + r)) $((36 + c)) "Title Page"
  pr_expect_colours $((2 + r)) $((36 + c)) 10 "11 5"
  pr_expect_at $((23 + r)) $((61 + c)) "Press any key..."
  pr_expect_colours $((23 + r)) $((61 + c)) 16 "3 1"
  pr_expect_cell $((25 + r)) $((80 + c)) "▒ 1 3"
}

# True when the 80 x 25 part from (top, left) is the screen shown at 80 x 25.
shows_screen_at() {
  [ "$(pr_grab window "$1" "$2" 25 80)" = "$reference" ]
}

# centred <cols> <rows>: after a resize to that size, the screen stands in
# the middle, every cell around it blank in the default colours.
centred() {
  local cols=$1 rows=$2 top left around
  top=$(((rows - 25) / 2 + 1))
  left=$(((cols - 80) / 2 + 1))
  pr_resize "$cols" "$rows"
  pr_poll 10 shows_screen_at "$top" "$left" ||
    pr_fail "$cols x $rows: the screen is not whole at $top,$left: $(diff <(echo "$reference") <(pr_grab window "$top" "$left" 25 80))"
  title_page_shown "$top" "$left"
  around=$(pr_grab outside "$top" "$left" 25 80 "$rows" "$cols")
  [ "$around" = blank ] || pr_fail "$cols x $rows: around the screen: $around"
}

folder=$(pr_folder)
pr_start 80 23 "$folder"
pr_wait_for "80 x 24" || pr_fail "no notice of the size needed"
pr_expect_row 2 "80 x 23"
pr_wait_gone "Title Page" 0 || pr_fail "the screen is drawn into a window too small"

# A key typed while the window is too small does not end the title page.
pr_keys Enter
pr_resize 80 25
pr_wait_for "Press any key..." || pr_fail "the title page did not appear after the resize"
pr_wait_gone "80 x 23" || pr_fail "the notice stayed"
title_page_shown
pr_wait_exit 0 && pr_fail "the run ended on a key typed into the small window"
reference=$(pr_grab window 1 1 25 80)

# Narrower again: the notice names the new size. Larger than needed: the
# screen comes back whole in the middle; from 80 x 25 to 120 x 40 and back
# it moves to the middle and back to where it was.
pr_resize 70 25
pr_wait_for "70 x 25" || pr_fail "no notice after narrowing the window"
centred 100 30
centred 80 25
centred 120 40
centred 80 25
centred 81 26

pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"

# The cursor of an entry field stands in its field in a larger window.
pr_start 100 30 "$(pr_folder)"
pr_wait_for "Press any key..." || pr_fail "no title page at 100 x 30"
pr_keys Enter
pr_wait_for "There are no accounts on file..." || pr_fail "no account index at 100 x 30"
pr_keys IC
pr_wait_for "VISA, Gasoline, Department Store, etc." || pr_fail "no account form at 100 x 30"
pr_type "AB"
pr_wait_at 11 40 "AB" || pr_fail "the field is not at 11,40"
cursor=$(pr_tmux display-message -p -t pr '#{cursor_y} #{cursor_x} #{cursor_flag}')
[ "$cursor" = "10 41 1" ] || pr_fail "the cursor is at (0-based row, column, shown) $cursor, not 10 41 1"
pr_pass
