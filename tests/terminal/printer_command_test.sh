# PENNYROL_PRINTER with a stand-in command that records each job: every
# printout, whole or cancelled, reaches the command as one job in UTF-8 when
# it ends, named in PENNYROL_JOB_TITLE, the command's words split as a
# shell splits them and nothing written to Pennyrol.Prn; a command that
# fails, takes no job or cannot start ends the run with error 57 and its
# name, the terminal given back and the files as they were.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(
    account("VISA", "TrustMe Bank", "Pat Doe", "4000", register="21121345"))
rows = [start_row("01-01-90", -12550), ("02-03-90", b"PURC", "Books", -1250),
        ("02-04-90", b"PURC", "Caf\u00e9 au lait", -375), ("02-04-90", b"PAYM", "Thank you", 100000)]
open(f"{folder}/21121345.Dat", "wb").write(register(rows))
PY

jobs=$PR_TMP/jobs
mkdir -p "$jobs"
cat >"$PR_TMP/record" <<'SH'
#!/bin/bash
# record FOLDER ARGS...: keeps the job and the words it was given.
folder=$1
n=$(($(ls "$folder" | grep -c '^job-') + 1))
shift
printf '[%s]\n' "$@" >"$folder/words-$n"
printf '%s' "$PENNYROL_JOB_TITLE" >"$folder/title-$n"
cat >"$folder/job-$n"
SH
cat >"$PR_TMP/refuse" <<'SH'
#!/bin/bash
cat >/dev/null
echo "printer on fire" >&2
exit 4
SH
chmod +x "$PR_TMP/record" "$PR_TMP/refuse"

# Prints the register whole; extra keys follow the prompt's Enter at once.
print_register() {
  pr_wait_for "Print Options" || pr_fail "no register to print"
  pr_keys F2
  pr_wait_for "Printing Options-" || pr_fail "no print dialog"
  pr_keys Enter
  pr_wait_for "Ready your printer and press" || pr_fail "no printer prompt"
  pr_keys Enter "$@"
}

# The printout into Pennyrol.Prn, for comparison.
before=$(pr_snapshot "$folder")
pr_start 80 25 "$folder"
pr_open_register
print_register
pr_quit_from_register
mv "$folder/Pennyrol.Prn" "$PR_TMP/file.prn"
[ "$(pr_snapshot "$folder")" = "$before" ] || pr_fail "printing changed the data files"

# The same through the command: one job, its words as a shell would split
# them, the text in UTF-8 and no Pennyrol.Prn.
PR_ENV=(PENNYROL_PRINTER="$PR_TMP/record '$jobs' 'two words' \"a \\\$b\" c\\ d")
pr_start 80 25 "$folder"
pr_open_register
print_register
pr_poll 5 test -s "$jobs/job-1" || pr_fail "no job reached the command"
pr_wait_for "Print Options" || pr_fail "the register did not come back after the job"
pr_shows "two words" && pr_fail "the command's words reached the screen"

# The second printout is cancelled by an Esc waiting as printing starts.
print_register Escape
pr_poll 5 test -s "$jobs/job-2" || pr_fail "the cancelled printout reached no command"
pr_quit_from_register
[ ! -e "$folder/Pennyrol.Prn" ] || pr_fail "Pennyrol.Prn was written with a printer command"
[ "$(ls "$jobs" | grep -c '^job-')" = 2 ] || pr_fail "jobs sent: $(ls "$jobs")"
[ "$(cat "$jobs/words-1")" = "$(printf '[two words]\n[a $b]\n[c d]')" ] ||
  pr_fail "the command got the words: $(cat "$jobs/words-1")"
[ "$(cat "$jobs/title-1")" = "Pennyrol: VISA register 01-01-90 to 02-04-90" ] ||
  pr_fail "the job's title: $(cat "$jobs/title-1")"
[ "$(cat "$jobs/title-2")" = "Pennyrol: VISA register" ] || pr_fail "the cancelled job's title: $(cat "$jobs/title-2")"
python3 - "$PR_TMP/file.prn" "$jobs/job-1" "$jobs/job-2" <<'PY' || pr_fail "the jobs are not the printouts in UTF-8"
import re, sys
def masked(text):  # the clock lines differ between the runs
    return re.sub(r"(Date|Time): [^\r]*", r"\1: -", text)
printout = open(sys.argv[1], "rb").read().decode("cp437")
job = open(sys.argv[2], "rb").read().decode("utf-8")
cancelled = open(sys.argv[3], "rb").read().decode("utf-8")
assert "\u2500" * 78 in job and "Caf\u00e9 au lait" in job, "no box rules or accents in UTF-8"
assert masked(job) == masked(printout), (job, printout)
assert cancelled.endswith("\r\n***  Printing Cancelled  ***\r\n\f"), repr(cancelled[-60:])
assert job.startswith(cancelled[:80])
PY

# A command that fails, one that takes no job and one that cannot start:
# error 57 with the command's name, the terminal restored, the files as
# they were.
before=$(pr_snapshot "$folder")
for command in "$PR_TMP/refuse -x" "true" "pennyrol-no-such-printer -d office"; do
  name=${command%% *}
  PR_ENV=(PENNYROL_PRINTER="$command")
  pr_start 160 25 "$folder"  # wide enough for the report on one line
  pr_open_register
  print_register
  pr_wait_exit || pr_fail "$name: the run went on"
  [ "$PR_STATUS" = 1 ] || pr_fail "$name: exit status $PR_STATUS"
  case "$name" in
    */refuse) said="Pennyrol: error 57: printer command failed: $name exited with status 4 (printer on fire)" ;;
    true) said="Pennyrol: error 57: printer command failed: true ended before reading its whole job" ;;
    *) said="Pennyrol: error 57: printer command failed: cannot start $name: No such file or directory" ;;
  esac
  screen=$(pr_capture | sed -e 's/ *$//' -e '/^$/d')
  [ "$screen" = "$said" ] || pr_fail "$name: the terminal shows: $screen"
  [ "$(pr_tmux display-message -p -t pr '#{alternate_on} #{cursor_flag}')" = "0 1" ] ||
    pr_fail "$name: the terminal was not given back"
  [ "$(pr_snapshot "$folder")" = "$before" ] || pr_fail "$name: the files changed"
done
pr_pass
