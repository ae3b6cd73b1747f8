// Account records written byte by byte for tests.
#include "support/account_records.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {
// `text` blank-padded or cut to `width`.
std::string Pad(const std::string& text, size_t width) {
  std::string out = text.substr(0, std::min(text.size(), width));
  out.append(width - out.size(), ' ');
  return out;
}
}  // namespace

// The widths are those of the file's layout, written out here again so
// that a fault in the code's own table shows.
std::string AccountRecordBytes(const std::string& typeCard, const std::string& registerName,
                               const std::vector<std::string>& others) {
  static const size_t kWidths[9] = {22, 22, 18, 6, 8, 20, 20, 20, 40};
  std::string out = Pad(typeCard, 16);
  for (size_t i = 0; i < 9; ++i) out += Pad(i < others.size() ? others[i] : "", kWidths[i]);
  return out + Pad(registerName, 8);
}
