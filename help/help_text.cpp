// Loading the manual: read once at start-up into HelpText, from the current
// folder or, failing that, from the folders the program entry names.
#include <string>
#include <vector>

#include "help/help.h"
#include "files/files.h"
#include "base/fatal_error.h"
#include "base/settings.h"
#include "base/text.h"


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
// end still counts. Only the first kHelpLines are kept.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size() && lines.size() < static_cast<size_t>(kHelpLines)) {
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

// Fills HelpText with the manual's 356 lines, or sets HelpMissing. A
// shorter manual ends the run: the screens rely on its fixed topic lines.
void LoadHelpText(Session& s) {
  s.HelpText.clear();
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
               "reading past the end of the manual: it has only " +
                   std::to_string(lines.size()) + " of " + std::to_string(kHelpLines) +
                   " lines",
               path);
  s.HelpText = std::move(lines);
}
