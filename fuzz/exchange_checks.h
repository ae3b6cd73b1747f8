// What the statement fuzz targets check on every input: each line read is
// one a register can hold, the planned register keeps the register's
// invariants, the same statement imported again adds nothing, and the
// register exported as CSV and read back into a new register is the same.
// A broken check aborts, which the fuzzer reports as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exchange/exchange.h"
#include "storage/register_file.h"

namespace fuzz {

[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "exchange check failed: %s\n", what);
  std::abort();
}

inline int64_t MoneyAt(const std::string& bytes, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return static_cast<int64_t>(bits);
}

inline std::string KeyAt(const std::string& bytes, size_t at) { return DateKey(bytes.substr(at, 8)); }

inline void CheckStatement(const Statement& statement) {
  static const char* const kCodes[] = {"PURC", "PAYM", "CASH", "INT ", "SER ", "OC  ", "OD  "};
  for (const StatementLine& line : statement.lines) {
    if (!ValidWindowDate(line.year, line.month, line.day)) Broken("a line's date is outside the window");
    if (line.description.size() > 36) Broken("a description is longer than 36 characters");
    for (unsigned char c : line.description)
      if (c < 32 || c == 127) Broken("a description holds a control character");
    bool known = false;
    for (const char* code : kCodes) known = known || line.type == code;
    if (!known) Broken("a line's type is not one of the seven codes");
  }
}

inline void CheckRegister(const std::string& bytes, const std::string& start) {
  if (bytes.size() % 64 != 0 || bytes.size() / 64 > 999) Broken("the planned register has a bad length");
  if (bytes.compare(0, 64, start) != 0) Broken("the start record moved or changed");
  for (size_t at = 64; at < bytes.size(); at += 64) {
    if (KeyAt(bytes, at) < KeyAt(bytes, at - 64) && at > 64) Broken("records out of date order");
    if (MoneyAt(bytes, at - 64 + 56) + MoneyAt(bytes, at + 48) != MoneyAt(bytes, at + 56))
      Broken("a balance is not chained");
  }
}

// The import of a statement into a register of a start record of the
// lowest date key (so that every date of the window can follow it) and a
// purchase, then again into its own result, then the round trip.
inline void CheckImport(const Statement& statement) {
  std::string start(64, ' ');
  std::memcpy(start.data(), "01-01-50\xFA\xFA\xFA\xFA*** Start of Electronic Register ***", 48);
  for (int i = 0; i < 16; ++i) start[48 + static_cast<size_t>(i)] = 0;
  std::string purchase = start;
  std::memcpy(purchase.data(), "03-15-90PURCCOFFEE HOUSE                        ", 48);
  purchase[48] = static_cast<char>(0x9C), purchase[49] = static_cast<char>(0xFE);  // -356
  for (int i = 50; i < 56; ++i) purchase[static_cast<size_t>(i)] = static_cast<char>(0xFF);
  std::memcpy(purchase.data() + 56, purchase.data() + 48, 8);
  std::string registerBytes = start + purchase;
  ImportPlan plan = PlanImport(registerBytes, statement.lines);
  if (plan.error) {
    if (!plan.registerBytes.empty()) Broken("a refused import planned a register");
    return;
  }
  CheckRegister(plan.registerBytes, start);
  if (plan.added + plan.skipped != static_cast<int>(statement.lines.size())) Broken("lines lost in the plan");
  if (plan.registerBytes.size() != registerBytes.size() + static_cast<size_t>(plan.added) * 64)
    Broken("the register did not grow by the lines added");
  ImportPlan again = PlanImport(plan.registerBytes, statement.lines);
  if (again.error || again.added != 0 || again.registerBytes != plan.registerBytes)
    Broken("the same statement imported again added something");

  ExportAccount account{"VISA", "4000 1234", "00000001.Dat", plan.registerBytes};
  std::string csv;
  if (WriteCsv({account}, csv)) Broken("the planned register cannot be exported");
  Statement back = ReadCsv(csv, {});
  if (back.error) Broken("the export cannot be read back");
  ImportPlan fresh = PlanImport(start, back.lines);
  if (fresh.error || fresh.registerBytes != plan.registerBytes) Broken("the export read back differs");
  std::string journal;
  if (WriteLedger({account}, journal)) Broken("the planned register has no journal");
}

}  // namespace fuzz
