// Reading printouts back: pages, where each printout begins, and its title.
#include "platform/printouts.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "base/settings.h"
#include "base/text.h"

namespace {

const std::string kLineEnd = "\r\n";
const std::string kMatchNote = "NOTE: This is a matched list, searching by ";

enum class PageKind { kRegister, kMatches, kManual, kOther };

// The lines of a page, without their line ends and the form feed.
std::vector<std::string> LinesOf(const std::string& page) {
  std::vector<std::string> lines;
  size_t end = page.size();
  if (end > 0 && page[end - 1] == '\f') --end;
  size_t start = 0;
  while (start < end) {
    size_t eol = page.find(kLineEnd, start);
    if (eol == std::string::npos || eol >= end) eol = end;
    lines.push_back(page.substr(start, eol - start));
    start = eol + kLineEnd.size();
  }
  return lines;
}

// What a page top says: the kind of printout and, on a register or match
// list page, its number (0 when it cannot be read).
struct PageTop {
  PageKind kind = PageKind::kOther;
  int number = 0;
};

PageTop ReadPageTop(const std::vector<std::string>& lines) {
  PageTop top;
  const std::string name = ProgName + ", ";
  if (lines.size() < 2 || lines[1].rfind(name, 0) != 0) return top;
  if (lines[0] == std::string(57, '\xC4')) {
    top.kind = PageKind::kManual;
  } else if (lines[0] == std::string(78, '\xC4') &&
             lines[1].find("Credit Card Account") != std::string::npos) {
    top.kind =
        lines.size() > 6 && lines[6].rfind(kMatchNote, 0) == 0 ? PageKind::kMatches : PageKind::kRegister;
    size_t page = lines[1].rfind("Page");
    if (page != std::string::npos) {
      int64_t number = NumericValue(lines[1].substr(page + 4));
      top.number = number > 0 && number < 100000 ? static_cast<int>(number) : 0;
    }
  }
  return top;
}

// True when the page closes a printout: cancelled, the totals of a match
// list, the end notice of the manual.
bool ClosesPrintout(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  const std::string& last = lines.back();
  if (last == PrintCancelledText || last.rfind("Total  Credit: ", 0) == 0) return true;
  return lines.size() >= 3 && TrimRight(lines[lines.size() - 3]) == std::string(25, ' ') + "End  of" &&
         TrimRight(last) == std::string(21, ' ') + "On-Line  Manual";
}

// A stored date mm-dd-yy at the start of a listed transaction line.
bool StartsWithListedDate(const std::string& line) {
  if (line.size() < 10 || line.compare(8, 2, "  ") != 0) return false;
  for (int i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(line[static_cast<size_t>(i)]))) return false;
  return line[2] == '-' && line[5] == '-';
}

// Printout text for a title: control bytes become blanks, the rest UTF-8.
std::string TitleText(const std::string& text) {
  std::string plain;
  for (char c : text) plain += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  return Cp437ToUtf8(TrimRight(plain));
}

// The card as the page header's fourth line gives it (its Type Card field).
std::string CardOf(const std::vector<std::string>& lines) {
  if (lines.size() < 4) return std::string();
  std::string card = lines[3].substr(0, lines[3].find(" #"));
  size_t first = card.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : TitleText(card.substr(first));
}

}  // namespace

std::vector<Printout> SplitPrintouts(const std::string& file) {
  std::vector<Printout> printouts;
  PageTop before;
  bool closed = true;
  size_t start = 0;
  while (start < file.size()) {
    size_t feed = file.find('\f', start);
    size_t end = feed == std::string::npos ? file.size() : feed + 1;
    std::string page = file.substr(start, end - start);
    std::vector<std::string> lines = LinesOf(page);
    PageTop top = ReadPageTop(lines);
    bool numbered = top.kind == PageKind::kRegister || top.kind == PageKind::kMatches;
    if (closed || top.kind != before.kind || (numbered && top.number == 1)) printouts.push_back(Printout{});
    printouts.back().bytes += page;
    closed = ClosesPrintout(lines);
    before = top;
    start = end;
  }
  for (Printout& printout : printouts) printout.title = PrintoutTitle(printout.bytes);
  return printouts;
}

std::string PrintoutTitle(const std::string& printout) {
  const std::string prefix = ProgName + ": ";
  std::vector<std::string> lines = LinesOf(printout.substr(0, printout.find('\f')));
  PageTop top = ReadPageTop(lines);
  if (top.kind == PageKind::kManual) return prefix + "manual";
  if (top.kind == PageKind::kOther) return prefix + "printout";
  std::string card = CardOf(lines);
  if (!card.empty()) card += ' ';
  if (top.kind == PageKind::kMatches)
    return prefix + card + "matches by " + TitleText(lines[6].substr(kMatchNote.size()));
  std::string first, last;
  for (const std::string& line : LinesOf(printout)) {
    if (!StartsWithListedDate(line)) continue;
    if (first.empty()) first = line.substr(0, 8);
    last = line.substr(0, 8);
  }
  std::string title = prefix + card + "register";
  if (!first.empty()) title += " " + first + " to " + last;
  return title;
}
