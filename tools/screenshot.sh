#!/bin/bash
# Takes the README's picture: runs the built program in an 80 x 25 tmux pane
# on a sample account, opens its register, captures the pane with its
# colours and renders it to a PNG.
#     tools/screenshot.sh [pennyrol binary] [output png]
# Defaults: build/pennyrol and docs/screenshot.png. Needs tmux, python3 with
# PIL (Debian: python3-pil) and the DejaVu Sans Mono font (fonts-dejavu-core).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$root/build/pennyrol}")
out=${2:-$root/docs/screenshot.png}
[ -x "$bin" ] || { echo "no program at $bin: run make first" >&2; exit 1; }

# A python that has PIL: the default one, else the system's.
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c "import PIL" 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || { echo "python3 with PIL is needed (Debian: python3-pil)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pr-shot-XXXXXX")
socket=$scratch/tmux.sock
cleanup() {
  tmux -S "$socket" kill-server >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir "$scratch/data"
"$python" "$root/tools/screenshot.py" data "$scratch/data"

# A 16-colour terminal type that this machine describes.
term=screen
for t in tmux-256color screen-256color xterm-256color; do
  if infocmp "$t" >/dev/null 2>&1; then term=$t; break; fi
done
cat >"$scratch/tmux.conf" <<EOF
set -g default-terminal "$term"
set -g status off
set -g escape-time 0
EOF
printf 'cd %q && exec %q visa\n' "$scratch/data" "$bin" >"$scratch/run.sh"
tmux -u -S "$socket" -f "$scratch/tmux.conf" new-session -d -s shot -x 80 -y 25 \
  "sh $scratch/run.sh"

# wait_for <text>: waits up to ten seconds for the text to show on the pane.
wait_for() {
  for _ in $(seq 200); do
    if tmux -S "$socket" capture-pane -p -t shot 2>/dev/null | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "the program never showed '$1'" >&2
  exit 1
}

wait_for "Press any key..."
tmux -S "$socket" send-keys -t shot Enter
wait_for "Glossary"
# The highlight a few lines up, so that the picture shows it amid the list.
for _ in 1 2 3; do
  tmux -S "$socket" send-keys -t shot Up
  sleep 0.3
done
tmux -u -S "$socket" capture-pane -p -e -N -t shot >"$scratch/screen.txt"
tmux -S "$socket" send-keys -t shot Escape
mkdir -p "$(dirname "$out")"
"$python" "$root/tools/screenshot.py" render "$scratch/screen.txt" "$out"
echo "wrote $out"
