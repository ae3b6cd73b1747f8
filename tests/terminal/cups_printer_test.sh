# PENNYROL_PRINTER="lp -d office" with the real lp, against a CUPS server of
# the test's own: a private cupsd on a socket in the test's folder, with a
# queue "office" that writes each job to a file. Two printouts make two
# jobs, and the file holds the printout in UTF-8, box rules and accents as
# their glyphs. Skipped (status 77) where cupsd or lp is missing or a
# private cupsd cannot run.
source "$(dirname "$0")/lib.sh"

source "$(dirname "$0")/cups_lib.sh"
[ -x /usr/lib/cups/filter/gziptoany ] || skip "the CUPS filter gziptoany is missing"
# A driver that passes the text on untouched (gziptoany copies what is not
# compressed), so the file holds exactly the bytes lp sent.
cups_start office '*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"'

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(account("VISA", number="4000", register="21121345"))
rows = [start_row("01-01-90", -12550), ("02-04-90", b"PURC", "Caf\u00e9 au lait", -375)]
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY

PR_ENV=(CUPS_SERVER="$CUPS_SERVER" PENNYROL_PRINTER="lp -d office")
pr_start 80 25 "$folder"
pr_open_register
for n in 1 2; do
  pr_keys F2
  pr_wait_for "Printing Options-" || pr_fail "printout $n: no print dialog"
  pr_keys Enter
  pr_wait_for "Ready your printer and press" || pr_fail "printout $n: no printer prompt"
  pr_keys Enter
  pr_wait_gone "Printing Options-" || pr_fail "printout $n: the dialog stayed"
  pr_wait_for "Print Options" || pr_fail "printout $n: the register did not come back"
  pr_poll 20 cups_completed "$n" || pr_fail "printout $n: CUPS completed $(lpstat -W completed -o office | wc -l) jobs"
done
pr_shows "request id" && pr_fail "what lp said reached the screen"
[ ! -e "$folder/Pennyrol.Prn" ] || pr_fail "Pennyrol.Prn was written"
pr_quit_from_register

# The queue's file holds the last job, the listing in UTF-8.
python3 - "$cups/out/office.prn" <<'PY' || pr_fail "the printed file is not the listing in UTF-8: $(head -c 600 "$cups/out/office.prn" | od -c | head -20)"
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
lines = text.split("\r\n")
assert lines[0] == "\u2500" * 78, lines[0]
assert lines[1].startswith("Pennyrol, v1.2") and "Page 1 " in lines[1], lines[1]
assert lines[3].split() == ["VISA", "#4000"], lines[3]
assert any(l.startswith("02-04-90  PURC  Caf\u00e9 au lait ") and l.endswith("$     -3.75  $   -129.25")
           for l in lines), lines
assert text.endswith("\f"), repr(text[-20:])
assert "\x1b" not in text and "\ufffd" not in text
PY
pr_pass
