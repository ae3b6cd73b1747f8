// The real terminal backend: the 80 x 25 console shown through ncursesw,
// centred in a larger terminal, keys read from the terminal's bytes by
// platform/terminal_keys.h, the bell for the audible sounds, the printer of
// platform/printer.h.
//
// Signals from outside (every one whose default ends the program) only set
// a flag and wake the key wait through a pipe; the flag is acted on where
// the program waits for or checks for a key, so a run is never cut off
// inside its own work. A fault in the program itself cannot wait: its
// handler gives the terminal back with bytes made ready beforehand.
#include "platform/terminal_platform.h"

#include "base/cp437.h"
#include "base/date_time.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "platform/printer_command.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_output.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <cwchar>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// PC colour 0..7 -> ANSI colour number (the bright ones add 8 on both sides).
const short kAnsiOf[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                          COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The fewest rows that show the screen: the last row of the 80 x 25 screen
// only ever holds the shading and the shadows of the key labels, so a
// window of the common 80 x 24 goes without it.
constexpr int kFewestRows = kScreenRows - 1;

// Ctrl-C as the terminal sends it in raw mode.
constexpr Key kCtrlC{false, 3};

// How many bytes of the terminal's input are read at a time.
constexpr size_t kReadSize = 256;
// The longest sequence waited for: far beyond any key's, so that endless
// sequence bytes cannot pile up; past it, what came is dropped as unknown.
constexpr size_t kLongestSequence = 4096;
// Longest wait between looks at the window size and the signal flag.
constexpr int kWaitSliceMs = 200;
// How long a lone Esc byte (or the start of any sequence) waits for the
// rest of a key's sequence before it counts as the Esc key. Terminals send
// a key's whole sequence in one write, so a short wait tells them apart,
// and every Esc (leaving a screen, cancelling a dialog) waits this long
// before it acts.
constexpr int kEscDelayMs = 10;

// Signals from outside whose default ends the program: noted, and acted on
// at the next key wait.
const int kOutsideSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                               SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,   SIGPWR,  SIGSTKFLT};
// The signals of a fault in the program itself (and of abort()).
const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_resized = 0;
int g_wakePipe[2] = {-1, -1};

// What a fault handler needs to give the terminal back, made while all is
// well, since the handler may only write bytes and set the modes: the
// terminal's modes before the run, and the bytes that end the program's
// look. The bytes come in two copies, so that while one is remade after a
// resize the other stays whole.
struct RestoreBytes {
  char bytes[512];
  size_t length;
};
RestoreBytes g_restoreBytes[2] = {};
volatile sig_atomic_t g_restoreWhole = 0;   // the copy to use
volatile sig_atomic_t g_terminalTaken = 0;  // 1 while the terminal is the program's
termios g_shellModes{};
// The fault handler's own stack: the fault may be a stack that ran out.
alignas(16) char g_faultStack[64 * 1024];

// Writes bytes to the terminal whole; safe in a signal handler.
void WriteToTerminal(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = ::write(STDOUT_FILENO, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

// Wakes the key wait; nothing else is safe in a signal handler.
void WakeKeyWait() {
  int saved = errno;
  if (g_wakePipe[1] >= 0) {
    ssize_t ignored = ::write(g_wakePipe[1], "s", 1);
    (void)ignored;
  }
  errno = saved;
}

// Notes the signal and wakes the key wait.
void OnSignal(int sig) {
  if (g_signal == 0) g_signal = sig;
  WakeKeyWait();
}

// Notes that the window changed size; the key wait takes the new size.
void OnResize(int) {
  g_resized = 1;
  WakeKeyWait();
}

// A fault: the terminal is given back with the bytes and modes made ready
// for it (write and tcsetattr are safe here; prctl is a bare system call),
// then the program ends as the signal would end it, without a core dump
// that would hold the account data.
void OnFault(int sig) {
  if (g_terminalTaken != 0) {
    g_terminalTaken = 0;
    const RestoreBytes& restore = g_restoreBytes[g_restoreWhole];
    WriteToTerminal(restore.bytes, restore.length);
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &g_shellModes);
  }
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered as the handler returns (or the fault recurs)
}

// A terminal capability as it is described, or empty.
std::string Capability(const char* name) {
  char copy[16];
  std::snprintf(copy, sizeof copy, "%s", name);
  const char* text = tigetstr(copy);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "";
  return text;
}

// The text without its padding marks (`$<5>`, `$<2*/>`), which only a
// terminal library reads.
std::string WithoutPadding(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    size_t close = text[at] == '$' && at + 1 < text.size() && text[at + 1] == '<' ? text.find('>', at)
                                                                                  : std::string::npos;
    if (close == std::string::npos) out += text[at];
    else at = close;
  }
  return out;
}

