# PENNYROL_PRINTER="lp -d office" with the real lp, against a CUPS server of
# the test's own: a private cupsd on a socket in the test's folder, with a
# queue "office" that writes each job to a file. Two printouts make two
# jobs, and the file holds the printout in UTF-8, box rules and accents as
# their glyphs. Skipped (status 77) where cupsd or lp is missing or a
# private cupsd cannot run.
source "$(dirname "$0")/lib.sh"

skip() {
  echo "SKIPPED: $*"
  exit 77
}
for tool in cupsd lpadmin lp lpstat; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || skip "$tool is not installed"
done
cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)

cups=$PR_TMP/cups
mkdir -p "$cups"/{conf,spool,tmp,cache,state,log,out}
# The scheduler and its job processes run as another user: the folders are
# theirs to write.
chmod 755 "$PR_TMP"
chmod -R 777 "$cups"
cat >"$cups/conf/cupsd.conf" <<CONF
Listen $cups/cups.sock
Browsing No
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$cups/conf/cups-files.conf" <<CONF
ServerRoot $cups/conf
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
FileDevice Yes
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
# A driver that passes the text on untouched (gziptoany copies what is not
# compressed), so the file holds exactly the bytes lp sent.
cat >"$cups/office.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OFFICE.PPD"
*Manufacturer: "Pennyrol tests"
*Product: "(Office)"
*ModelName: "Office"
*ShortNickName: "Office"
*NickName: "Office"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "text/plain 0 gziptoany"
*cupsFilter: "application/octet-stream 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
PPD
[ -x /usr/lib/cups/filter/gziptoany ] || skip "the CUPS filter gziptoany is missing"

"$cupsd" -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" </dev/null >"$cups/cupsd.out" 2>&1 &
cupsd_pid=$!
trap 'kill "$cupsd_pid" 2>/dev/null; wait "$cupsd_pid" 2>/dev/null; pr_stop' EXIT
export CUPS_SERVER=$cups/cups.sock
running() {
  [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]
}
pr_poll 10 running || skip "a private cupsd did not start: $(cat "$cups/cupsd.out" "$cups/log/error_log" 2>/dev/null | tail -3)"
# The scheduler may still be opening its socket when it first answers.
make_queue() {
  "$lpadmin" -p office -v "file://$cups/out/office.prn" -P "$cups/office.ppd" -E 2>"$cups/lpadmin.err"
}
pr_poll 10 make_queue || pr_fail "lpadmin could not make the queue: $(cat "$cups/lpadmin.err")"

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(account("VISA", number="4000", register="21121345"))
rows = [start_row("01-01-90", -12550), ("02-04-90", b"PURC", "Caf\u00e9 au lait", -375)]
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY

completed() {
  [ "$(lpstat -W completed -o office 2>/dev/null | grep -c '^office-')" = "$1" ]
}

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
  pr_poll 20 completed "$n" || pr_fail "printout $n: CUPS completed $(lpstat -W completed -o office | wc -l) jobs"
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
