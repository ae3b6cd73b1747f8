# The title page in a real 80 x 25 terminal: its texts, places and colours,
# then a clean end of the run that leaves nothing of the program on the
# terminal.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"

# The frame: shaded background, title box, F1 label.
pr_expect_cell 1 1 "▒ 1 3"
pr_expect_cell 1 2 "╔ 3 5"
pr_expect_cell 3 66 "╝ 3 5"
pr_expect_cell 4 3 "▒ 8 0"
pr_expect_at 2 4 "Pennyrol v1.2"
pr_expect_colours 2 4 9 "14 5"
pr_expect_colours 2 13 4 "1 5"
pr_expect_at 2 36 "Title Page"
pr_expect_colours 2 36 10 "11 5"
pr_expect_at 1 69 "╔══╗╔════╗"
pr_expect_at 2 69 "║F1║║Help║"
pr_expect_at 3 69 "╚══╝╚════╝"
pr_expect_colours 2 70 2 "14 1"
pr_expect_colours 2 74 4 "3 1"
pr_expect_colours 1 69 10 "0 1"

# The credit box, Blue on Brown, with its lines in their colours.
pr_expect_at 8 27 "╔═════════════════════════╗"
pr_expect_colours 8 27 27 "1 6"
pr_expect_at 19 27 "╚═════════════════════════╝"
pr_expect_colours 10 32 1 "1 6"
pr_expect_colours 12 32 1 "0 6"
for row in 14 15 16 17; do pr_expect_colours "$row" 32 1 "3 6"; done
pr_expect_colours 20 28 27 "8 0"
for row in 9 13 19; do pr_expect_colours "$row" 54 1 "8 0"; done

# The prompt box.
pr_expect_at 22 59 "╔══════════════════╗"
pr_expect_colours 22 59 20 "0 1"
pr_expect_at 23 61 "Press any key..."
pr_expect_colours 23 61 16 "3 1"
pr_expect_colours 25 60 20 "8 0"
pr_expect_cell 25 80 "▒ 1 3"

# A key ends the title page. Then either the run is over, or the account
# index follows, where Esc ends a run without accounts at once.
pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"

# The terminal is given back as it was: an empty pane, no glyph of the
# program left on it.
leftover=$(pr_capture | tr -d ' \n')
[ -z "$leftover" ] || pr_fail "left on the terminal: $leftover"
[ -z "$(ls -A "$folder")" ] || pr_fail "files left in the empty folder: $(ls -A "$folder")"
pr_pass
