# The printer file to paper: printouts made without PENNYROL_PRINTER gather
# in Pennyrol.Prn; `pennyrol --print-file` with the real lp, through sh -c
# to give each job its title, hands them to a CUPS queue of the test's own
# that prints to PDF. Each printout is a job named for what it holds and
# sent in UTF-8 with its page breaks, the manual's PDF has all of its nine
# pages, and the file is empty afterwards. Skipped (status 77) where CUPS,
# its text-to-PDF filter or pdfinfo is missing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

# Usage errors, before any folder is touched.
refused() {
  local expected=$1 status=0
  shift
  "$@" 2>"$PR_TMP/err" >/dev/null || status=$?
  [ "$status" = 2 ] || pr_fail "$* ended with $status"
  [ "$(head -1 "$PR_TMP/err")" = "$expected" ] || pr_fail "$* said: $(cat "$PR_TMP/err")"
}
refused "Pennyrol: --print-file sends the printouts to the command in PENNYROL_PRINTER, which is not set (for example PENNYROL_PRINTER=lp)" \
  env -u PENNYROL_PRINTER "$PR_BIN" --folder "$PR_TMP/none" --print-file
for extra in visa "--export csv"; do
  # shellcheck disable=SC2086
  refused "Pennyrol: --print-file goes alone, without TEXT, --export or --import" \
    env PENNYROL_PRINTER=lp "$PR_BIN" --print-file --folder "$PR_TMP/none" $extra
done
[ -x /usr/lib/cups/filter/texttopdf ] || skip "the CUPS filter texttopdf (cups-filters) is missing"
command -v pdfinfo >/dev/null || skip "pdfinfo (poppler-utils) is not installed"
# A printer that takes PDF: CUPS turns the text into PDF for it.
cups_start pdf '*cupsFilter: "application/pdf 0 -"'

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(account("VISA", number="4000", register="21121345"))
rows = [start_row("01-01-90", 0)]
rows += [(f"{1 + i // 10:02d}-{1 + i % 10:02d}-90", b"PURC", f"Caf\u00e9 {i}", -100 - i) for i in range(110)]
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY

# The printouts go to the printer file, as they do without a printer command.
PR_ENV=(-u PENNYROL_PRINTER)
pr_start 80 25 "$folder"
pr_open_register
pr_keys F2
pr_wait_for "Printing Options-" || pr_fail "no print dialog"
pr_keys Enter
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt"
pr_keys Enter
pr_wait_gone "Printing Options-" || pr_fail "the print dialog stayed"
pr_keys F1
pr_wait_for "Help Screen" || pr_fail "F1 did not open the manual"
pr_keys F2
pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt for the manual"
pr_keys Enter
pr_wait_gone "Ready your printer and press" || pr_fail "the manual did not print"
pr_wait_for "Help Screen" || pr_fail "the manual is not back"
pr_keys Escape
# The folder's lock keeps it from a copy at work there.
status=0
PENNYROL_PRINTER=true "$PR_BIN" --folder "$folder" --print-file 2>"$PR_TMP/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$PR_TMP/err")" = "Pennyrol: another copy is already working in this folder" ] ||
  pr_fail "--print-file beside a running copy: status $status, $(cat "$PR_TMP/err")"
pr_quit_from_register
[ -s "$folder/Pennyrol.Prn" ] || pr_fail "nothing was printed to Pennyrol.Prn"

# shellcheck disable=SC2016
printer='sh -c "exec lp -s -d pdf -t \"\$PENNYROL_JOB_TITLE\""'
status=0
(cd "$PR_TMP" && PENNYROL_PRINTER=$printer "$PR_BIN" --folder "$folder" --print-file) \
  >"$PR_TMP/out" 2>"$PR_TMP/err" || status=$?
[ "$status" = 0 ] || pr_fail "--print-file ended with $status: $(cat "$PR_TMP/err")"
[ ! -s "$PR_TMP/out" ] || pr_fail "--print-file wrote on its output: $(cat "$PR_TMP/out")"
expected="Pennyrol: sent 2 printouts of Pennyrol.Prn to sh, one job each; Pennyrol.Prn is empty now"
[ "$(cat "$PR_TMP/err")" = "$expected" ] || pr_fail "--print-file said: $(cat "$PR_TMP/err")"
[ -f "$folder/Pennyrol.Prn" ] && [ ! -s "$folder/Pennyrol.Prn" ] || pr_fail "Pennyrol.Prn is not empty"

pr_poll 60 cups_completed 2 ||
  pr_fail "CUPS completed $(lpstat -W completed -o pdf | wc -l) of 2 jobs: $(tail -5 "$cups/log/error_log")"
# Each job is named for what it holds.
grep -aq "Pennyrol: VISA register 01-01-90 to 11-10-90" "$cups/spool/c00001" ||
  pr_fail "the listing's job is not named for it: $(ls "$cups/spool"; strings "$cups/spool/c00001" | head -20)"
grep -aq "Pennyrol: manual" "$cups/spool/c00002" ||
  pr_fail "the manual's job is not named for it: $(strings "$cups/spool/c00002" | head -20)"

# What lp sent: each printout in UTF-8, page breaks kept.
python3 - "$cups/spool/d00001-001" "$cups/spool/d00002-001" <<'PY' || pr_fail "the jobs are not the printouts in UTF-8"
import sys
listing = open(sys.argv[1], "rb").read().decode("utf-8")
manual = open(sys.argv[2], "rb").read().decode("utf-8")
assert listing.startswith("\u2500" * 78 + "\r\nPennyrol, v1.2"), listing[:200]
assert listing.count("\f") == 3 and listing.endswith("\f"), listing.count("\f")
assert "11-10-90  PURC  Caf\u00e9 109 " in listing
assert manual.startswith("\u2500" * 57 + "\r\nPennyrol, v1.2\r\n"), manual[:200]
assert manual.count("\f") == 9 and manual.endswith("On-Line  Manual\r\n\f"), manual[-200:]
PY
# The queue's file holds the last job, the manual as PDF: all nine pages,
# under the job's title.
pdfinfo "$cups/out/pdf.prn" >"$PR_TMP/pdfinfo" 2>&1 || pr_fail "the queue did not print a PDF: $(cat "$PR_TMP/pdfinfo")"
grep -qx "Pages: *9" "$PR_TMP/pdfinfo" || pr_fail "the manual's PDF is not nine pages: $(cat "$PR_TMP/pdfinfo")"
grep -qx "Title: *Pennyrol: manual" "$PR_TMP/pdfinfo" || pr_fail "the PDF's title: $(cat "$PR_TMP/pdfinfo")"
pr_pass
