// Shared pieces of the import and export tests: the statement files written
// for them, and statement lines as the tests expect them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/account_records.h"
#include "exchange/exchange.h"

// The bytes of tests/exchange/statements/<name>.
inline std::string StatementFile(const std::string& name) {
  std::ifstream in(std::string(PENNYROL_SOURCE_DIR) + "/tests/exchange/statements/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A statement line as a test expects it: "line date amount type |description|".
inline std::string Shown(const StatementLine& line) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", line.year, line.month, line.day);
  return std::to_string(line.line) + " " + date + " " + DecimalText(line.amount) + " " + line.type + " |" +
         line.description + "|";
}

inline std::vector<std::string> Shown(const Statement& statement) {
  std::vector<std::string> shown;
  if (statement.error)
    shown.push_back("error line " + std::to_string(statement.error->line) + ": " + statement.error->message);
  for (const StatementLine& line : statement.lines) shown.push_back(Shown(line));
  return shown;
}

// A statement line of the given date, amount and description.
inline StatementLine Line(int line, const std::string& isoDate, int64_t amount,
                          const std::string& description, const std::string& type = "") {
  StatementLine result;
  result.line = line;
  result.year = std::stoi(isoDate.substr(0, 4));
  result.month = std::stoi(isoDate.substr(5, 2));
  result.day = std::stoi(isoDate.substr(8, 2));
  result.amount = amount;
  result.type = type.empty() ? TypeFor("", amount) : type;
  result.description = description;
  return result;
}

// The 200 bytes of an account record with the fields the exchange reads.
inline std::string AccountBytes(const std::string& typeCard, const std::string& number,
                                const std::string& registerName, const std::string& bank = "",
                                const std::string& holder = "") {
  return AccountRecordBytes(typeCard, registerName, {bank, holder, number});
}
