# The screen on lesser terminals: with eight colours the bright foregrounds
# come as bold, with none the texts still stand in place; a locale without
# UTF-8 still shows the code page 437 glyphs.
source "$(dirname "$0")/lib.sh"

# Eight colours, plain "C" locale.
PR_ENV=(TERM=xterm LC_ALL=C LANG=C)
pr_start 80 25 "$(pr_folder)"
pr_wait_for "Press any key..." || pr_fail "8 colours: the title page did not appear"
pr_expect_cell 1 1 "▒ 1 3"
pr_expect_at 2 1 "▒║ Pennyrol v1.2"
pr_expect_colours 2 4 9 "14 5"
pr_expect_colours 2 13 4 "1 5"
pr_expect_colours 2 36 10 "11 5"
pr_expect_colours 20 28 27 "8 0"
pr_expect_colours 23 61 16 "3 1"
pr_expect_colours 10 32 1 "1 6"
pr_expect_colours 12 32 1 "0 6"
pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "8 colours: exit status $PR_STATUS"

# No colours at all.
PR_ENV=(TERM=vt100)
pr_start 80 25 "$(pr_folder)"
pr_wait_for "Press any key..." || pr_fail "no colours: the title page did not appear"
pr_expect_at 2 4 "Pennyrol v1.2"
pr_expect_at 2 36 "Title Page"
pr_expect_at 23 61 "Press any key..."
pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "no colours: exit status $PR_STATUS"
pr_pass
