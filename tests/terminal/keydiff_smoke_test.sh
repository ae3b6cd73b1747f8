# The differential key-script tool (tools/keydiff.py) run with the program
# against itself: a few short scripts on each of its data folders, where two
# runs of the same keys must show the same screens after every key and leave
# the same files. It keeps the tool in step with the program (a change in how
# the program waits for a key would make every script hang here first) and
# shows a program whose screens or files differ between two runs of the same
# keys.
set -u
bin=${1:?usage: $0 <pennyrol binary> <source folder>}
src=${2:?usage: $0 <pennyrol binary> <source folder>}
command -v tmux >/dev/null 2>&1 || { echo "tmux is missing"; exit 77; }
exec python3 "$src/tools/keydiff.py" --old-program "$bin" --new-program "$bin" \
  --scripts 9 --keys 40 --jobs 1
