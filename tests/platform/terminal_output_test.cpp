// The bytes the terminal gets for each frame: only what changed, colours
// set once, the shortest moves, and a moved band of rows scrolled by the
// terminal in its scroll region. The sequences are those of an xterm-like
// description with eight colours, so that every byte can be read here, and
// of the console's and rxvt-unicode's for the shorter rendition forms.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/terminal_output.h"

namespace {

// An xterm-like terminal, 80 x 25 unless the test says otherwise.
TerminalSequences Xterm() {
  TerminalSequences seq;
  seq.cup = "\033[%i%p1%d;%p2%dH";
  seq.hpa = "\033[%i%p1%dG";
  seq.cuf = "\033[%p1%dC";
  seq.cuf1 = "\033[C";
  seq.csr = "\033[%i%p1%d;%p2%dr";
  seq.ind = "\n";
  seq.indn = "\033[%p1%dS";
  seq.ri = "\033M";
  seq.rin = "\033[%p1%dT";
  seq.clear = "\033[H\033[2J";
  seq.sgr0 = "\033[m";
  seq.setaf = "\033[3%p1%dm";
  seq.setab = "\033[4%p1%dm";
  seq.bold = "\033[1m";
  seq.blink = "\033[5m";
  seq.rev = "\033[7m";
  seq.civis = "\033[?25l";
  seq.cnorm = "\033[?25h";
  return seq;
}

constexpr const char* kClear = "\033[m\033[H\033[2J";
constexpr const char* kHidden = "\033[?25l";

// A screen of default blanks with texts written into it.
struct Picture {
  Looks looks;
  // Writes text at (row, col), 0-based, in these colours.
  Picture& Text(int row, int col, const std::string& text, short fg = 7, short bg = 0) {
    for (size_t i = 0; i < text.size(); ++i)
      looks[row][col + static_cast<int>(i)] = Look{static_cast<char16_t>(text[i]), fg, bg};
    return *this;
  }
};

// A register-like window: rows 8..16 each a record line in its own text,
// the band from `first` on.
Picture Records(int first, int highlighted) {
  Picture picture;
  for (int row = 8; row <= 16; ++row) {
    std::string line = "Record " + std::to_string(first + row - 8);
    picture.Text(row, 2, line + std::string(20 - line.size(), ' '), 3, row == highlighted ? 4 : 0);
  }
  return picture;
}

std::string FrameOf(ScreenWriter& writer, const Picture& picture, int top = 0, int left = 0) {
  return writer.Frame(picture.looks, top, left, false, 1, 1);
}

TEST(ScreenWriter, AFrameSendsOnlyTheCellsThatChangedAndEachColourOnce) {
  ScreenWriter writer(Xterm());
  writer.Resize(25, 80);
  Picture picture;
  picture.Text(1, 2, "Hi", 1, 4).Text(1, 6, "yo", 2, 4);
  // The first frame clears; the cells between the two words are blank, so
  // the cursor moves over them.
  EXPECT_EQ(FrameOf(writer, picture),
            std::string(kClear) + "\033[2;3H\033[31m\033[44mHi\033[7G\033[32myo" + kHidden);
  EXPECT_EQ(FrameOf(writer, picture), "");
  // A letter in each word: moves along the row, the colour that changes.
  picture.Text(1, 2, "Ho", 1, 4).Text(1, 6, "yu", 2, 4);
  EXPECT_EQ(FrameOf(writer, picture), "\033[4G\033[31mo\033[8G\033[32mu");
  picture.Text(1, 2, "Habc", 1, 4);
  EXPECT_EQ(FrameOf(writer, picture), "\033[4G\033[31mabc");
  // Two unchanged cells in the pen's colours are written again rather than
  // moved over.
  picture.Text(1, 2, "Jabd", 1, 4);
  EXPECT_EQ(FrameOf(writer, picture), "\033[3GJabd");
}

TEST(ScreenWriter, GoingBackFromABrightOrBlinkingPenResetsIt) {
  ScreenWriter writer(Xterm());
  writer.Resize(25, 80);
  Picture picture;
  picture.looks[0][0] = Look{U'A', 1, 0, true};
  picture.looks[0][1] = Look{U'B', 1, 0, false};
  picture.looks[0][2] = Look{U'C', 1, 0, false, true};
  picture.looks[0][3] = Look{U'D', -1, -1, false, false, true};
  EXPECT_EQ(FrameOf(writer, picture), std::string(kClear) +
                                          "\033[1m\033[31m\033[40mA"
                                          "\033[m\033[31m\033[40mB"
                                          "\033[5mC"
                                          "\033[m\033[7mD" +
                                          kHidden);
}

TEST(ScreenWriter, ABandOfRowsThatMovedIsScrolledInTheScrollRegion) {
  struct Case {
    const char* name;
    bool counted;  // the terminal scrolls n lines in one sequence
    int fromFirst, toFirst;
    const char* scroll;
  };
  const Case cases[] = {
      // Rows 9..15 show what 10..16 showed; 16 scrolls in blank.
      {"up, counted", true, 1, 2, "\033[m\033[9;17r\033[1S\033[1;25r"},
      {"up, by index", false, 1, 2, "\033[m\033[9;17r\033[17;1H\n\033[1;25r"},
      // Rows 10..16 show what 9..15 showed; 9 scrolls in blank.
      {"down, counted", true, 2, 1, "\033[m\033[9;17r\033[1T\033[1;25r"},
      {"down, by index", false, 2, 1, "\033[m\033[9;17r\033[9;1H\033M\033[1;25r"},
  };
  for (const Case& c : cases) {
    TerminalSequences seq = Xterm();
    if (!c.counted) seq.indn.clear(), seq.rin.clear();
    ScreenWriter writer(seq);
    writer.Resize(25, 80);
    FrameOf(writer, Records(c.fromFirst, -1));
    std::string frame = FrameOf(writer, Records(c.toFirst, -1));
    ASSERT_EQ(frame.rfind(c.scroll, 0), 0u) << c.name << ": " << frame;
    // Only the row scrolled in is drawn afterwards.
    int drawnRow = c.toFirst > c.fromFirst ? 17 : 9;
    std::string line = "Record " + std::to_string(c.toFirst + drawnRow - 9);
    line += std::string(20 - line.size(), ' ');
    EXPECT_EQ(frame.substr(std::string(c.scroll).size()),
              "\033[" + std::to_string(drawnRow) + ";3H\033[33m\033[40m" + line)
        << c.name;
  }
}

TEST(ScreenWriter, WithoutAScrollRegionTheRowsAreDrawnInPlace) {
  TerminalSequences seq = Xterm();
  seq.csr.clear();
  ScreenWriter writer(seq);
  writer.Resize(25, 80);
  FrameOf(writer, Records(1, -1));
  std::string frame = FrameOf(writer, Records(2, -1));
  EXPECT_EQ(frame,
            "\033[9;10H2\033[10;10H3\033[11;10H4\033[12;10H5\033[13;10H6\033[14;10H7"
            "\033[15;10H8\033[16;10H9\033[17;10H10");
}

// The register's one-line scroll: the highlight leaves the last row, whose
// record moves up; the new record comes in highlighted below. The band
// stops above the highlight, so the last row is only mended.
TEST(ScreenWriter, AScrollUnderAHighlightMendsTheHighlightedRowInPlace) {
  ScreenWriter writer(Xterm());
  writer.Resize(25, 80);
  FrameOf(writer, Records(1, 16));
  EXPECT_EQ(FrameOf(writer, Records(2, 16)),
            "\033[m\033[9;16r\033[1S\033[1;25r"
            "\033[16;3H\033[33m\033[40mRecord 9            "
            "\033[17;10H\033[44m10");
}

TEST(ScreenWriter, TheScreenStandsWhereItIsPlacedAndTheCursorWithIt) {
  ScreenWriter writer(Xterm());
  writer.Resize(30, 100);
  Picture picture;
  picture.Text(0, 0, "X", 1, 0);
  EXPECT_EQ(writer.Frame(picture.looks, 2, 10, true, 5, 7),
            std::string(kClear) + "\033[3;11H\033[31m\033[40mX\033[7;17H\033[?25h");
  // Placed elsewhere (a resize): drawn afresh there.
  EXPECT_EQ(writer.Frame(picture.looks, 0, 0, true, 5, 7),
            std::string(kClear) + "\033[31m\033[40mX\033[5;7H");
  // The cursor on a row the window lacks is hidden.
  writer.Resize(24, 80);
  EXPECT_EQ(writer.Frame(picture.looks, 0, 0, true, 25, 1),
            std::string(kClear) + "\033[31m\033[40mX" + kHidden);
}

TEST(ScreenWriter, TheLastCellIsLeftAloneWhereWritingItWouldScroll) {
  for (bool xenl : {true, false}) {
    TerminalSequences seq = Xterm();
    seq.xenl = xenl;
    ScreenWriter writer(seq);
    writer.Resize(25, 80);
    Picture picture;
    picture.Text(24, 78, "ab", 1, 0);
    std::string frame = FrameOf(writer, picture);
    EXPECT_EQ(frame, std::string(kClear) + "\033[25;79H\033[31m\033[40m" + (xenl ? "ab" : "a") + kHidden)
        << "xenl " << xenl;
  }
}

TEST(ScreenWriter, GlyphsGoOutInUtf8OrAsAscii) {
  for (bool utf8 : {true, false}) {
    TerminalSequences seq = Xterm();
    seq.utf8 = utf8;
    ScreenWriter writer(seq);
    writer.Resize(25, 80);
    Picture picture;
    picture.looks[0][0] = Look{U'\u2592', 1, 3};
    picture.looks[0][1] = Look{U'#', 1, 3};
    EXPECT_EQ(FrameOf(writer, picture),
              std::string(kClear) + "\033[31m\033[43m" + (utf8 ? "\xE2\x96\x92#" : "?#") + kHidden);
  }
}

// A register line scrolling in fills its row from edge to edge: every new
// cell is written, so the pen need not be reset for the scroll.
TEST(ScreenWriter, RowsScrolledInWhollyWrittenKeepThePen) {
  auto fullRows = [](int first) {
    Picture picture;
    for (int row = 8; row <= 16; ++row)
      picture.Text(row, 0, std::string(80, static_cast<char>('A' + first + row - 8)), 3, 4);
    return picture;
  };
  ScreenWriter writer(Xterm());
  writer.Resize(25, 80);
  FrameOf(writer, fullRows(1));
  EXPECT_EQ(FrameOf(writer, fullRows(2)), "\033[9;17r\033[1S\033[1;25r\033[17;1H" + std::string(80, 'K'));
  // In a wider window the margins beside the screen scroll in too and are
  // never written, so they must come in blank in the terminal's own colours.
  writer.Resize(25, 100);
  FrameOf(writer, fullRows(1), 0, 10);
  EXPECT_EQ(FrameOf(writer, fullRows(2), 0, 10),
            "\033[m\033[9;17r\033[1S\033[1;25r\033[17;11H\033[33m\033[44m" + std::string(80, 'K'));
}

// A 256-colour description that sets every colour in the long form, the
// eight basic ones also in the older short form.
TerminalSequences LongColours() {
  TerminalSequences seq = Xterm();
  seq.setaf = "\033[38;5;%p1%dm";
  seq.setab = "\033[48;5;%p1%dm";
  seq.setf =
      "%?%p1%{7}%>%t\033[38;5;%p1%dm%e\033[3%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e"
      "%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m%;";
  seq.setb =
      "%?%p1%{7}%>%t\033[48;5;%p1%dm%e\033[4%?%p1%{1}%=%t4%e%p1%{3}%=%t6%e"
      "%p1%{4}%=%t1%e%p1%{6}%=%t3%e%p1%d%;m%;";
  return seq;
}

// Where the description gives the eight basic colours a shorter older form
// than its 256-colour one, that form is sent; its numbers swap red and blue.
TEST(ScreenWriter, TheShorterOfTheTwoColourFormsIsSent) {
  ScreenWriter writer(LongColours());
  writer.Resize(25, 80);
  Picture picture;
  picture.Text(0, 0, "R", 1, 4).Text(0, 1, "Y", 3, 6).Text(0, 2, "B", 12, 0);
  EXPECT_EQ(FrameOf(writer, picture),
            std::string(kClear) + "\033[31m\033[44mR\033[33m\033[46mY\033[38;5;12m\033[40mB" + kHidden);
}

// The console's description: the xterm-like sequences with a reset that
// also chooses the first character set, and a way back to its own colours.
TerminalSequences Console() {
  TerminalSequences seq = Xterm();
  seq.sgr0 = "\033[m\017";
  seq.op = "\033[39;49m";
  return seq;
}

// rxvt-unicode's description: colours in the long form, a reset that also
// chooses the character set, a way back to its own colours.
TerminalSequences Rxvt() {
  TerminalSequences seq = LongColours();
  seq.sgr0 = "\033[m\033(B";
  seq.op = "\033[39;49m";
  return seq;
}

// The bytes that turn a cell drawn in `from` into one drawn in `to`: the
// pen's change between the move back to the cell and the new glyph.
std::string PenChange(const TerminalSequences& seq, Look from, Look to) {
  ScreenWriter writer(seq);
  writer.Resize(25, 80);
  Picture picture;
  from.glyph = U'a';
  picture.looks[0][0] = from;
  FrameOf(writer, picture);
  to.glyph = U'b';
  picture.looks[0][0] = to;
  std::string frame = FrameOf(writer, picture);
  EXPECT_EQ(frame.rfind("\033[1G", 0), 0u) << frame;
  EXPECT_EQ(frame.back(), 'b') << frame;
  return frame.size() < 5 ? frame : frame.substr(4, frame.size() - 5);
}

// Which shorter forms a description shows its terminal takes: the joined
// ones only where every rendition the screen uses is of the ECMA-48 kind,
// the bright colours' numbers only with 256 colours set in those forms.
TEST(ScreenWriter, TheShorterRenditionFormsAreTakenWhereTheDescriptionShowsThem) {
  struct Case {
    const char* name;
    TerminalSequences seq;
    int colours;
    bool joined, bright;
  };
  TerminalSequences withoutOwnColours = Console();
  withoutOwnColours.op.clear();
  TerminalSequences fontReset = Console();
  fontReset.sgr0 = "\033[0;10m";
  TerminalSequences otherBold = Console();
  otherBold.bold = "\033[1m\033[2m";
  TerminalSequences noColours = Console();
  noColours.setaf.clear(), noColours.setab.clear();
  TerminalSequences colonForm = Rxvt();
  colonForm.setaf = "\033[38:5:%p1%dm";
  TerminalSequences charsetFirst = Console();
  charsetFirst.sgr0 = "\033(B\033[m";
  const Case cases[] = {
      {"the console", Console(), 8, true, false},
      {"a reset choosing the character set first", charsetFirst, 8, true, false},
      {"long colours of 256", Rxvt(), 256, true, true},
      {"long colours of 88", Rxvt(), 88, true, false},
      {"made up without its own colours", withoutOwnColours, 8, false, false},
      {"a reset that also chooses a font", fontReset, 8, false, false},
      {"bold of another form", otherBold, 8, false, false},
      {"no colours", noColours, 8, false, false},
      {"256 colours in another form", colonForm, 256, true, false},
  };
  for (Case c : cases) {
    ChooseRenditionForms(c.seq, c.colours);
    EXPECT_EQ(c.seq.joinedPen, c.joined) << c.name;
    EXPECT_EQ(c.seq.brightNumbers, c.bright) << c.name;
  }
}

// On a terminal that takes them, a pen change is one sequence, what goes off
// goes off by itself and the colours stay set; a reset is sent (whole, with
// its character-set choice) only where it is shorter. Elsewhere the pen
// changes as before.
TEST(ScreenWriter, APenChangeIsOneSequenceWhereTheTerminalTakesIt) {
  TerminalSequences console = Console(), rxvt = Rxvt();
  ChooseRenditionForms(console, 8);
  ChooseRenditionForms(rxvt, 256);
  const Look plain{U' ', 1, 0}, bold{U' ', 1, 0, true}, boldOnBlue{U' ', 1, 4, true};
  struct Case {
    const char* name;
    TerminalSequences seq;
    Look from, to;
    const char* change;
  };
  const Case cases[] = {
      {"attributes and colours at once", console, Look{}, Look{U' ', 5, 4, true, true, true},
       "\033[1;5;7;35;44m"},
      {"bold off", console, bold, plain, "\033[22m"},
      {"bold off, the colour changed", console, boldOnBlue, Look{U' ', 3, 4}, "\033[22;33m"},
      {"blink and reverse off", console, Look{U' ', 1, 0, false, true, true}, plain, "\033[25;27m"},
      {"the terminal's own foreground", console, boldOnBlue, Look{U' ', -1, 4, true}, "\033[39m"},
      {"the terminal's own background", console, boldOnBlue, Look{U' ', 1, -1, true}, "\033[49m"},
      {"everything off: the reset is shorter", console, Look{U' ', 1, 4, true, true, true}, Look{},
       "\033[m\017"},
      {"a bright foreground", rxvt, plain, Look{U' ', 13, 0}, "\033[95m"},
      {"a bright background", rxvt, plain, Look{U' ', 1, 9}, "\033[101m"},
      {"bright on a basic colour", rxvt, Look{}, Look{U' ', 12, 4}, "\033[94;44m"},
      {"a colour beyond sixteen", rxvt, plain, Look{U' ', 100, 0}, "\033[38;5;100m"},
      {"made up: bold off takes a reset", Xterm(), bold, plain, "\033[m\033[31m\033[40m"},
      {"made up: colours apart", Xterm(), Look{}, boldOnBlue, "\033[1m\033[31m\033[44m"},
      {"the console undecided: as made up", Console(), bold, plain, "\033[m\017\033[31m\033[40m"},
  };
  for (const Case& c : cases) EXPECT_EQ(PenChange(c.seq, c.from, c.to), c.change) << c.name;
}

}  // namespace
