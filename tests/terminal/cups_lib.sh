# A CUPS server of the test's own, for the tests that print through the real
# lp: a private cupsd on a socket in the test's folder, with one queue that
# writes each job to a file. Source it after lib.sh, then
#     cups_start QUEUE FILTER   # FILTER: the PPD's *cupsFilter line
# sets CUPS_SERVER for lp and lpstat; the queue's device is the file
# "$cups/out/QUEUE.prn", and the scheduler keeps each job's data
# ("$cups/spool/d0000N-001") and attributes ("$cups/spool/c0000N"). Skips
# (status 77) where cupsd or lp is missing or a private cupsd cannot run.

skip() {
  echo "SKIPPED: $*"
  exit 77
}

cups_start() {
  local queue=$1 filter=$2
  for tool in cupsd lpadmin lp lpstat; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || skip "$tool is not installed"
  done
  local cupsd lpadmin
  cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
  lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)

  cups=$PR_TMP/cups
  mkdir -p "$cups"/{conf,spool,tmp,cache,state,log,out}
  # The scheduler and its job processes run as another user: the folders
  # are theirs to write.
  chmod 755 "$PR_TMP"
  chmod -R 777 "$cups"
  cat >"$cups/conf/cupsd.conf" <<CONF
Listen $cups/cups.sock
Browsing No
LogLevel warn
DefaultAuthType None
PreserveJobFiles Yes
DirtyCleanInterval 0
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
  cat >"$cups/$queue.ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QUEUE.PPD"
*Manufacturer: "Pennyrol tests"
*Product: "($queue)"
*ModelName: "$queue"
*ShortNickName: "$queue"
*NickName: "$queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
$filter
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
PPD

  "$cupsd" -f -c "$cups/conf/cupsd.conf" -s "$cups/conf/cups-files.conf" </dev/null >"$cups/cupsd.out" 2>&1 &
  cupsd_pid=$!
  trap 'kill "$cupsd_pid" 2>/dev/null; wait "$cupsd_pid" 2>/dev/null; pr_stop' EXIT
  export CUPS_SERVER=$cups/cups.sock
  pr_poll 10 cups_running || skip "a private cupsd did not start: $(cat "$cups/cupsd.out" "$cups/log/error_log" 2>/dev/null | tail -3)"
  # The scheduler may still be opening its socket when it first answers.
  cups_queue=$queue
  pr_poll 10 cups_make_queue || pr_fail "lpadmin could not make the queue: $(cat "$cups/lpadmin.err")"
}

cups_running() {
  [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

cups_make_queue() {
  "$(command -v lpadmin || echo /usr/sbin/lpadmin)" -p "$cups_queue" -v "file://$cups/out/$cups_queue.prn" \
    -P "$cups/$cups_queue.ppd" -E 2>"$cups/lpadmin.err"
}

# True when the queue has completed exactly $1 jobs.
cups_completed() {
  [ "$(lpstat -W completed -o "$cups_queue" 2>/dev/null | grep -c "^$cups_queue-")" = "$1" ]
}