// The sequences the screen is drawn with; `colours` false leaves the
// colours out.
TerminalSequences ReadSequences(bool utf8, bool colours) {
  TerminalSequences seq;
  const std::pair<std::string*, const char*> names[] = {
      {&seq.cup, "cup"},     {&seq.hpa, "hpa"},     {&seq.cuf, "cuf"},     {&seq.cuf1, "cuf1"},
      {&seq.csr, "csr"},     {&seq.ind, "ind"},     {&seq.indn, "indn"},   {&seq.ri, "ri"},
      {&seq.rin, "rin"},     {&seq.clear, "clear"}, {&seq.sgr0, "sgr0"},   {&seq.setaf, "setaf"},
      {&seq.setab, "setab"}, {&seq.bold, "bold"},   {&seq.blink, "blink"}, {&seq.rev, "rev"},
      {&seq.civis, "civis"}, {&seq.cnorm, "cnorm"}, {&seq.setf, "setf"},   {&seq.setb, "setb"},
      {&seq.op, "op"},
  };
  for (const auto& [sequence, name] : names) *sequence = WithoutPadding(Capability(name));
  char colourCount[] = "colors";
  ChooseRenditionForms(seq, tigetnum(colourCount));
  if (!colours) seq.setaf.clear(), seq.setab.clear(), seq.setf.clear(), seq.setb.clear();
  char am[] = "am", xenl[] = "xenl";
  seq.am = tigetflag(am) > 0;
  seq.xenl = tigetflag(xenl) > 0;
  seq.utf8 = utf8;
  return seq;
}

// Chooses a UTF-8 character type for ncursesw; the rest of the program stays
// in the plain "C" locale. True when one was found.
bool ChooseUtf8Locale() {
  auto isUtf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  };
  if (std::setlocale(LC_CTYPE, "") != nullptr && isUtf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) != nullptr && isUtf8()) return true;
  std::setlocale(LC_CTYPE, "C");
  return false;
}

// Writes bytes straight to the terminal, after ncurses has flushed its own.
void WriteToTerminal(const char* bytes) { WriteToTerminal(bytes, std::strlen(bytes)); }

// The printer command the user chose, or nothing.
std::string PrinterCommandText() {
  const char* command = std::getenv("PENNYROL_PRINTER");
  return command != nullptr ? command : "";
}

class TerminalPlatform;
TerminalPlatform* g_active = nullptr;

class TerminalPlatform : public Platform {
 public:
  TerminalPlatform();
  ~TerminalPlatform() override { Restore(); }

  void Present(const TextScreen& screen) override;
  bool KeyWaiting() override;
  Key ReadKey() override;
  std::vector<Key> DrainTypeAhead() override;
  void PlaySound(const std::vector<Tone>& tones) override;
  DateTime Now() override;
  int PrinterSend(const std::string& bytes) override;
  int PrinterEndJob(std::string& failure) override;
  [[noreturn]] void Exit(int status, const std::string& message) override;

  // Gives the terminal back as it was; safe to call more than once.
  void Restore();

 private:
  enum ColourMode { kSixteen, kEight, kMono };

  void ChooseColourMode();
  void PrepareGlyphs(bool utf8);
  void PrepareCursorShapes();
  void PrepareFaultRestore();
  short PairFor(int fg, int bg);
  Look LookOf(const Cell& cell) const;
  bool TooSmall() const;
  void Show();
  void ShowSizeNotice(int rows, int cols);
  void Resized();
  void TakeNewSize();
  bool ReadInput(int waitMs);
  bool NextInput(TerminalInput& input);
  bool PollKey(Key& key);
  void WaitForInput();
  void ActOnSignal();
  int InterruptWhilePrinting();
  [[noreturn]] void Abandon(int sig);

  bool active_ = false;
  ColourMode mode_ = kMono;
  short pairs_[16][8] = {};
  short nextPair_ = 1;
  char16_t glyphs_[256] = {};

