// Loading the manual: read once at start-up into HelpText, from the current
// folder or, failing that, from the folders the program entry names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "help/help.h"
#include "files/files.h"
#include "help/viewer_parts.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "session/session.h"

namespace {

// The file to read: the current folder's copy, else the first non-empty
// copy along the search path; empty when there is none. Only a regular
// file counts (reached through links or not): a FIFO or a device would
// hang the start or feed it without end. An empty regular copy in the
// current folder is removed so that no empty manual is left behind; a link
// to an empty file is left alone.
std::string FindManual(const Session& s) {
  int64_t length = TextFileLength(HelpFileName);
  if (length > 0) return HelpFileName;
  if (length == 0) {
    RemoveEmptyFile(HelpFileName);
    return std::string();
  }
  for (const std::string& folder : s.HelpSearchPath) {
    if (folder.empty()) continue;
    std::string path = folder + "/" + HelpFileName;
    if (TextFileLength(path) > 0) return path;
  }
  return std::string();
}

// Splits the file into lines ended by LF or CR LF; a last line without an
// end still counts. Lines past the last one a 16-bit topic line can name
// are never reached and so not kept.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // One block for every line at once: growing through the powers of two
  // would leave the smaller blocks behind as touched, unused pages.
  size_t count = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  lines.reserve(std::min(count, static_cast<size_t>(kMaxManualLines)));
  size_t start = 0;
  while (start < bytes.size() && lines.size() < static_cast<size_t>(kMaxManualLines)) {
    size_t end = bytes.find('\n', start);
    size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    lines.push_back(bytes.substr(start, end - start));
    start = next;
  }
  return lines;
}

}  // namespace

// Remembers the folders searched when the current folder has no manual.
void SetHelpSearchPath(Session& s, const std::vector<std::string>& folders) { s.HelpSearchPath = folders; }

// Fills HelpText with the manual's 356 lines and HelpLaterText with any
// after them, or sets HelpMissing. A shorter manual ends the run: the
// screens rely on its fixed topic lines.
void LoadHelpText(Session& s) {
  s.HelpText.clear();
  s.HelpLaterText.clear();
  s.HelpMissing = false;
  std::string path = FindManual(s);
  std::optional<std::string> bytes;
  if (!path.empty()) bytes = ReadTextFile(path);
  if (!bytes || bytes->empty()) {
    s.HelpMissing = true;
    return;
  }
  std::vector<std::string> lines = SplitLines(*bytes);
  if (lines.size() < static_cast<size_t>(kHelpLines))
    ThrowFatal(kErrReadPastEnd,
               "reading past the end of the manual: it has only " + std::to_string(lines.size()) + " of " +
                   std::to_string(kHelpLines) + " lines",
               path);
  s.HelpLaterText.assign(std::make_move_iterator(lines.begin() + kHelpLines),
                         std::make_move_iterator(lines.end()));
  lines.resize(kHelpLines);
  s.HelpText = std::move(lines);
}

// The manual proper, or the part after it that holds the later topics.
ManualPart PartOfLine(const Session& s, int line) {
  if (line <= kHelpLines) return {1, kHelpLines};
  return {kHelpLines + 1, kHelpLines + static_cast<int>(s.HelpLaterText.size())};
}

// Line n of either part as loaded; empty past the end.
std::string ManualLineText(const Session& s, int n) {
  if (n >= 1 && n <= static_cast<int>(s.HelpText.size())) return s.HelpText[n - 1];
  size_t later = static_cast<size_t>(n - kHelpLines - 1);
  if (n > kHelpLines && later < s.HelpLaterText.size()) return s.HelpLaterText[later];
  return std::string();
}
