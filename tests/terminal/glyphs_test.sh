# Bytes of a data file reach the terminal as code page 437 glyphs, never as
# control characters: an index record full of control codes, escape
# sequences and high codes shows each byte as its glyph and leaves the rest
# of the screen as it was.
source "$(dirname "$0")/lib.sh"

folder=$(pr_folder)
python3 - "$folder/Pennyrol.Dex" <<'PY'
import sys
def field(data, width):
    return data.ljust(width, b" ")[:width]
record = (field(b"GLYPHS", 16)
          + field(b"\x1b[2J\x1b]0;t\x07\x1b[31m", 22)
          + field(b"\x00\xffAB\r\n\x08C", 22)
          + field(b"", 18) + field(b"", 6) + field(b"", 8)
          + field(b"", 20) + field(b"", 20) + field(b"", 20)
          + bytes(range(1, 32)) + bytes([127, 128, 155, 159, 177, 250, 251, 224, 225])
          + b"12345678")
assert len(record) == 200
open(sys.argv[1], "wb").write(record)
PY

pr_start 80 25 "$folder"
pr_wait_for "Press any key..." || pr_fail "the title page did not appear"
pr_keys Enter
pr_wait_for "GLYPHS" || pr_fail "the account was not shown"

pr_expect_at 10 30 "←[2J←]0;t•←[31m       "
# Code 0 shows as a blank, 255 as a no-break space.
pr_expect_at 11 30 " "$'\xc2\xa0'"AB♪◙◘C"
pr_expect_at 18 30 "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂Ç¢ƒ▒·√αß"
# Nothing cleared, recoloured or moved the rest of the screen.
pr_expect_cell 1 1 "▒ 1 3"
pr_expect_at 2 4 "Pennyrol v1.2"
pr_expect_colours 2 4 9 "14 5"
pr_expect_at 10 52 "       ╚"
pr_expect_at 18 70 "  ║──╢▒▒▒▒▒"
pr_expect_cell 25 80 "▒ 1 3"

pr_keys Escape
pr_pass
