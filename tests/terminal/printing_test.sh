# Register printing in a real terminal: a small register printed whole and
# for a range into Pennyrol.Prn, then a printout onto a file that cannot
# grow, which must end the run with error 27 and leave the register alone.
source "$(dirname "$0")/lib.sh"

# Writes an index of one VISA account and its register of three purchases
# and a payment into the folder.
make_data() {
  PR_TESTS=$(dirname "$0") python3 - "$1" <<'PY'
import os, sys
sys.path.insert(0, os.environ["PR_TESTS"])
from pennyrol_files import account as make_account, register, start_row
folder = sys.argv[1]

account = make_account("VISA", "TrustMe Bank", "Pat Doe", "4000", "05/95", "2500")
open(f"{folder}/Pennyrol.Dex", "wb").write(account)
rows = [start_row("01-01-90", -12550),
        ("02-03-90", b"PURC", "Books", -1250),
        ("02-04-90", b"PURC", "Caf\u00e9 au lait", -375),
        ("02-04-90", b"PAYM", "Thank you", 100000),
        ("03-01-90", b"CASH", "Teller", -2000)]
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY
}

# Opens the account's register from the title page.
open_register() {
  pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
  pr_keys Enter
  pr_wait_for "Account Index" || pr_fail "no account index"
  pr_keys Enter
  pr_wait_for "VISA Account, #4000" || pr_fail "the register did not open"
  pr_wait_for "Print Options" || pr_fail "no function-key band"
}

folder=$(pr_folder)
make_data "$folder"
pr_start 80 25 "$folder"
open_register

# The whole account: dialog, prompt, and back to the register screen.
pr_keys F2
pr_wait_for "Printing Options-" || pr_fail "no print dialog"
pr_expect_at 13 26 "Whole Account"
pr_expect_colours 13 26 13 "0 3"
pr_expect_at 23 59 "Abort Print Options"
pr_keys Enter
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt"
pr_expect_at 14 26 "Whole Account-"
pr_keys Enter
pr_wait_gone "Printing Options-" || pr_fail "the dialog stayed"
pr_wait_for "Print Options" || pr_fail "the register screen did not come back"
[ -f "$folder/Pennyrol.Prn" ] || pr_fail "no Pennyrol.Prn"
[ "$(stat -c %a "$folder/Pennyrol.Prn")" = 600 ] || pr_fail "Pennyrol.Prn is not owner-only"

# A range of one day.
pr_keys F2
pr_wait_for "Printing Options-" || pr_fail "no print dialog the second time"
pr_expect_colours 13 26 13 "0 3"
pr_keys Down
pr_poll 5 pr_shows_at 14 26 "From Date to Date" || pr_fail "no second option"
pr_poll 5 test "$(pr_grab colours 14 26 17)" = "0 3" || pr_fail "Down did not move the highlight"
pr_keys Enter
pr_wait_for "Enter the starting date," || pr_fail "no start date field"
pr_expect_at 12 27 "01-01-90"
pr_type "2/4/90"
pr_keys Enter
pr_wait_for "Enter the ending date," || pr_fail "no end date field"
pr_expect_at 15 25 "03-01-90"
pr_type "2.4.1990"
pr_keys Enter
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt for the range"
pr_keys Enter
pr_wait_gone "Printing Options-" || pr_fail "the range dialog stayed"
pr_wait_for "Print Options" || pr_fail "the register screen did not come back after the range"

python3 - "$folder/Pennyrol.Prn" <<'PY' || pr_fail "Pennyrol.Prn is not the two expected printouts"
import re, sys
data = open(sys.argv[1], "rb").read()
stars = b"*" * 78
rule = b"\xc4" * 78

def money(figure):
    return b"$" + figure.rjust(10)

def page_top():
    return (rule + b"\r\n" +
            b"Pennyrol, v1.2" + b" " * 14 + b"Credit Card Account" + b" " * 24 + b"Page 1 \r\n" +
            rule + b"\r\n" + b"VISA" + b" " * 12 + b" #4000" + b" " * 14 + b"\r\n" +
            b"Date: DD-DD-DDDD\r\nTime: DD:DD hrs.\r\n" +
            stars + b"\r\n" +
            b"Date      Type  Description" + b" " * 27 + b"Amount" + b" " * 7 + b"Balance\r\n" +
            stars + b"\r\n")

def line(date, kind, text, amount, balance):
    return (date + b"  " + kind + b"  " + text.ljust(36) + b"  " + money(amount) + b"  " +
            money(balance) + b"\r\n")

lines = [line(b"01-01-90", b"\xfa" * 4, b"*** Start of Electronic Register ***", b"-125.50", b"-125.50"),
         line(b"02-03-90", b"PURC", b"Books", b"-12.50", b"-138.00"),
         line(b"02-04-90", b"PURC", b"Caf\x82 au lait", b"-3.75", b"-141.75"),
         line(b"02-04-90", b"PAYM", b"Thank you", b"1,000.00", b"858.25"),
         line(b"03-01-90", b"CASH", b"Teller", b"-20.00", b"838.25")]
end = stars + b"\r\n\f"
expected = page_top() + b"".join(lines) + end + page_top() + lines[2] + lines[3] + end
masked = re.sub(rb"Date: \d\d-\d\d-\d{4}\r\nTime: \d\d:\d\d hrs\.",
                b"Date: DD-DD-DDDD\r\nTime: DD:DD hrs.", data)
if masked != expected:
    sys.stderr.write("got      %r\nexpected %r\n" % (masked, expected))
    sys.exit(1)
PY

pr_keys Escape
pr_wait_for "Account Index" || pr_fail "the register did not close"
# Esc on the index (again if it came while the index was still drawing,
# when it is discarded as typed ahead).
asked=0
for try in 1 2 3; do
  pr_keys Escape
  if pr_wait_for "Are you sure?" 2; then asked=1; break; fi
done
[ "$asked" = 1 ] || pr_fail "no quit question"
pr_type "y"
pr_wait_exit || pr_fail "the program did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "the run ended with status $PR_STATUS"

# A printer file that cannot grow: the run ends with error 27 reported on
# the restored terminal, and the register keeps its bytes.
full=$(pr_folder)
make_data "$full"
before=$(sha256sum "$full/21121345.Dat" "$full/Pennyrol.Dex")
cat >"$PR_TMP/limited.sh" <<WRAP
#!/bin/sh
ulimit -f 0
exec $(printf %q "$PR_BIN") "\$@"
WRAP
chmod +x "$PR_TMP/limited.sh"
PR_BIN="$PR_TMP/limited.sh"
pr_start 80 25 "$full"
open_register
pr_keys F2
pr_wait_for "Printing Options-" || pr_fail "no print dialog on the full disk"
pr_keys Enter
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt on the full disk"
pr_keys Enter
pr_wait_exit || pr_fail "the run went on after the printer failed"
[ "$PR_STATUS" != 0 ] || pr_fail "a failed printout ended the run with status 0"
pr_wait_for "error 27" || pr_fail "error 27 was not reported"
pr_shows_not "Printing Options-" || pr_fail "the terminal was not restored"
after=$(sha256sum "$full/21121345.Dat" "$full/Pennyrol.Dex")
[ "$before" = "$after" ] || pr_fail "the data files changed"
[ ! -s "$full/Pennyrol.Prn" ] || pr_fail "Pennyrol.Prn grew past its limit"
pr_pass
