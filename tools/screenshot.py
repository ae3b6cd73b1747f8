#!/usr/bin/env python3
"""The two halves of tools/screenshot.sh.

    screenshot.py data <folder>          writes a sample index and register
    screenshot.py render <capture> <png> draws a tmux capture-pane -e dump
                                         of the 80 x 25 screen as a PNG

The sample account opens with the start-up text "visa". Rendering needs PIL
(Debian's python3-pil) and the DejaVu Sans Mono font (fonts-dejavu-core).
"""

import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "terminal"))
import pennyrol_files  # noqa: E402

REGISTER_NAME = "21121345"
ACCOUNT = dict(type_card="VISA", bank="Prairie Savings Bank", holder="Jo Sample",
               number="4000123456789010", expiration="09/27", limit="5,000",
               service="1-555-0100", lost="1-555-0199", password="visa",
               comment="The everyday card", register=REGISTER_NAME)

# The sample transactions after the start record: date, type, description,
# signed amount in cents (debits negative).
TRANSACTIONS = [
    ("01-03-24", "PURC", "Corner Grocery", -8412),
    ("01-05-24", "PURC", "Riverside Fuel", -4650),
    ("01-09-24", "PURC", "Hardware Barn", -12999),
    ("01-12-24", "PAYM", "Payment - thank you", 25000),
    ("01-15-24", "PURC", "Bookshop on Main Street", -2395),
    ("01-18-24", "CASH", "Cash at the station kiosk", -10000),
    ("01-22-24", "PURC", "Lakeside Pharmacy", -1768),
    ("01-25-24", "SER ", "Card service fee", -1500),
    ("01-28-24", "OC  ", "Refund, returned boots", 7999),
    ("02-01-24", "INT ", "Interest for January", -1243),
    ("02-04-24", "PURC", "Corner Grocery", -6120),
    ("02-07-24", "PURC", "Town Theatre, two seats", -3200),
]


def write_data(folder):
    """Writes Pennyrol.Dex and the account's register into the folder."""
    with open(os.path.join(folder, "Pennyrol.Dex"), "wb") as out:
        out.write(pennyrol_files.account(**ACCOUNT))
    with open(os.path.join(folder, REGISTER_NAME + ".Dat"), "wb") as out:
        out.write(pennyrol_files.register([pennyrol_files.start_row("12-31-23", -35025)]
                                          + TRANSACTIONS))


# The 16 PC text colours as the classic colour adapter shows them.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_SIZE = 16
COLS, ROWS = 80, 25
# The shade blocks as dot patterns (which pixels take the foreground), so
# that a shaded area tiles without seams between its cells.
SHADES = {
    "\u2591": lambda x, y: x % 2 == 0 and y % 2 == 0,
    "\u2592": lambda x, y: (x + y) % 2 == 0,
    "\u2593": lambda x, y: not (x % 2 == 0 and y % 2 == 0),
    "\u2588": lambda x, y: True,
}


def rgb(colour, default):
    """A parsed colour ("0".."15", "d" or "xN") as an RGB triple."""
    return PALETTE[int(colour)] if colour.isdigit() and int(colour) < 16 else default


def shade_tile(image_module, size, char, fore, back):
    """One cell of a shade block in the given colours."""
    tile = image_module.new("RGB", size, back)
    pixels = tile.load()
    for y in range(size[1]):
        for x in range(size[0]):
            if SHADES[char](x, y):
                pixels[x, y] = fore
    return tile


def render(capture_path, png_path):
    """Draws the captured screen cell by cell in the PC palette."""
    from PIL import Image, ImageDraw, ImageFont

    sys.path.insert(0, os.path.join(ROOT, "tests", "terminal"))
    from screen_grab import cell, parse

    with open(capture_path, encoding="utf-8", errors="replace") as f:
        grid = parse(f.read())
    font = ImageFont.truetype(FONT_PATH, FONT_SIZE)
    ascent, descent = font.getmetrics()
    cw, ch_h = round(font.getlength("M")), ascent + descent
    image = Image.new("RGB", (COLS * cw, ROWS * ch_h), PALETTE[0])
    draw = ImageDraw.Draw(image)
    tiles = {}
    for row in range(1, ROWS + 1):
        for col in range(1, COLS + 1):
            char, fg, bg, _ = cell(grid, row, col)
            x, y = (col - 1) * cw, (row - 1) * ch_h
            fore, back = rgb(fg, PALETTE[7]), rgb(bg, PALETTE[0])
            if char in SHADES:
                key = (char, fore, back)
                if key not in tiles:
                    tiles[key] = shade_tile(Image, (cw, ch_h), char, fore, back)
                image.paste(tiles[key], (x, y))
                continue
            draw.rectangle((x, y, x + cw - 1, y + ch_h - 1), fill=back)
            if char != " ":
                draw.text((x, y), char, font=font, fill=fore)
    image.save(png_path, optimize=True)


def main(argv):
    if len(argv) == 3 and argv[1] == "data":
        write_data(argv[2])
    elif len(argv) == 4 and argv[1] == "render":
        render(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
