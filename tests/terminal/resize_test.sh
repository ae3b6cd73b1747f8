# A window smaller than 80 x 24 shows a notice of the size needed and the
# size it has, and keys are not taken meanwhile; once the window is large
# enough the whole screen is drawn, on every later resize too.
source "$(dirname "$0")/lib.sh"

# The whole title page is there.
title_page_shown() {
  pr_expect_at 2 4 "Pennyrol v1.2"
  pr_expect_at 2 36 "Title Page"
  pr_expect_colours 2 36 10 "11 5"
  pr_expect_at 23 61 "Press any key..."
  pr_expect_colours 23 61 16 "3 1"
  pr_expect_cell 25 80 "▒ 1 3"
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

# Narrower again: the notice names the new size. Larger than needed: the
# screen comes back whole at the top-left.
pr_resize 70 25
pr_wait_for "70 x 25" || pr_fail "no notice after narrowing the window"
pr_resize 100 30
pr_wait_for "Press any key..." || pr_fail "the title page did not come back"
title_page_shown
pr_expect_at 26 1 "$(printf '%100s' '')"

pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
pr_pass
