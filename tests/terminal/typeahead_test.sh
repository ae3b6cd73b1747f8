# Keys typed before the program waits for one are discarded, not taken as
# the answer: the title page stays until a key comes while it is shown.
source "$(dirname "$0")/lib.sh"

PR_START_DELAY=1
pr_start 80 25 "$(pr_folder)"
pr_keys Enter x Escape Space
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
sleep 1
pr_expect_at 2 36 "Title Page"
pr_wait_exit 0 && pr_fail "the run ended on keys typed ahead"
pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
pr_pass