  // The last screen handed to Present as it looks on this terminal, kept to
  // be drawn again after a resize; the writer reads this grid itself.
  Looks wanted_;
  bool haveWanted_ = false;
  // Its cursor: shown or not, where (1-based), and its first scan line.
  bool wantedCursorVisible_ = false;
  int wantedCursorRow_ = 1, wantedCursorCol_ = 1, wantedCursorStart_ = 6;
  // What the terminal shows, and the bytes to change it; made in place once
  // the terminal's description is read, as it holds a whole screen of looks.
  std::optional<ScreenWriter> writer_;

  std::string shapeFormat_;  // DECSCUSR with one parameter, or empty
  std::string shapeReset_;
  int sentShape_ = -1;
  bool cursorWasVisible_ = false;

  bool utf8_ = false;        // the terminal's characters come in UTF-8
  std::string input_;        // bytes from the terminal not yet taken as keys
  std::deque<Key> pending_;  // keys seen by KeyWaiting, not yet read
  Printer printer_;
};

// Gives the terminal back when the run ends through exit() from anywhere
// while the terminal is taken: a static's destructor runs then, as an
// atexit() handler would. (The C library's atexit() itself is linked at the
// far end of the program's code, where calling it at start-up would map
// 64 KiB of code for itself.)
struct RestoreAtExit {
  ~RestoreAtExit() {
    if (g_active != nullptr) g_active->Restore();
  }
};
const RestoreAtExit g_restoreAtExit;

// Takes over the terminal: locale, signals, ncurses modes, colours, glyphs.
TerminalPlatform::TerminalPlatform() : printer_(PrinterCommandText()) {
  utf8_ = ChooseUtf8Locale();
  ::signal(SIGXFSZ, SIG_IGN);
  if (::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kOutsideSignals) ::sigaction(sig, &action, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) ::sigaction(sig, &action, nullptr);
  bool modesKnown = ::tcgetattr(STDOUT_FILENO, &g_shellModes) == 0;

  if (newterm(nullptr, stdout, stdin) == nullptr) {
    std::fprintf(stderr, "Pennyrol: cannot drive this terminal (TERM unknown or unset)\n");
    std::exit(1);
  }
  active_ = true;
  g_active = this;
  raw();
  noecho();
  nonl();
  meta(stdscr, TRUE);
  // The keys are read from the terminal's bytes here, not by ncurses, and
  // the window size is taken on SIGWINCH here too.
  action.sa_handler = OnResize;
  ::sigaction(SIGWINCH, &action, nullptr);
  ChooseColourMode();
  PrepareGlyphs(utf8_);
  PrepareCursorShapes();
  PrepareFaultRestore();
  writer_.emplace(ReadSequences(utf8_, mode_ != kMono));
  writer_->Resize(getmaxy(stdscr), getmaxx(stdscr));
  stack_t faultStack{};
  faultStack.ss_sp = g_faultStack;
  faultStack.ss_size = sizeof g_faultStack;
  ::sigaltstack(&faultStack, nullptr);
  action.sa_handler = OnFault;
  action.sa_flags = SA_ONSTACK;
  for (int sig : kFaultSignals) ::sigaction(sig, &action, nullptr);
  g_terminalTaken = modesKnown ? 1 : 0;
  curs_set(0);
  std::set_terminate([] {
    if (g_active != nullptr) g_active->Restore();
    if (std::exception_ptr failure = std::current_exception()) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "Pennyrol: internal error: %s\n", e.what());
      } catch (...) {}
    }
    std::abort();
  });
}

// Sixteen colours where the terminal has them and enough pairs for every
// combination; eight with bold for the bright foregrounds; else attributes.
void TerminalPlatform::ChooseColourMode() {
  if (!has_colors() || start_color() == ERR) return;
  // The cells around the screen in a larger window keep the terminal's own
  // colours, which only this makes pair 0 stand for.
  use_default_colors();
  if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) mode_ = kSixteen;
  else if (COLORS >= 8 && COLOR_PAIRS > 8 * 7) mode_ = kEight;
}

// The glyph of every code: its Unicode form when the terminal shows it in
// one cell, else an ASCII stand-in.
void TerminalPlatform::PrepareGlyphs(bool utf8) {
  for (int code = 0; code < 256; ++code) {
    wchar_t glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(code)));
    if (!utf8 || ::wcwidth(glyph) != 1)
      glyph = static_cast<wchar_t>(AsciiStandIn(static_cast<uint8_t>(code)));
    glyphs_[code] = static_cast<char16_t>(glyph);
  }
}

