# Drives the real program in a private tmux server, for the real-terminal
# tests. CTest runs every tests/terminal/*_test.sh as
#     bash <script> <path of the pennyrol binary> <source folder>
#
# A test looks like this:
#
#     source "$(dirname "$0")/lib.sh"          # takes $1 and $2 as above
#     folder=$(pr_folder)                       # a fresh empty data folder
#     pr_start 80 25 "$folder"                  # [program arguments...]
#     pr_wait_for "Press any key..."            # bounded wait (default 10 s)
#     pr_expect_at 2 36 "Title Page"            # exact text at row 2, column 36
#     pr_expect_cell 2 4 "P 14 5"               # glyph, PC foreground, PC background
#     pr_expect_colours 23 61 16 "3 1"          # every cell of the run Cyan on Blue
#     pr_keys Enter                             # tmux key names: Escape F1 Up BSpace...
#     pr_type "Visa"                            # literal text
#     pr_wait_exit || pr_fail "still running"   # then $PR_STATUS is the exit status
#     pr_pass
#
# Rows and columns are 1-based, as on the program's own screen. Colours are
# the PC colour numbers 0-15 (mapped back from the terminal's ANSI colours);
# "d" stands for the terminal's default colour. `pr_grab cell R C`, `pr_grab
# text R C N`, `pr_grab row R` and `pr_grab dump` give raw access to the
# parsed screen. More: `pr_wait_gone TEXT` waits for text to go, `pr_wait_at
# R C TEXT` for text to stand at a place, `pr_poll SECONDS COMMAND...` for any
# check to succeed; `pr_pid` is the program's process; `pr_leave_title_page`
# ends a run without accounts from its title page; `pr_open_register` and
# `pr_quit_from_register` go from the title page to the first register and
# from a register out of the program; `pr_make_files FOLDER <<PY` writes
# data files with pennyrol_files.py. PR_ENV=(NAME=value...) and
# PR_START_DELAY=seconds, set before pr_start, change the program's
# environment and hold its start; PR_REDIRECT='</dev/null' redirects its
# streams; PR_AFTER='shell text' runs in the pane once the program has
# ended (an interactive shell, say), where the pane would just wait.
# Several pr_start calls in one test are fine (each ends the previous
# run). The tmux server, the pane and every temporary folder go away when
# the script ends, however it ends. Every wait is bounded.

set -u

PR_BIN=${1:?usage: $0 <pennyrol binary> <source folder>}
[ -e "$PR_BIN" ] && PR_BIN=$(cd "$(dirname "$PR_BIN")" && pwd)/$(basename "$PR_BIN")
PR_SRC=${2:-}
PR_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PR_TMP=$(mktemp -d "${TMPDIR:-/tmp}/pr-term-XXXXXX")
PR_SOCKET="$PR_TMP/tmux-0.sock"
PR_STATUS=""
PR_STARTED=0
PR_RUNS=0
# Settings a test may change before pr_start: extra environment of the
# program (e.g. PR_ENV=(TERM=xterm LC_ALL=C)) and a pause before it starts,
# during which keys sent land in the terminal as typed ahead.
PR_ENV=()
PR_START_DELAY=""
# Redirections of the program's own streams, as shell text (e.g.
# PR_REDIRECT='</dev/null'), for runs without a terminal on one of them.
PR_REDIRECT=""
# What the pane runs after the program, with its error output back.
PR_AFTER=""

# Runs tmux against this test's own server (UTF-8 output forced).
pr_tmux() {
  tmux -u -S "$PR_SOCKET" "$@"
}

# A fresh empty folder inside the test's temporary folder.
pr_folder() {
  mktemp -d "$PR_TMP/data-XXXXXX"
}

# The terminal type the pane gets: a 16-colour one this machine describes.
pr_terminal_type() {
  local t
  for t in tmux-256color screen-256color xterm-256color screen; do
    if infocmp "$t" >/dev/null 2>&1; then
      echo "$t"
      return
    fi
  done
  echo screen
}

