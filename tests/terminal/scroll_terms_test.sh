# Scrolling the register window gives the same cells as the screen drawn
# afresh under the terminal types that scroll, colour and wrap in their own
# ways: xterm, screen, the Linux console (eight colours), VT100 (none) and
# rxvt-unicode where it is described.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scrolling.sh"

for term in xterm-256color screen-256color linux vt100; do
  infocmp "$term" >/dev/null 2>&1 || { echo "SKIP: no description of $term here"; exit 77; }
  PR_ENV=(TERM="$term")
  browse "TERM=$term" 80 25
done
# rxvt-unicode sets the eight basic colours in two forms of different
# lengths; not every system describes it.
if infocmp rxvt-unicode-256color >/dev/null 2>&1; then
  PR_ENV=(TERM=rxvt-unicode-256color)
  browse "TERM=rxvt-unicode-256color" 80 25
fi
pr_pass