// The cursor-shape sequence, from the terminal's description or for the
// terminal families known to take it.
void TerminalPlatform::PrepareCursorShapes() {
  char ssName[] = "Ss", seName[] = "Se";
  const char* ss = tigetstr(ssName);
  const char* se = tigetstr(seName);
  bool described = ss != nullptr && ss != reinterpret_cast<char*>(-1);
  std::string name = termname() != nullptr ? termname() : "";
  bool known = name.rfind("xterm", 0) == 0 || name.rfind("tmux", 0) == 0;
  if (!described && !known) return;
  shapeFormat_ = described ? ss : "\033[%p1%d q";
  shapeReset_ = (se != nullptr && se != reinterpret_cast<char*>(-1)) ? se : "\033[0 q";
}

// The bytes that give the terminal back after a fault, as ncurses would
// on leaving: a sequence cut off halfway ended (CAN), plain colours, the
// normal cursor on the bottom row, the screen as before the run and the
// terminal's own cursor shape. Made again on every resize for that row.
void TerminalPlatform::PrepareFaultRestore() {
  std::string bytes = "\030";
  bytes += Capability("sgr0") + Capability("op") + Capability("cnorm");
  if (std::string cup = Capability("cup"); !cup.empty()) {
    if (const char* moved = tiparm(cup.c_str(), std::max(getmaxy(stdscr), 1) - 1, 0)) bytes += moved;
  }
  bytes += Capability("rmcup") + shapeReset_;
  bytes = WithoutPadding(bytes);
  int spare = 1 - g_restoreWhole;
  RestoreBytes& restore = g_restoreBytes[spare];
  restore.length = std::min(bytes.size(), sizeof restore.bytes);
  std::memcpy(restore.bytes, bytes.data(), restore.length);
  g_restoreWhole = spare;
}

// The colour pair of a foreground and background (ANSI numbers), made the
// first time it is needed.
short TerminalPlatform::PairFor(int fg, int bg) {
  if (mode_ == kMono) return 0;
  short& pair = pairs_[fg & 15][bg & 7];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    if (init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == OK) pair = nextPair_++;
  }
  return pair;
}

// How a console cell looks on this terminal.
Look TerminalPlatform::LookOf(const Cell& cell) const {
  int fg = cell.attr & 15;
  int bg = (cell.attr >> 4) & 7;
  Look look;
  look.glyph = glyphs_[cell.ch];
  look.blink = (cell.attr & 0x80) != 0;
  if (mode_ == kSixteen) {
    look.fg = static_cast<short>(kAnsiOf[fg & 7] + (fg & 8));
    look.bg = kAnsiOf[bg];
    return look;
  }
  look.bold = (fg & 8) != 0;
  int base = fg & 7;
  if (base == bg && !(fg & 8)) {
    // Invisible text: a blank on the background.
    look.glyph = u' ';
    base = bg == 7 ? 0 : 7;
  }
  if (mode_ == kEight) {
    look.fg = kAnsiOf[base];
    look.bg = kAnsiOf[bg];
  } else if (bg != 0) {
    look.reverse = true;
  }
  return look;
}

// True while the window cannot hold the screen (its last row aside).
bool TerminalPlatform::TooSmall() const {
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  return rows < kFewestRows || cols < kScreenCols;
}

// Keeps how the screen looks on this terminal, and shows it.
void TerminalPlatform::Present(const TextScreen& screen) {
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col) wanted_[row][col] = LookOf(screen.cells[row][col]);
  wantedCursorVisible_ = screen.cursorVisible;
  wantedCursorRow_ = screen.cursorRow;
  wantedCursorCol_ = screen.cursorCol;
  wantedCursorStart_ = screen.cursorStart;
  haveWanted_ = true;
  Show();
}

