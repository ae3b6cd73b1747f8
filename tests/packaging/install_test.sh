# The install rules: `cmake --install` into a scratch prefix gives the
# program, the manual and the man page; the installed program answers
# --version and --help without a terminal, and started in an empty folder it
# finds the manual installed beside it.
#     bash install_test.sh <pennyrol binary> <source folder> <build folder>
build=${3:?usage: $0 <pennyrol binary> <source folder> <build folder>}
src=$2

source "$src/tests/terminal/lib.sh"
# The tmux helpers drive the installed copy, not the one in the build.
prefix=$PR_TMP/prefix
PR_BIN=$prefix/bin/pennyrol

cmake --install "$build" --prefix "$prefix" >"$PR_TMP/install.log" 2>&1 ||
  { cat "$PR_TMP/install.log" >&2; pr_fail "cmake --install failed"; }

# The three installed files, the two data files byte for byte.
[ -x "$prefix/bin/pennyrol" ] || pr_fail "no executable bin/pennyrol"
cmp -s "$src/share/Pennyrol.Hlp" "$prefix/share/pennyrol/Pennyrol.Hlp" ||
  pr_fail "share/pennyrol/Pennyrol.Hlp missing or not the manual"
cmp -s "$src/packaging/pennyrol.1" "$prefix/share/man/man1/pennyrol.1" ||
  pr_fail "share/man/man1/pennyrol.1 missing or not the man page"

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
  warnings=$(groff -ww -z -man "$prefix/share/man/man1/pennyrol.1" 2>&1)
  [ -z "$warnings" ] || pr_fail "groff warns about the man page: $warnings"
fi
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/pennyrol.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || pr_fail "man warns about the man page: $warnings"
fi
numbers=$(sed -n '/enum ErrorNumbers/,/};/p' "$src/base/fatal_error.h" | grep -o '= *[0-9]\+' | tr -dc '0-9\n')
[ -n "$numbers" ] || pr_fail "no error numbers found in base/fatal_error.h"
diagnostics=$(sed -n '/^\.SH DIAGNOSTICS/,/^\.SH /p' "$prefix/share/man/man1/pennyrol.1")
for n in $numbers; do
  grep -qx "\.B $n" <<<"$diagnostics" || pr_fail "error number $n is not explained in DIAGNOSTICS"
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
