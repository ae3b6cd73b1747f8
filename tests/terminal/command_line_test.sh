# The command line in a real terminal: an unknown option prints the usage on
# the standard error and ends with status 2 before the screen is touched;
# after "--" a shortcut text that itself starts with "--" opens its account.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
pr_make_files "$folder" <<'PY'
open(f"{folder}/Pennyrol.Dex", "wb").write(
    account("AMEX", number="1111", password="plain", register="21121345") +
    account("VISA", number="4000", password="--secret", register="21121346"))
for name in ("21121345", "21121346"):
    open(f"{folder}/{name}.Dat", "wb").write(register([start_row("01-01-90", 0)]))
PY
before=$(cd "$folder" && md5sum *)

for option in --bogus --help=yes; do
  pr_start 80 25 "$folder" "$option" visa
  pr_wait_exit || pr_fail "$option: the program did not end"
  [ "$PR_STATUS" = 2 ] || pr_fail "$option: exit status $PR_STATUS, not 2"
  pr_wait_for "Usage: pennyrol " 1 || pr_fail "$option: no usage shown"
  pr_shows "Title Page" && pr_fail "$option: the screen was drawn"
done
pr_expect_row 1 "Pennyrol: option --help takes no value"
pr_wait_for "Try 'pennyrol --help' for the options." 1 || pr_fail "the usage error does not say where to find more"
pr_start 80 25 "$folder" --bogus 2>/dev/null
pr_wait_exit || pr_fail "the program did not end"
pr_wait_for "unknown option --bogus" 1 || pr_fail "the usage error went nowhere"
[ "$(cd "$folder" && md5sum *)" = "$before" ] || pr_fail "a usage error changed the files"

# The usage text goes to the standard error, nothing to the standard output.
out=$(cd "$folder" && "$PR_BIN" --bogus 2>/dev/null </dev/null)
[ $? = 2 ] && [ -z "$out" ] || pr_fail "--bogus: status or standard output wrong ('$out')"
err=$(cd "$folder" && "$PR_BIN" --bogus 2>&1 >/dev/null </dev/null)
case "$err" in
  "Pennyrol: unknown option --bogus"$'\n'"Usage: pennyrol "*) ;;
  *) pr_fail "--bogus wrote to the standard error: $err" ;;
esac

# "--" ends the options: the VISA card, whose password starts with "--",
# opens from the command line.
pr_start 80 25 "$folder" -- --SECRET
pr_wait_for "Press any key..." || pr_fail "no title page after --"
pr_keys Enter
pr_wait_for "VISA Account, #4000" || pr_fail "the shortcut after -- did not open the VISA register"
pr_keys Escape
pr_wait_for "of   2 " || pr_fail "no account index after the register"
pr_keys Escape
pr_wait_for "Are you sure?" || pr_fail "no quit question"
pr_keys y
pr_wait_exit || pr_fail "the program did not end"
[ "$PR_STATUS" = 0 ] || pr_fail "exit status $PR_STATUS"
pr_pass
