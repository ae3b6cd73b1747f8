# An 80 x 24 window, the usual size of a terminal emulator, shows the main
# screens exactly as an 80 x 25 one does, without row 25 (its shading and the
# shadows of the key labels); only a smaller window gets the size notice.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(
    account("VISA", "TrustMe Bank", "Pat Doe", "4000", "05/95", "2500", register="21121345"))
open(f"{folder}/21121345.Dat", "wb").write(register([
    start_row("01-01-90", -12550),
    ("02-03-90", b"PURC", "Books", -1250),
    ("02-04-90", b"PAYM", "Thank you", 100000)]))
PY

# visit <rows> <out folder>: walks title page, account index, register,
# search options and manual in a window of that height, keeping each
# screen with its colours.
visit() {
  local rows=$1 out=$2
  mkdir -p "$out"
  pr_start 80 "$rows" "$folder"
  pr_wait_for "Press any key..." || pr_fail "$rows rows: no title page"
  pr_capture_colours >"$out/title"
  pr_keys Enter
  pr_wait_for "of   1 " || pr_fail "$rows rows: no account index"
  pr_capture_colours >"$out/index"
  pr_keys Enter
  pr_wait_for "Print Options" || pr_fail "$rows rows: no register"
  pr_wait_for "Thank you" || pr_fail "$rows rows: the register lacks its records"
  pr_capture_colours >"$out/register"
  pr_keys F6
  pr_wait_for "Search by-" || pr_fail "$rows rows: no search options"
  pr_capture_colours >"$out/search"
  pr_keys Escape
  pr_wait_gone "Search by-" || pr_fail "$rows rows: the search options stayed"
  pr_keys F1
  pr_wait_for "Help Screen" || pr_fail "$rows rows: no manual"
  sleep 0.2
  pr_capture_colours >"$out/manual"
  pr_keys Escape
  pr_wait_gone "Help Screen" || pr_fail "$rows rows: the manual stayed"
  pr_quit_from_register
}

visit 25 "$PR_TMP/tall"
visit 24 "$PR_TMP/short"
for screen in title index register search manual; do
  [ "$(wc -l <"$PR_TMP/short/$screen")" = 24 ] || pr_fail "$screen: the 24-row pane has $(wc -l <"$PR_TMP/short/$screen") rows"
  diff <(head -n 24 "$PR_TMP/tall/$screen") "$PR_TMP/short/$screen" >"$PR_TMP/diff" ||
    pr_fail "$screen at 80 x 24 differs from rows 1-24 at 80 x 25: $(cat "$PR_TMP/diff")"
done
# Row 25 held only the shade and shadows.
row25=$(sed -n 25p "$PR_TMP/tall/register" | sed 's/\x1b\[[0-9;]*m//g' | tr -d '▒ ')
[ -z "$row25" ] || pr_fail "row 25 of the register holds more than shading: '$row25'"

# One row less: the notice, naming the size needed.
pr_start 80 23 "$folder"
pr_wait_for "Pennyrol needs 80 x 24." || pr_fail "no size notice at 80 x 23"
pr_expect_row 2 "This window is 80 x 23."
pr_resize 80 24
pr_wait_for "Press any key..." || pr_fail "the title page did not follow the resize to 80 x 24"
pr_pass
