# The Debian package: CPack builds it from the install rules; it names its
# ncurses dependencies, holds the program, the manual and the man page, and
# the program unpacked from it into a scratch root answers --version.
#     bash package_test.sh <pennyrol binary> <source folder> <build folder>
build=${3:?usage: $0 <pennyrol binary> <source folder> <build folder>}

for tool in cpack dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; no Debian package is built here"
    exit 0
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pr-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && cpack --config CPackConfig.cmake -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/out/pennyrol_1.2_*.deb)
[ -f "${debs[0]}" ] || { ls -R "$scratch/out" >&2; fail "no pennyrol_1.2_*.deb was made"; }
deb=${debs[0]}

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
for path in ./usr/bin/pennyrol ./usr/share/pennyrol/Pennyrol.Hlp ./usr/share/man/man1/pennyrol.1; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done

dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x failed"
out=$(env -u TERM "$scratch/root/usr/bin/pennyrol" --version </dev/null 2>&1)
status=$?
[ "$status" = 0 ] || fail "the packaged program ended --version with status $status"
[ "$out" = "Pennyrol v1.2" ] || fail "the packaged program printed '$out'"
echo "PASS: $(basename "$0")"
