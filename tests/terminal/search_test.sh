# Register search in a real terminal: a prepared register searched by
# description, the match list browsed, printed to Pennyrol.Prn and left.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
PR_TESTS=$(dirname "$0") python3 - "$folder" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account as make_account, register, start_row
folder = sys.argv[1]

account = make_account("VISA", "TrustMe Bank", "Pat Doe", "4000", "05/95", "2500")
assert len(account) == 200
open(f"{folder}/Pennyrol.Dex", "wb").write(account)

rows = [start_row("01-01-90", 0)]
names = ["Gas station", "Groceries", "CITY GAS 12", "gASoline", "Books", "gas 5",
         "gas 6", "gas 7", "gas 8", "gas 9", "gas 10"]
for i, name in enumerate(names, start=1):
    rows.append(("02-%02d-90" % i, b"PURC", name, -100 * i))
rows.append(("03-01-90", b"PAYM", "Payment, gas card", 5000))
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_for "Account Index" || pr_fail "no account index"
pr_keys Enter
pr_wait_for "VISA Account, #4000" || pr_fail "the register did not open"
pr_wait_for "Search Options" || pr_fail "no function-key band"

# The menu, Description, the text.
pr_keys F6
pr_wait_for "Search by-" || pr_fail "no search menu"
pr_expect_at 11 17 "Date"
pr_expect_colours 11 17 4 "0 3"
# True when a run of cells shows these colours.
colours_are() {
  [ "$(pr_grab colours "$1" "$2" "$3")" = "$4" ]
}
# Each key waits for the highlight to move: the menu drops keys typed ahead.
for row in 12 13 14 15; do
  pr_keys Down
  pr_poll 10 colours_are "$row" 17 4 "0 3" || pr_fail "the highlight did not reach row $row"
done
pr_keys Enter
pr_wait_for "Enter the Description below..." || pr_fail "no description box"
pr_type "gas"
pr_keys Enter

# The list: ten matches of thirteen, the first nine shown, Browse offered.
pr_wait_for "Total Matches:" || pr_fail "no match list"
pr_expect_at 20 20 "Total Matches: 10 of 13"
pr_expect_at 21 20 "Total   Debit: \$    -59.00"
pr_expect_colours 21 35 11 "12 6"
pr_expect_at 22 20 "Total  Credit: \$     50.00"
pr_expect_at 23 8 "Browse"
pr_expect_at 23 58 "Abort Search Display"
pr_expect_at 9 18 "Gas station"
pr_expect_colours 9 4 8 "13 0"
pr_expect_at 10 18 "CITY GAS 12"
pr_expect_at 17 18 "gas 10"
pr_expect_at 9 67 "           "

pr_keys Down
pr_wait_at 9 18 "CITY GAS 12" || pr_fail "Down did not scroll"
pr_expect_at 17 18 "Payment, gas card"
pr_keys Home
pr_wait_at 9 18 "Gas station" || pr_fail "Home did not go back"
pr_keys End
pr_wait_at 9 18 "CITY GAS 12" || pr_fail "End did not go to the end"

# Print the list to the printer file and come back to the same window.
pr_keys F2
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt"
pr_expect_at 23 58 "Abort  Print  Option"
pr_keys Enter
pr_wait_gone "Ready your printer and press" || pr_fail "the prompt stayed"
pr_wait_for "Abort Search Display" || pr_fail "not back in the match list"
pr_wait_gone "Please stand by..." || pr_fail "the progress box stayed"
pr_expect_at 9 18 "CITY GAS 12"
[ -f "$folder/Pennyrol.Prn" ] || pr_fail "no Pennyrol.Prn"

# From the note on, the printout is known byte for byte (the header above
# it carries the clock).
expected=$(python3 - <<'PY'
import sys
stars = "*" * 65
lines = ["NOTE: This is a matched list, searching by Description", stars,
         "Date      Type  Description" + " " * 27 + "Amount", stars]
rows = [(1, "Gas station"), (3, "CITY GAS 12"), (4, "gASoline"), (6, "gas 5"), (7, "gas 6"),
        (8, "gas 7"), (9, "gas 8"), (10, "gas 9"), (11, "gas 10")]
for i, name in rows:
    money = "-%d.00" % i
    lines.append("02-%02d-90  PURC  %s  $%s" % (i, name.ljust(36), money.rjust(10)))
lines.append("03-01-90  PAYM  %s  $%s" % ("Payment, gas card".ljust(36), "50.00".rjust(10)))
lines += [stars, "Total Matches: 10 of 13 ", "Total   Debit: $    -59.00"]
sys.stdout.write("\r\n".join(lines) + "\r\nTotal  Credit: $     50.00\f")
PY
)
got=$(python3 -c '
import sys
data = open(sys.argv[1], "rb").read().decode("cp437")
start = data.find("NOTE:")
sys.stdout.write(data[start:] if start >= 0 else data)' "$folder/Pennyrol.Prn")
[ "$got" = "$expected" ] || pr_fail "Pennyrol.Prn differs: $(printf '%q' "$got")"
python3 - "$folder/Pennyrol.Prn" <<'PY' || pr_fail "the page header is not the expected one"
import sys
data = open(sys.argv[1], "rb").read().decode("cp437")
lines = data.split("\r\n")
assert lines[0] == "\u2500" * 78, lines[0]
assert lines[1].startswith("Pennyrol, v1.2" + " " * 14 + "Credit Card Account"), lines[1]
assert lines[1].endswith("Page 1 "), lines[1]
assert lines[3] == "VISA" + " " * 12 + " #4000" + " " * 14, lines[3]
assert lines[4].startswith("Date: ") and lines[5].startswith("Time: "), lines[4:6]
PY

# Esc gives back the register screen with its band.
pr_keys Escape
pr_wait_gone "Total Matches:" || pr_fail "the match list stayed"
pr_wait_for "Search Options" || pr_fail "the register screen did not come back"
pr_pass
