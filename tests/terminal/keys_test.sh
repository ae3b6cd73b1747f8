# Home and End work in an entry field whatever TERM says, in every form the
# terminal families send them; a sequence of no key leaves the field and
# its dialog as they were (a click, no Esc, no letters typed).
source "$(dirname "$0")/lib.sh"

# The account form of an empty folder, its Type Card field ready.
open_form() {
  pr_start 80 25 "$(pr_folder)"
  pr_wait_for "Press any key..." || pr_fail "$1: no title page"
  pr_keys Enter
  pr_wait_for "There are no accounts on file..." || pr_fail "$1: no account index"
  pr_keys IC
  pr_wait_for "VISA, Gasoline, Department Store, etc." || pr_fail "$1: no account form"
}

# The Type Card field shows this text (the field overwrites as it starts).
expect_field() {
  pr_wait_at 9 30 "$2 " || pr_fail "$1: the field shows '$(pr_grab text 9 30 12)', not '$2'"
}

# The bytes of a key as `send-keys -H` takes them: ESC [ 1 ~ is "1b 5b 31 7e".
hex() {
  printf '%s' "$1" | od -An -tx1
}

for term in xterm-256color screen-256color linux; do
  infocmp "$term" >/dev/null 2>&1 || { echo "SKIP: no description of $term here"; exit 77; }
  PR_ENV=(TERM="$term")
  open_form "TERM=$term"
  pr_type "xISA"
  pr_keys Home
  pr_type "V"
  expect_field "TERM=$term: Home" "VISA"
  pr_keys End
  pr_type "1"
  expect_field "TERM=$term: End" "VISA1"
  pr_keys Left Left Home Right End
  pr_type "2"
  expect_field "TERM=$term: arrows" "VISA12"
done

# Every family's forms of Home and End (xterm in both cursor-key modes,
# VT220, rxvt, the Linux console, screen/tmux and PuTTY, modified forms),
# sent as raw bytes under one TERM.
PR_ENV=(TERM=xterm-256color)
open_form "raw sequences"
pr_type "abc"
shown="abc"
homes=($'\e[1~' $'\e[7~' $'\e[H' $'\eOH' $'\e[1;5H' $'\e[7^' $'\e\e[1~')
ends=($'\e[4~' $'\e[8~' $'\e[F' $'\eOF' $'\e[1;2F' $'\e[8$' $'\e\eOF')
for i in "${!homes[@]}"; do
  pr_tmux send-keys -t pr -H $(hex "${homes[$i]}")
  pr_type "<"
  pr_tmux send-keys -t pr -H $(hex "${ends[$i]}")
  pr_type ">"
  shown="<${shown:1}>"
  expect_field "Home $(hex "${homes[$i]}"), End $(hex "${ends[$i]}")" "$shown"
done

# Sequences of no key, among them forms that were once read as Esc and
# letters: the form stays, nothing is typed.
for unknown in $'\e[1;5J' $'\e[99~' $'\eOz' $'\e[?1;2c' $'\e[27;5;13~'; do
  pr_tmux send-keys -t pr -H $(hex "$unknown")
  pr_type "."
  shown="${shown}."
  expect_field "unknown $(hex "$unknown")" "$shown"
done
pr_expect_at 23 61 "║Esc║║Abort Entry║"
pr_keys Escape
pr_wait_gone "Abort Entry" || pr_fail "Esc did not leave the form"
pr_pass
