# Builds the Debian package into a scratch folder for a packaging check:
#     source deb_lib.sh <build folder> <tool>...
# skips the check (status 77) when a tool is missing, else sets $scratch
# (removed at exit) and $deb, and defines fail.
deb_build=$1
shift
for tool in cpack dpkg-deb "$@"; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pr-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$deb_build" && cpack --config CPackConfig.cmake -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/out/pennyrol_1.2_*.deb)
[ -f "${debs[0]}" ] || { ls -R "$scratch/out" >&2; fail "no pennyrol_1.2_*.deb was made"; }
deb=${debs[0]}
