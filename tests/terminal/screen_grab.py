#!/usr/bin/env python3
"""Reads `tmux capture-pane -p -e` output on stdin and answers questions about
the screen it shows, in the program's own terms: 1-based rows and columns and
PC colour numbers (0 Black, 1 Blue, 2 Green, 3 Cyan, 4 Red, 5 Magenta,
6 Brown, 7 White, 8-15 their bright versions); "d" is the terminal's default.

    screen_grab.py cell <row> <col>           -> "<char> <fg> <bg>[ blink]"
    screen_grab.py text <row> <col> <length>  -> the characters
    screen_grab.py row <row>                  -> the whole row
    screen_grab.py colours <row> <col> <len>  -> "<fg> <bg>" or "mixed: ..."
    screen_grab.py dump                       -> every row with its colours
    screen_grab.py window <row> <col> <rows> <cols>
                                              -> that part's rows with their colours
    screen_grab.py outside <row> <col> <rows> <cols> <pane rows> <pane cols>
                                              -> "blank" when every cell of the pane
                                                 outside that part is a blank in the
                                                 default colours, else the first others
"""

import re
import sys

# ANSI colour index -> PC colour number (the program sends PC n as ANSI
# 0 4 2 6 1 5 3 7 for n = 0..7, and the bright ones likewise).
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;:?]*[A-Za-z]|[()][0-9A-Za-z]|.)")


class Pen:
    """The rendition in force while the capture is read."""

    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None  # ANSI index 0-255, None for default
        self.bg = None
        self.bold = False
        self.blink = False
        self.reverse = False

    def apply(self, params):
        codes = [int(p) if p.isdigit() else 0 for p in re.split(r"[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 22:
                self.bold = False
            elif c in (5, 6):
                self.blink = True
            elif c == 25:
                self.blink = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = c - 30
            elif 40 <= c <= 47:
                self.bg = c - 40
            elif 90 <= c <= 97:
                self.fg = c - 90 + 8
            elif 100 <= c <= 107:
                self.bg = c - 100 + 8
            elif c == 39:
                self.fg = None
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 1 < len(codes):
                value = None
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = codes[i + 2]
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value = -1  # true colour: not one of the 16
                    i += 4
                if c == 38:
                    self.fg = value
                else:
                    self.bg = value
            i += 1

    def colours(self):
        fg, bg = self.fg, self.bg
        # An 8-colour terminal shows the bright foregrounds as bold.
        if self.bold and fg is not None and 0 <= fg < 8:
            fg += 8
        if self.reverse:
            fg, bg = bg, fg
        return pc_colour(fg), pc_colour(bg)


def pc_colour(ansi):
    if ansi is None:
        return "d"
    if 0 <= ansi < 8:
        return str(ANSI_TO_PC[ansi])
    if 8 <= ansi < 16:
        return str(ANSI_TO_PC[ansi - 8] + 8)
    return "x%d" % ansi


def parse(text):
    """The screen as rows of (char, fg, bg, blink) cells."""
    grid = []
    pen = Pen()
    for line in text.split("\n"):
        row = []
        pos = 0
        while pos < len(line):
            ch = line[pos]
            if ch == "\x1b":
                m = SGR.match(line, pos)
                if m:
                    pen.apply(m.group(1))
                    pos = m.end()
                    continue
                m = OTHER_ESCAPE.match(line, pos)
                pos = m.end() if m else pos + 1
                continue
            fg, bg = pen.colours()
            row.append((ch, fg, bg, pen.blink))
            pos += 1
        grid.append(row)
    if grid and not grid[-1]:
        grid.pop()
    return grid


def cell(grid, row, col):
    if 1 <= row <= len(grid) and 1 <= col <= len(grid[row - 1]):
        return grid[row - 1][col - 1]
    return (" ", "d", "d", False)


def dump(grid, top, left, rows, cols):
    """Rows of the grid from (top, left), each as its text and its runs of
    colours, numbered from 1 within the part."""
    for number in range(1, rows + 1):
        row = [cell(grid, top + number - 1, left + c) for c in range(cols)]
        text = "".join(c[0] for c in row)
        runs = []
        for col, c in enumerate(row, 1):
            key = "%s/%s%s" % (c[1], c[2], "*" if c[3] else "")
            if runs and runs[-1][2] == key:
                runs[-1][1] = col
            else:
                runs.append([col, col, key])
        print("%2d |%s|" % (number, text))
        print("   " + " ".join("%d-%d:%s" % tuple(r) for r in runs))


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    # The pane's bytes are UTF-8 whatever the locale of the test says.
    sys.stdout = open(sys.stdout.fileno(), "w", encoding="utf-8", closefd=False)
    grid = parse(sys.stdin.buffer.read().decode("utf-8", errors="replace"))
    command, args = argv[1], [int(a) for a in argv[2:]]
    if command == "cell":
        ch, fg, bg, blink = cell(grid, args[0], args[1])
        print("%s %s %s%s" % (ch, fg, bg, " blink" if blink else ""))
    elif command == "text":
        print("".join(cell(grid, args[0], args[1] + i)[0] for i in range(args[2])))
    elif command == "row":
        width = max([len(r) for r in grid] + [80])
        print("".join(cell(grid, args[0], c)[0] for c in range(1, width + 1)).rstrip())
    elif command == "colours":
        pairs = []
        for i in range(args[2]):
            _, fg, bg, _ = cell(grid, args[0], args[1] + i)
            if not pairs or pairs[-1] != (fg, bg):
                pairs.append((fg, bg))
        if len(set(pairs)) == 1:
            print("%s %s" % pairs[0])
        else:
            print("mixed: " + " ".join("%s/%s" % p for p in pairs))
    elif command == "dump":
        dump(grid, 1, 1, len(grid), max([len(r) for r in grid] + [0]))
    elif command == "window":
        dump(grid, *args[:4])
    elif command == "outside":
        top, left, rows, cols, pane_rows, pane_cols = args[:6]
        others = []
        for r in range(1, pane_rows + 1):
            for c in range(1, pane_cols + 1):
                if top <= r < top + rows and left <= c < left + cols:
                    continue
                if cell(grid, r, c) != (" ", "d", "d", False):
                    others.append("%d,%d:%r" % ((r, c) + (cell(grid, r, c),)))
        print("blank" if not others else " ".join(others[:8]))
    else:
        print("unknown command: " + command, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
