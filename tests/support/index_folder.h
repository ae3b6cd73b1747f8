// A fresh folder and session with an index written byte by byte in the
// test, independent of the code under test: the fixture of the index file's
// tests and of the account screens' tests.
#pragma once

#include <string>
#include <vector>

#include "support/account_records.h"
#include "support/headless.h"

class IndexFolder : public Headless {
 protected:
  // A 200-byte record: Type Card, register name, and optionally the other
  // fields in record order (Issuing Bank ... Comment).
  static std::string Rec(const std::string& typeCard, const std::string& registerName,
                         const std::vector<std::string>& others = {}) {
    return AccountRecordBytes(typeCard, registerName, others);
  }

  // Writes an index of these records (and a torn tail) and opens it as the
  // session's.
  void MakeIndex(const std::vector<std::string>& records, const std::string& tail = "") {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    WriteFileBytes("Pennyrol.Dex", bytes + tail);
    session.Index.Open();
  }

  std::string Index() const { return ReadFileBytes("Pennyrol.Dex"); }
};
