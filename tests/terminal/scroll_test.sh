# The register window scrolled a line or a page, up and down, shows the same
# cells (characters and colours) as the same screen drawn afresh, at 80 x 25
# and in a window larger than the screen, where the cells around it stay
# blank.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/scrolling.sh"

browse "$(pr_terminal_type)" 80 25
browse "$(pr_terminal_type) at 100 x 30" 100 30
pr_pass
