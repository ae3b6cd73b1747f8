# The account index in a real terminal: two accounts added from the empty
# state, browsed, one modified, one deleted, then the quit question; the
# index file left behind is checked byte for byte.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_for "There are no accounts on file..." || pr_fail "no empty state on a first start"
pr_expect_at 12 22 "There are no accounts on file..."
pr_expect_colours 12 22 32 "14 4"
pr_expect_at 23 2 "║Ins║║Add Account to File║"

# Waits until the counter cell shows this text.
wait_counter() {
  local tries=200
  while [ "$tries" -gt 0 ]; do
    [ "$(pr_grab text 9 61 10)" = "$1" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  pr_fail "the counter never showed '$1'"
}

# Waits until the hint box shows the hint of a field (the field is ready
# for typing then).
wait_hint() {
  pr_wait_for "$1" || pr_fail "the hint '$1' did not appear"
}

# The first account: Type Card and Issuing Bank.
pr_keys IC
wait_hint "VISA, Gasoline, Department Store, etc."
pr_expect_at 23 32 "║F10║║Save Entry║"
pr_type "VISA"
pr_keys Down
wait_hint "TrustMe Bank, Exxon, Sears, K-Mart, etc."
pr_type "TrustMe Bank"
pr_keys F10
wait_counter "  1 of   1"
pr_expect_at 9 30 "VISA            "
pr_expect_at 10 30 "TrustMe Bank"
pr_expect_colours 9 30 16 "1 6"
pr_expect_at 23 2 "║↑↓║║Browse║"

# The second one sorts before it.
pr_keys IC
wait_hint "VISA, Gasoline, Department Store, etc."
pr_type "AMEX"
pr_keys F10
wait_counter "  1 of   2"
pr_expect_at 9 30 "AMEX            "
pr_expect_at 10 30 "                      "

# Browsing.
pr_keys Down
wait_counter "  2 of   2"
pr_expect_at 9 30 "VISA"
pr_keys Home
wait_counter "  1 of   2"
pr_keys End
wait_counter "  2 of   2"

# Modify the VISA account: a comment, reached by wrapping upwards.
pr_keys F4
wait_hint "VISA, Gasoline, Department Store, etc."
pr_keys Up
wait_hint "Enter any comments, codes, etc., here..."
pr_type "blue card"
pr_keys F10
pr_wait_gone "Enter any comments" || pr_fail "the form stayed open"
wait_counter "  2 of   2"
pr_expect_at 18 30 "blue card"

# Enter opens the VISA register, new and empty: its first question; Esc
# abandons it and the whole index comes back at the same account.
pr_keys Enter
pr_wait_for "Enter the Starting Date" || pr_fail "Enter did not open the register"
pr_keys Escape
pr_wait_for "Account Index" || pr_fail "no way back from the register"
wait_counter "  2 of   2"
pr_expect_at 9 30 "VISA            "

# Delete the AMEX account.
pr_keys Home
wait_counter "  1 of   2"
pr_keys DC
pr_wait_for "Are you SURE?" || pr_fail "no delete question"
pr_expect_at 20 16 "Delete this account forever--  Are you SURE?   y/n"
pr_type "y"
wait_counter "  1 of   1"
pr_expect_at 9 30 "VISA            "

# Quit, answering something else first.
pr_keys Escape
pr_wait_for "Are you sure?" || pr_fail "no quit question"
pr_expect_at 13 22 "Quit Program-   Are you sure?   y/n"
pr_type "x"
sleep 0.2
pr_expect_at 13 22 "Quit Program-"
pr_type "Y"
pr_wait_exit || pr_fail "the program did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"

# One record: VISA, TrustMe Bank, the comment, an eight-digit register name.
python3 - "$folder/Pennyrol.Dex" <<'EOF' || pr_fail "the index file is not as expected"
import re, sys
data = open(sys.argv[1], "rb").read()
def pad(text, width):
    return text.encode("ascii").ljust(width, b" ")
expected = (pad("VISA", 16) + pad("TrustMe Bank", 22) + pad("", 22) + pad("", 18) +
            pad("", 6) + pad("", 8) + pad("", 20) + pad("", 20) + pad("", 20) +
            pad("blue card", 40))
if len(data) != 200 or data[:192] != expected or not re.fullmatch(rb"[0-9]{8}", data[192:]):
    sys.exit("got %d bytes: %r" % (len(data), data))
EOF
left=$(cd "$folder" && ls -A)
[ "$left" = "Pennyrol.Dex" ] || pr_fail "files left in the folder: $left"
pr_pass
