# The Debian package: CPack builds it from the install rules; it names its
# ncurses dependencies, holds the program (stripped), the manual, the
# compressed man page, the copyright file made from LICENSE and the
# changelog, and the program unpacked from it into a scratch root answers
# --version.
#     bash package_test.sh <pennyrol binary> <source folder> <build folder>
build=${3:?usage: $0 <pennyrol binary> <source folder> <build folder>}

source "$(dirname "$0")/deb_lib.sh" "$build"

field() {
  dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = pennyrol ] || fail "package name '$(field Package)'"
[ "$(field Version)" = 1.2 ] || fail "package version '$(field Version)'"
depends=$(field Depends)
for lib in libncursesw6 libtinfo6; do
  case "$depends" in
    *"$lib"*) ;;
    *) fail "Depends lacks $lib: '$depends'" ;;
  esac
done
[ -n "$(field Maintainer)" ] || fail "no maintainer"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/pennyrol ./usr/share/pennyrol/Pennyrol.Hlp ./usr/share/man/man1/pennyrol.1.gz \
            ./usr/share/doc/pennyrol/copyright ./usr/share/doc/pennyrol/changelog.gz; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done

dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
case "$(file -b "$scratch/root/usr/bin/pennyrol")" in
  *", stripped"*) ;;
  *) fail "the packaged program is not stripped: $(file -b "$scratch/root/usr/bin/pennyrol")" ;;
esac
copyright=$scratch/root/usr/share/doc/pennyrol/copyright
cmp -s "$2/LICENSE" <(tail -n "$(wc -l <"$2/LICENSE")" "$copyright") ||
  fail "the copyright file does not end with the LICENSE"
out=$(env -u TERM "$scratch/root/usr/bin/pennyrol" --version </dev/null 2>&1)
status=$?
[ "$status" = 0 ] || fail "the packaged program ended --version with status $status"
[ "$out" = "Pennyrol v1.2" ] || fail "the packaged program printed '$out'"
echo "PASS: $(basename "$0")"