# pr_start <cols> <rows> <workdir> [args...]: starts the program in a pane
# of that size, in that folder. When it ends, its status is written for
# pr_wait_exit and the pane stays open showing what it left behind. A
# second pr_start in the same test ends the first run's server.
pr_start() {
  local cols=$1 rows=$2 workdir=$3
  shift 3
  pr_stop_server
  PR_RUNS=$((PR_RUNS + 1))
  PR_SOCKET="$PR_TMP/tmux-$PR_RUNS.sock"
  PR_STATUS=""
  cat >"$PR_TMP/tmux.conf" <<EOF
set -g default-terminal "$(pr_terminal_type)"
set -g status off
set -g escape-time 0
set -g history-limit 200
set -g remain-on-exit on
EOF
  {
    printf '#!/bin/bash\n'
    printf 'cd %q || exit 99\n' "$workdir"
    [ -n "$PR_START_DELAY" ] && printf 'sleep %q\n' "$PR_START_DELAY"
    # The shell's own reports (a child killed by a signal) stay off the
    # pane; the program keeps the pid of the shell that writes it down.
    printf 'exec 3>&2 2>/dev/null\n'
    printf 'bash -c %q %q' 'echo $$ >"$0"; exec "$@"' "$PR_TMP/pid"
    printf ' %q' env "${PR_ENV[@]}" "$PR_BIN" "$@"
    printf ' 2>&3 3>&-'
    [ -n "$PR_REDIRECT" ] && printf ' %s' "$PR_REDIRECT"
    printf '\necho $? >%q.part && mv %q.part %q\n' "$PR_TMP/status" "$PR_TMP/status" "$PR_TMP/status"
    if [ -n "$PR_AFTER" ]; then
      printf 'exec 2>&3 3>&-\n%s\n' "$PR_AFTER"
    else
      printf 'exec sleep 600\n'
    fi
  } >"$PR_TMP/run.sh"
  chmod +x "$PR_TMP/run.sh"
  rm -f "$PR_TMP/status" "$PR_TMP/pid"
  pr_tmux -f "$PR_TMP/tmux.conf" new-session -d -s pr -x "$cols" -y "$rows" "$PR_TMP/run.sh" ||
    pr_fail "tmux could not start"
  PR_STARTED=1
  pr_tmux set-option -g window-size manual >/dev/null 2>&1 || true
}

# pr_keys <tmux key names...>: presses keys (Enter, Escape, F1, Up, BSpace, a...).
pr_keys() {
  pr_tmux send-keys -t pr "$@"
}

# pr_type <text>: types the text literally.
pr_type() {
  pr_tmux send-keys -t pr -l "$1"
}

# The pane as plain text, one line per row, trailing blanks kept.
pr_capture() {
  pr_tmux capture-pane -p -N -t pr
}

# The pane with its colours as escape sequences.
pr_capture_colours() {
  pr_tmux capture-pane -p -e -N -t pr
}

# pr_grab <command> [args...]: screen_grab.py applied to the pane now.
pr_grab() {
  pr_capture_colours | python3 "$PR_LIB_DIR/screen_grab.py" "$@"
}

# pr_poll <seconds> <command...>: runs the check every 50 ms until it
# succeeds (status 0) or the time is up (status 1); it runs at least once.
pr_poll() {
  local tries=$(($1 * 20 + 1))
  shift
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] && sleep 0.05
  done
  return 1
}

# True when the text shows anywhere on the pane.
pr_shows() {
  pr_capture 2>/dev/null | grep -qF -- "$1"
}

# True when the text is nowhere on the pane.
pr_shows_not() {
  ! pr_shows "$1"
}

# True when the text stands exactly at (row, col).
pr_shows_at() {
  [ "$(pr_grab text "$1" "$2" "$(pr_length "$3")" 2>/dev/null)" = "$3" ]
}

# True when the program has ended; sets PR_STATUS.
pr_ended() {
  [ -f "$PR_TMP/status" ] || return 1
  PR_STATUS=$(cat "$PR_TMP/status")
}

# pr_wait_for <text> [seconds]: waits until the text shows anywhere on the pane.
pr_wait_for() {
  pr_poll "${2:-10}" pr_shows "$1"
}

# pr_wait_gone <text> [seconds]: waits until the text is nowhere on the pane.
pr_wait_gone() {
  pr_poll "${2:-10}" pr_shows_not "$1"
}

# pr_wait_at <row> <col> <text> [seconds]: waits until the text stands
# exactly at that place (a counter, a field that changes in place).
pr_wait_at() {
  pr_poll "${4:-10}" pr_shows_at "$1" "$2" "$3"
}

# pr_wait_exit [seconds]: waits for the program to end; sets PR_STATUS.
pr_wait_exit() {
  pr_poll "${1:-10}" pr_ended
}

# The process id of the program in the pane (empty once it has ended).
pr_pid() {
  local pid
  pr_poll 5 test -s "$PR_TMP/pid" || return 0
  pid=$(cat "$PR_TMP/pid")
  [ -f "$PR_TMP/status" ] || echo "$pid"
}

