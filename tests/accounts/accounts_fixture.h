// Shared fixture of the account index tests: a fresh folder and session,
// and records built byte by byte in the test, independent of
// the code under test.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "accounts/accounts.h"
#include "support/headless.h"

class AccountsTest : public Headless {
 protected:
  // `text` blank-padded or cut to `width`.
  static std::string Pad(const std::string& text, size_t width) {
    std::string out = text.substr(0, std::min(text.size(), width));
    out.append(width - out.size(), ' ');
    return out;
  }

  // A 200-byte record: Type Card, register name, and optionally the other
  // fields in record order (Issuing Bank ... Comment).
  static std::string Rec(const std::string& typeCard, const std::string& registerName,
                         const std::vector<std::string>& others = {}) {
    static const size_t kWidths[9] = {22, 22, 18, 6, 8, 20, 20, 20, 40};
    std::string out = Pad(typeCard, 16);
    for (size_t i = 0; i < 9; ++i) out += Pad(i < others.size() ? others[i] : "", kWidths[i]);
    return out + Pad(registerName, 8);
  }

  // Writes an index of these records and opens it.
  void MakeIndex(const std::vector<std::string>& records, const std::string& tail = "") {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    WriteFileBytes("Pennyrol.Dex", bytes + tail);
    OpenIndexFile(session);
  }

  std::string Index() const { return ReadFileBytes("Pennyrol.Dex"); }
};
