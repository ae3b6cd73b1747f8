// Register files and screens prepared by hand for tests: 64-byte records
// written field by field, and the register screen's frame as a stand-in
// under the dialogs that run over it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Toolkit;
struct Session;

// One stored transaction: date, type, description and signed amount.
struct StoredRecord {
  std::string date, type, description;
  int64_t amount = 0;
};

// Eight bytes little-endian two's complement.
std::string MoneyBytes(int64_t value);
// A 64-byte record: the texts blank-padded or cut to 8, 4 and 36 bytes.
std::string RecordBytes(const std::string& date, const std::string& type, const std::string& description,
                        int64_t amount, int64_t balance);
std::string RecordBytes(const StoredRecord& record, int64_t balance);
// A start record dated `startDate` with `start`, then `records` in the given
// order, with balances chained from the start.
std::string RegisterBytes(const std::string& startDate, int64_t start,
                          const std::vector<StoredRecord>& records);
// The register screen's frame, window box, function-key band ("F2 Print
// Options", and "F6" when `withSearchKey`) and its Esc label.
void DrawStandInRegisterScreen(Toolkit& tk, bool withSearchKey);
// Writes the register 00000001.Dat of the current folder (RegisterBytes of
// the arguments), opens it as the session's and draws the stand-in register
// screen over which the dialogs run; returns the register's bytes.
std::string OpenStandInRegister(Toolkit& tk, Session& s, const std::string& startDate, int64_t start,
                                const std::vector<StoredRecord>& records, bool withSearchKey);
