# A terminal the program cannot drive is refused before the screen is
# touched: one line naming TERM (unset, unknown, dumb or hard-copy), or one
# line when the standard input or output is not a terminal; status 1, no
# file made, the screen left alone.
source "$(dirname "$0")/lib.sh"

# A hard-copy terminal, described in a private terminfo folder.
terminfo=$PR_TMP/terminfo
mkdir -p "$terminfo"
printf 'pr-hardcopy|printing terminal of the test,\n\thc, cols#80, cr=\\r, bel=^G,\n' >"$PR_TMP/hardcopy.ti"
tic -o "$terminfo" "$PR_TMP/hardcopy.ti" || pr_fail "tic could not compile the hard-copy description"

# refused <expected line> [redirections]: runs with PR_ENV as set and
# checks the refusal.
refused() {
  local folder
  folder=$(pr_folder)
  PR_REDIRECT=${2:-}
  pr_start 80 25 "$folder"
  pr_wait_exit || pr_fail "$1: the program did not end"
  [ "$PR_STATUS" = 1 ] || pr_fail "$1: exit status $PR_STATUS, not 1"
  screen=$(pr_capture | sed -e 's/ *$//' -e '/^$/d')
  [ "$screen" = "$1" ] || pr_fail "expected only '$1' on the terminal, found: $screen"
  [ "$(pr_tmux display-message -p -t pr '#{alternate_on}')" = 0 ] ||
    pr_fail "$1: the screen was switched"
  [ -z "$(ls -A "$folder")" ] || pr_fail "$1: files made: $(ls -A "$folder")"
  PR_REDIRECT=
}

PR_ENV=(TERM=dumb)
refused "Pennyrol: the terminal TERM=dumb cannot place the cursor"
PR_ENV=(TERM=no-such-terminal)
refused "Pennyrol: the terminal TERM=no-such-terminal is not known here"
PR_ENV=(-u TERM)
refused "Pennyrol: TERM is not set, so the terminal cannot be driven"
PR_ENV=(TERM=pr-hardcopy TERMINFO="$terminfo")
refused "Pennyrol: the terminal TERM=pr-hardcopy cannot place the cursor"

PR_ENV=()
refused "Pennyrol: the standard input is not a terminal" "</dev/null"
refused "Pennyrol: the standard output is not a terminal" ">$PR_TMP/out"
[ ! -s "$PR_TMP/out" ] || pr_fail "the refusal wrote to the standard output: $(cat "$PR_TMP/out")"

# --help and --version need no terminal at all.
out=$(env -u TERM "$PR_BIN" --version </dev/null 2>&1)
[ $? = 0 ] && [ "$out" = "Pennyrol v1.2" ] || pr_fail "--version without a terminal: '$out'"
pr_pass
