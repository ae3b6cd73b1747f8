# The install rules: `make install` into a scratch prefix gives the program,
# stripped, the manual, the compressed man page and the documents; the man
# page carries the release date and describes every option, the printer
# variable and every exit status that --help names; the installed program
# answers --version and --help without a terminal, and started in an empty
# folder it finds the manual installed beside it.
#     bash install_test.sh <pennyrol binary> <source folder> <build folder>
build=${3:?usage: $0 <pennyrol binary> <source folder> <build folder>}
src=$2

source "$src/tests/terminal/lib.sh"
# The tmux helpers drive the installed copy, not the one in the build.
prefix=$PR_TMP/prefix
PR_BIN=$prefix/bin/pennyrol

make -s -C "$src" install BUILD="$build" PREFIX="$prefix" >"$PR_TMP/install.log" 2>&1 ||
  { cat "$PR_TMP/install.log" >&2; pr_fail "make install failed"; }

# The installed files, the data files byte for byte.
[ -x "$prefix/bin/pennyrol" ] || pr_fail "no executable bin/pennyrol"
case "$(file -b "$prefix/bin/pennyrol")" in
  *", stripped"*) ;;
  *) pr_fail "bin/pennyrol is not stripped: $(file -b "$prefix/bin/pennyrol")" ;;
esac
cmp -s "$src/share/Pennyrol.Hlp" "$prefix/share/pennyrol/Pennyrol.Hlp" ||
  pr_fail "share/pennyrol/Pennyrol.Hlp missing or not the manual"
man=$prefix/share/man/man1/pennyrol.1.gz
gzip -dc "$man" | cmp -s "$src/packaging/pennyrol.1" - ||
  pr_fail "share/man/man1/pennyrol.1.gz missing or not the man page"
cmp -s "$src/LICENSE" <(tail -n "$(wc -l <"$src/LICENSE")" "$prefix/share/doc/pennyrol/copyright") ||
  pr_fail "share/doc/pennyrol/copyright does not end with the LICENSE"
gzip -dc "$prefix/share/doc/pennyrol/changelog.gz" | head -1 | grep -q '^pennyrol (1\.2) ' ||
  pr_fail "share/doc/pennyrol/changelog.gz missing or not for 1.2"

# --version and --help: exact output, status 0, no terminal at all.
out=$(env -u TERM "$prefix/bin/pennyrol" --version </dev/null 2>&1)
status=$?
[ "$status" = 0 ] || pr_fail "--version ended with status $status"
[ "$out" = "Pennyrol v1.2" ] || pr_fail "--version printed '$out'"
out=$(env -u TERM "$prefix/bin/pennyrol" --help </dev/null 2>&1)
status=$?
[ "$status" = 0 ] || pr_fail "--help ended with status $status"
case "$out" in
  "Usage: pennyrol "*) ;;
  *) pr_fail "--help printed: $out" ;;
esac

# The man page renders cleanly and documents every error number of the
# fatal error report.
if command -v groff >/dev/null; then
  warnings=$(gzip -dc "$man" | groff -ww -z -man 2>&1)
  [ -z "$warnings" ] || pr_fail "groff warns about the man page: $warnings"
fi
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$man" 2>&1 >/dev/null)
  [ -z "$warnings" ] || pr_fail "man warns about the man page: $warnings"
fi
numbers=$(sed -n '/enum ErrorNumbers/,/};/p' "$src/base/fatal_error.h" | grep -o '= *[0-9]\+' | tr -dc '0-9\n')
[ -n "$numbers" ] || pr_fail "no error numbers found in base/fatal_error.h"
page=$(gzip -dc "$man")
diagnostics=$(sed -n '/^\.SH DIAGNOSTICS/,/^\.SH /p' <<<"$page")
for n in $numbers; do
  grep -qx "\.B $n" <<<"$diagnostics" || pr_fail "error number $n is not explained in DIAGNOSTICS"
done

# The man page is dated with the release date of the title page.
released=$(grep -o 'Released [0-9][0-9]-[0-9][0-9]-[0-9]\{4\}' "$src/shell/shell.cpp" | head -1)
[ -n "$released" ] || pr_fail "no release date on the title page"
IFS=- read -r month day year <<<"${released#Released }"
head -1 <<<"$page" | grep -qF ".TH PENNYROL 1 \"$year-$month-$day\"" ||
  pr_fail "the man page is not dated $year-$month-$day: $(head -1 <<<"$page")"

# Every option, the printer variable and every exit status of --help are in
# the man page too.
help=$("$prefix/bin/pennyrol" --help)
options=$(grep -o '^  --[a-z-]*' <<<"$help")
[ -n "$options" ] || pr_fail "--help lists no options"
section=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' <<<"$page")
for option in $options; do
  # An option stands alone as ".B --x", or with its value as ".BI "--x " value".
  escaped=${option//-/\\-}
  grep -qxF ".B $escaped" <<<"$section" || grep -qF ".BI \"$escaped \"" <<<"$section" ||
    pr_fail "the man page's OPTIONS lack $option"
done
grep -q PENNYROL_PRINTER <<<"$help" || pr_fail "--help does not describe PENNYROL_PRINTER"
grep -qx '\.B PENNYROL_PRINTER' <<<"$(sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' <<<"$page")" ||
  pr_fail "the man page's ENVIRONMENT lacks PENNYROL_PRINTER"
statuses=$(sed -n '/^Exit status:/,$p' <<<"$help" | grep -o '^  [0-9]\+' | tr -d ' ')
[ -n "$statuses" ] || pr_fail "--help lists no exit statuses"
exits=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' <<<"$page")
for n in $statuses; do
  grep -qx "\.B $n" <<<"$exits" || pr_fail "the man page's EXIT STATUS lacks $n"
done

# The manual found from an empty folder must be the installed copy: mark a
# line of it and look for the mark in the viewer that F1 opens.
marked=$prefix/share/pennyrol/Pennyrol.Hlp
sed -i '4s/.*/Installed manual of the scratch prefix.\r/' "$marked"
folder=$(pr_folder)
pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the installed program showed no title page"
pr_keys F1
for _ in $(seq 100); do
  screen=$(pr_capture)
  case "$screen" in
    *"Installed manual of the scratch prefix."*) break ;;
    *"Cannot locate"*)
      pr_fail "the installed program did not find its manual in ../share/pennyrol" ;;
  esac
  sleep 0.05
done
pr_wait_for "Installed manual of the scratch prefix." 1 ||
  pr_fail "F1 showed neither the installed manual nor the missing-manual notice"
pr_keys Escape
pr_wait_gone "Help Screen" || pr_fail "the viewer did not close"
pr_leave_title_page
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
[ -z "$(ls -A "$folder")" ] || pr_fail "files left in the empty folder: $(ls -A "$folder")"
pr_pass