# pr_resize <cols> <rows>: resizes the window (the program sees SIGWINCH).
pr_resize() {
  pr_tmux resize-window -t pr -x "$1" -y "$2"
}

# pr_expect_row <row> <text>: the row contains the text somewhere.
pr_expect_row() {
  local line
  line=$(pr_grab row "$1")
  case "$line" in
    *"$2"*) ;;
    *) pr_fail "row $1 lacks '$2': '$line'" ;;
  esac
}

# The length of a text in characters (not bytes), whatever the locale.
pr_length() {
  local LC_ALL=C.UTF-8
  echo "${#1}"
}

# pr_expect_at <row> <col> <text>: the text stands exactly at that place.
pr_expect_at() {
  local got
  got=$(pr_grab text "$1" "$2" "$(pr_length "$3")")
  [ "$got" = "$3" ] || pr_fail "at $1,$2 expected '$3', found '$got'"
}

# pr_expect_cell <row> <col> "<char> <fg> <bg>": one cell's glyph and colours.
pr_expect_cell() {
  local got
  got=$(pr_grab cell "$1" "$2")
  [ "$got" = "$3" ] || pr_fail "cell $1,$2 expected '$3', found '$got'"
}

# pr_expect_colours <row> <col> <length> "<fg> <bg>": a run of cells all in
# those colours.
pr_expect_colours() {
  local got
  got=$(pr_grab colours "$1" "$2" "$3")
  [ "$got" = "$4" ] || pr_fail "cells $1,$2 (+$3) expected colours '$4', found '$got'"
}

# Ends a run without accounts from its title page: a key, then Esc on the
# account index when it follows. Waits for the end; sets PR_STATUS.
pr_leave_title_page() {
  pr_keys Enter
  pr_wait_gone "Title Page" || pr_fail "the title page stayed after a key"
  if ! pr_wait_exit 1; then
    pr_wait_for "Account Index" || pr_fail "neither the end of the run nor the account index"
    pr_keys Escape
    pr_wait_exit || pr_fail "the program did not end"
  fi
}

# pr_make_files <folder>: runs the Python on standard input with the data
# file writers of pennyrol_files.py imported (account, register, start_row,
# ...) and `folder` naming the folder, to lay out a test's data files.
pr_make_files() {
  { printf 'import sys\nsys.path.insert(0, %s)\nfrom pennyrol_files import *\nfolder = sys.argv[1]\n' \
      "'$PR_LIB_DIR'"
    cat; } | python3 - "$1" || pr_fail "the data files could not be written"
}

# pr_snapshot <folder>: the folder's names, sizes, times and checksums,
# to tell that nothing in it changed.
pr_snapshot() {
  (cd "$1" && ls -lA --time-style=full-iso && md5sum -- *)
}

# From the title page to the register of the first account; the index must
# show its counter (default "of   1 ") before it takes the key.
pr_open_register() {
  pr_wait_for "Press any key..." || pr_fail "no title page"
  pr_keys Enter
  pr_wait_for "${1:-of   1 }" || pr_fail "no account index"
  pr_keys Enter
  pr_wait_for "Print Options" || pr_fail "the register did not open"
}

# From the register back to the index and out through the quit question;
# the run must end with status 0.
pr_quit_from_register() {
  pr_wait_for "Print Options" || pr_fail "not on the register screen"
  pr_keys Escape
  pr_wait_for "${1:-of   1 }" || pr_fail "no way back to the index"
  pr_keys Escape
  pr_wait_for "Are you sure?" || pr_fail "no quit question"
  pr_keys y
  pr_wait_exit || pr_fail "the program did not end"
  [ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
}

# Prints the message and the pane (text, then the parsed colours), cleans
# up and fails the test.
pr_fail() {
  echo "FAIL: $*" >&2
  if [ "$PR_STARTED" = 1 ]; then
    echo "---- pane ----" >&2
    pr_capture >&2 2>/dev/null || true
    echo "---- colours ----" >&2
    pr_grab dump >&2 2>/dev/null || true
  fi
  exit 1
}

# Ends the test successfully.
pr_pass() {
  echo "PASS: $(basename "$0")"
  exit 0
}

# Kills the tmux server of the current run, and the program with it.
pr_stop_server() {
  if [ "$PR_STARTED" = 1 ]; then
    pr_tmux kill-server >/dev/null 2>&1 || true
    PR_STARTED=0
  fi
}

# Kills the tmux server and removes the temporary folders.
pr_stop() {
  pr_stop_server
  rm -rf "$PR_TMP"
}

trap pr_stop EXIT
trap 'exit 1' INT TERM HUP
