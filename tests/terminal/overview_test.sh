# The two F3 screens in a real terminal: the cards overview from the index
# (its lines and bar glyphs, Enter into a register and Esc back, Esc to the
# index at the highlighted card) and the monthly picture from the register
# (bars, the totals of the highlighted month, Esc back to the register as
# it was).
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
index = (account("AMEX", number="3712 3456 1001", limit="$5,000", register="00000001") +
         account("VISA", number="4000 1234 9999", limit="none", register="00000002"))
open(f"{folder}/Pennyrol.Dex", "wb").write(index)
open(f"{folder}/00000001.Dat", "wb").write(register([
    start_row("01-01-90", -450000),
    ("02-10-90", "PURC", "Books", -2500),
    ("03-15-90", "PAYM", "Payment", 10000),
]))
PY

# Waits until the text stands at that place.
wait_at() {
  pr_wait_at "$1" "$2" "$3" || pr_fail "at $1,$2 '$3' never showed"
}

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_for "  1 of   2" || pr_fail "no account index"

# The overview, highlight on the card the index showed.
pr_keys F3
wait_at 2 34 "Cards Overview"
pr_expect_at 8 3 "AMEX            │1001│\$ -4,425.00│\$  5,000.00│\$    575.00│ 89%███▌│03-15-90"
pr_expect_at 9 3 "VISA            │9999│no register│       none│"
pr_expect_at 19 3 "Total"
pr_expect_colours 8 3 16 "14 1"
pr_expect_cell 8 68 "▌ 12 1"

# Enter opens AMEX's register; Esc there comes back to the overview.
pr_keys Enter
pr_wait_for "AMEX Account, #3712 3456 1001" || pr_fail "Enter did not open the register"
pr_keys Escape
wait_at 2 34 "Cards Overview"

# Esc goes back to the index at the highlighted card.
pr_keys Down
pr_wait_at 9 3 "VISA" && pr_expect_colours 9 3 16 "14 1"
pr_keys Escape
pr_wait_for "  2 of   2" || pr_fail "Esc did not show the highlighted card"

# The monthly picture of AMEX's register.
pr_keys Up
pr_wait_for "  1 of   2" || pr_fail "Up did not move back"
pr_keys Enter
pr_wait_for "Print Options" || pr_fail "the register did not open"
before=$(pr_capture)
pr_keys F3
wait_at 2 28 "Monthly Picture, AMEX #1001"
pr_expect_at 8 4 "Mar 1990│\$      0.00│\$    100.00│\$    100.00│\$ -4,425.00│"
pr_expect_at 9 4 "Feb 1990│\$     25.00│\$      0.00│\$    -25.00│\$ -4,525.00│█████████████████"
pr_expect_at 10 4 "Jan 1990│\$      0.00│"
pr_expect_at 16 62 " Mar 1990 "
pr_expect_at 18 42 "Payment Credit  \$    100.00"
pr_keys Down
wait_at 16 62 " Feb 1990 "
pr_expect_at 17 4 "Purchase        \$    -25.00"
pr_keys Escape
pr_wait_for "Print Options" || pr_fail "Esc did not go back to the register"
[ "$(pr_capture)" = "$before" ] || pr_fail "the register did not come back as it was"

pr_quit_from_register "  1 of   2"
pr_pass