// Sends the cells that differ from what the terminal shows (all of them
// after a resize), then the cursor and its shape. A larger window has the
// screen in its middle (a window of 24 rows lacks the last one), with the
// cells around it blank in the terminal's own colours.
void TerminalPlatform::Show() {
  if (!active_ || !haveWanted_) return;
  int rows, cols;
  getmaxyx(stdscr, rows, cols);
  if (rows < kFewestRows || cols < kScreenCols) {
    ShowSizeNotice(rows, cols);
    return;
  }
  int top = rows > kScreenRows ? (rows - kScreenRows) / 2 : 0;
  int left = (cols - kScreenCols) / 2;
  std::string frame =
      writer_->Frame(wanted_, top, left, wantedCursorVisible_, wantedCursorRow_, wantedCursorCol_);
  WriteToTerminal(frame.data(), frame.size());
  bool visible = wantedCursorVisible_ && top + wantedCursorRow_ <= rows;
  if (!visible || shapeFormat_.empty()) {
    cursorWasVisible_ = visible;
    return;
  }
  // Underline for the overwrite shape (scan lines 6-7), a block otherwise.
  int shape = wantedCursorStart_ >= 6 ? 3 : 1;
  if (shape != sentShape_ || !cursorWasVisible_) {
    WriteToTerminal(tiparm(shapeFormat_.c_str(), shape));
    sentShape_ = shape;
  }
  cursorWasVisible_ = true;
}

// The notice of a window too small for the screen; the screen itself is
// drawn again in full once the window is big enough.
void TerminalPlatform::ShowSizeNotice(int rows, int cols) {
  char lines[3][64];
  std::snprintf(lines[0], sizeof lines[0], "Pennyrol needs %d x %d.", kScreenCols, kFewestRows);
  std::snprintf(lines[1], sizeof lines[1], "This window is %d x %d.", cols, rows);
  std::snprintf(lines[2], sizeof lines[2], "Please make it larger.");
  // ncurses draws the notice over whatever the screen left, in full.
  writer_->Forget();
  clearok(curscr, TRUE);
  wbkgdset(stdscr, static_cast<chtype>(COLOR_PAIR(PairFor(7, 0))) | ' ');
  werase(stdscr);
  wattrset(stdscr, static_cast<int>(COLOR_PAIR(PairFor(7, 0))));
  for (int i = 0; i < 3 && i < rows; ++i) mvwaddnstr(stdscr, i, 0, lines[i], cols);
  wattrset(stdscr, A_NORMAL);
  curs_set(0);
  cursorWasVisible_ = false;
  wnoutrefresh(stdscr);
  doupdate();
}

// After any change of the window size: clear, then draw everything again.
void TerminalPlatform::Resized() {
  writer_->Resize(getmaxy(stdscr), getmaxx(stdscr));
  Show();
}

// After SIGWINCH: the window's new size, for ncurses and the screen.
void TerminalPlatform::TakeNewSize() {
  if (g_resized == 0) return;
  g_resized = 0;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  resize_term(size.ws_row, size.ws_col);
  PrepareFaultRestore();
  Resized();
}

// Adds what the terminal has sent to the bytes not yet taken, waiting up to
// `waitMs` for something to come; true when bytes came. The end of the
// input, or a terminal that has gone away, counts as a hang-up.
bool TerminalPlatform::ReadInput(int waitMs) {
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  int n = ::poll(&ready, 1, waitMs);
  if (n <= 0) return false;
  if (!(ready.revents & POLLIN)) {
    if (g_signal == 0) g_signal = SIGHUP;
    return false;
  }
  char bytes[kReadSize];
  ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (got > 0) {
    input_.append(bytes, static_cast<size_t>(got));
    return true;
  }
  if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    if (g_signal == 0) g_signal = SIGHUP;
  }
  return false;
}

// The next key's worth of what the terminal sent, read without waiting
// (but for the rest of a sequence already begun); false when nothing came.
bool TerminalPlatform::NextInput(TerminalInput& input) {
  if (input_.empty() && !ReadInput(0)) return false;
  input = DecodeTerminalInput(input_, utf8_, false);
  while (input.kind == TerminalInput::kIncomplete) {
    bool more = input_.size() < kLongestSequence && ReadInput(kEscDelayMs);
    input = DecodeTerminalInput(input_, utf8_, !more);
  }
  input_.erase(0, input.length);
  return true;
}

// Takes one key from the terminal without waiting; window resizes are dealt
// with on the way, and a sequence of no known key is dropped with a click.
bool TerminalPlatform::PollKey(Key& key) {
  for (;;) {
    TakeNewSize();
    TerminalInput input;
    if (!NextInput(input)) return false;
    if (input.kind == TerminalInput::kUnknown) beep();
    if (input.kind != TerminalInput::kKey) continue;
    // Ctrl-C ends the run wherever it is typed, as the interrupt signal
    // would in a terminal that had not been put in raw mode.
    if (input.key == kCtrlC) Abandon(SIGINT);
    key = input.key;
    return true;
  }
}

