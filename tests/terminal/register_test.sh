# The register in a real terminal: a new account's register gets its
# starting balance, a purchase and a payment; the payment's amount is
# changed and the purchase deleted. The window and the register file left
# behind are checked byte for byte.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
# One account: Gasoline, account number 4000 1234, register 21121345.
python3 -c "
r = 'Gasoline'.ljust(16) + 'TrustMe Bank'.ljust(22) + 'Ann Smith'.ljust(22) + '4000 1234'.ljust(18)
r += ' ' * (192 - len(r)) + '21121345'
assert len(r) == 200
open('$folder/Pennyrol.Dex', 'w').write(r)"

# Every key read through the program's key routine discards what was typed
# ahead, so each key is pressed once the screen shows the previous one's
# effect.

# Waits until the text stands at that place.
wait_at() {
  local tries=200
  while [ "$tries" -gt 0 ]; do
    [ "$(pr_grab text "$1" "$2" "${#3}")" = "$3" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  pr_fail "at $1,$2 '$3' never showed"
}

# Waits until a cell shows "<glyph> <fg> <bg>".
wait_cell() {
  local tries=200
  while [ "$tries" -gt 0 ]; do
    [ "$(pr_grab cell "$1" "$2")" = "$3" ] && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  pr_fail "cell $1,$2 never became '$3'"
}

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_for "TrustMe Bank" || pr_fail "the account index did not show the account"
pr_keys Enter

# The new-account dialog: start date, balance, and Credit.
wait_at 10 18 "This is a newly established account-"
pr_expect_at 2 27 "Gasoline Account, #4000 1234"
pr_type "1/1/1990"
pr_keys Enter
wait_at 16 18 "  above listed date:"
pr_type "1000000"
pr_keys Enter
wait_cell 17 56 "D 0 3"
pr_keys Down
wait_cell 18 56 "C 0 3"
pr_keys Enter
wait_at 9 18 "*** Start of Electronic Register ***"
[ -f "$folder/21121345.Dat" ] || pr_fail "no register file was written"
pr_expect_at 9 4 "01-01-90"
pr_expect_at 9 13 "····"
pr_expect_at 9 55 '$ 10,000.00'
pr_expect_cell 9 55 "$ 10 1"
pr_expect_at 19 5 " F2  Print Options         F6  Search Options        F8  \`Type' Glossary"

# Adds one transaction: date, Down presses in the type list, description
# and amount, each typed once its step is on the screen.
add_transaction() {
  pr_keys IC
  wait_at 8 15 "Transaction date-"
  pr_type "$1"
  pr_keys Enter
  wait_at 10 40 "PURC - Purchase"
  local i
  for ((i = 1; i <= $2; i++)); do
    pr_keys Down
    wait_cell $((10 + i)) 40 "$(pr_grab text $((10 + i)) 40 1) 1 3"
  done
  pr_keys Enter
  wait_at 14 15 "Description-"
  pr_type "$3"
  pr_keys Enter
  wait_at 17 15 "Amount"
  pr_type "$4"
  pr_keys Enter
  pr_wait_gone "Add a transaction-" || pr_fail "the add dialog stayed open"
}

add_transaction "1/5/90" 0 "Gas" "1234"
wait_at 10 18 "Gas"
pr_expect_at 10 55 '$    -12.34'
pr_expect_cell 10 55 "$ 12 0"
pr_expect_at 10 67 '$  9,987.66'
add_transaction "1/9/90" 1 "Refund" "500"
wait_at 11 18 "Refund"
pr_expect_at 11 13 "PAYM"
pr_expect_cell 11 55 "$ 10 0"
pr_expect_at 11 67 '$  9,992.66'

# The payment becomes 7.50: End, F4, Up to "Amount", Enter.
pr_keys End
wait_cell 11 18 "R 14 1"
pr_keys F4
wait_at 19 22 "Modify the-"
pr_keys Up
wait_cell 22 37 "A 0 3"
pr_keys Enter
wait_at 23 12 "Enter the modification above"
pr_type "750"
pr_keys Enter
wait_at 11 67 '$  9,995.16'
pr_expect_at 11 55 '$      7.50'

# The purchase goes: Up, Del, y.
pr_keys Up
wait_cell 10 18 "G 14 1"
pr_keys DC
wait_at 20 12 "Delete the highlighted transaction--  Are you SURE?   y/n"
pr_keys y
wait_at 10 18 "Refund"
pr_expect_at 10 4 "01-09-90"
pr_expect_at 10 55 '$      7.50'
pr_expect_at 10 67 '$ 10,007.50'
pr_expect_cell 10 18 "R 14 1"
pr_expect_at 11 18 "                                    "

# The file: the start record and the payment, nothing else.
PR_TESTS=$(dirname "$0") python3 - "$folder/21121345.Dat" <<'EOF' || pr_fail "the register file is not as expected"
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import register, start_row
expected = register([start_row('01-01-90', 1000000), ('01-09-90', b'PAYM', 'Refund', 750)])
got = open(sys.argv[1], 'rb').read()
if got != expected:
    print('got', got, file=sys.stderr)
    sys.exit(1)
EOF
[ -f "$folder/Temp.Dat" ] && pr_fail "Temp.Dat was left behind"

pr_keys Escape
pr_wait_for "TrustMe Bank" || pr_fail "Esc did not go back to the account index"
pr_pass