// Sleeps until the terminal has input, a signal came, or a slice of time
// has passed. A terminal that has gone away counts as a hang-up.
void TerminalPlatform::WaitForInput() {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
  int n = ::poll(fds, g_wakePipe[0] >= 0 ? 2 : 1, kWaitSliceMs);
  if (n <= 0) return;
  if (fds[1].revents & POLLIN) {
    char drain[16];
    while (::read(g_wakePipe[0], drain, sizeof drain) > 0) {}
  }
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[0].revents & POLLIN)) {
    if (g_signal == 0) g_signal = SIGHUP;
  }
}

// Ends the run for a signal that came in.
void TerminalPlatform::ActOnSignal() {
  if (g_signal != 0) Abandon(g_signal);
}

// Gives the terminal back and ends the run as the signal would have.
void TerminalPlatform::Abandon(int sig) {
  Restore();
  // SIGQUIT would dump core, the account data in it, into the user's data
  // folder or to a crash collector.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  ::_exit(128 + sig);
}

// A key is waiting when the terminal has one ready (never blocks). Keys
// typed while the window is too small are dropped.
bool TerminalPlatform::KeyWaiting() {
  ActOnSignal();
  if (TooSmall()) {
    Key dropped;
    while (PollKey(dropped)) {}
    return false;
  }
  if (!pending_.empty()) return true;
  Key key;
  if (!PollKey(key)) return false;
  pending_.push_back(key);
  return !TooSmall();
}

// Waits for the next key; meanwhile the window may be resized and signals
// end the run.
Key TerminalPlatform::ReadKey() {
  for (;;) {
    ActOnSignal();
    if (!TooSmall() && !pending_.empty()) {
      Key key = pending_.front();
      pending_.pop_front();
      return key;
    }
    Key key;
    if (PollKey(key)) {
      if (!TooSmall()) return key;
      continue;
    }
    WaitForInput();
  }
}

// Every key already typed, taken at once.
std::vector<Key> TerminalPlatform::DrainTypeAhead() {
  ActOnSignal();
  std::vector<Key> keys(pending_.begin(), pending_.end());
  pending_.clear();
  Key key;
  while (PollKey(key)) keys.push_back(key);
  if (TooSmall()) keys.clear();
  return keys;
}

// The bell for the low sounds (click, alarm); the key tick and other high
// tones stay silent.
void TerminalPlatform::PlaySound(const std::vector<Tone>& tones) {
  if (!tones.empty() && tones.front().hz > 0 && tones.front().hz < 1000) beep();
}

// Local time from the system clock.
DateTime TerminalPlatform::Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

int TerminalPlatform::PrinterSend(const std::string& bytes) { return printer_.Send(bytes); }

// A printer command that hangs gives way to a Ctrl-C or a signal, which end
// the run as they would anywhere else.
int TerminalPlatform::PrinterEndJob(std::string& failure) {
  int caught = 0;
  int status = printer_.EndJob(failure, [this, &caught] {
    caught = InterruptWhilePrinting();
    return caught != 0;
  });
  if (status == kPrinterCommandInterrupted) Abandon(caught);
  return status;
}

// While a printer command runs: the signal, or SIGINT for a Ctrl-C typed,
// that should end the run at once; 0 to go on. Other keys typed meanwhile
// are kept for later.
int TerminalPlatform::InterruptWhilePrinting() {
  if (g_signal != 0) return g_signal;
  for (;;) {
    TakeNewSize();
    TerminalInput input;
    if (!NextInput(input)) return 0;
    if (input.kind == TerminalInput::kUnknown) beep();
    if (input.kind != TerminalInput::kKey) continue;
    if (input.key == kCtrlC) return SIGINT;
    pending_.push_back(input.key);
  }
}

// Gives the terminal back, then reports and ends the run.
void TerminalPlatform::Exit(int status, const std::string& message) {
  Restore();
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(status);
}

// Normal cursor, the terminal's own shape, the screen as before the run.
void TerminalPlatform::Restore() {
  if (!active_) return;
  active_ = false;
  g_terminalTaken = 0;
  curs_set(1);
  endwin();
  std::fflush(stdout);
  if (!shapeReset_.empty() && sentShape_ >= 0) WriteToTerminal(shapeReset_.c_str());
  if (g_active == this) g_active = nullptr;
}

}  // namespace

// The terminal backend of the real program.
std::unique_ptr<Platform> MakeTerminalPlatform() { return std::make_unique<TerminalPlatform>(); }
