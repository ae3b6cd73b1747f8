// Shared fixture of the register tests: a fresh folder, an account in the
// record buffer, the run-wide memories reset, and register files built byte
// by byte in the test, independent of the code under test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "register/register.h"
#include "support/headless.h"
#include "support/register_files.h"
#include "platform/memory_platform.h"
#include "storage/index_file.h"

class RegisterTest : public Headless {
 public:
  // One transaction as the test writes it: the balance is chained by Build.
  using Tx = StoredRecord;

 protected:
  static constexpr const char* kFile = "21121345.Dat";
  static constexpr const char* kDots = "\xFA\xFA\xFA\xFA";
  static constexpr const char* kStartText = "*** Start of Electronic Register ***";

  void SetUp() override {
    Headless::SetUp();
    session.CurrentRecord.SetField(TypeCardField, "Gasoline");
    session.CurrentRecord.SetField(AccountNumberField, "4000 1234 5678");
    session.RegisterFileName = kFile;
    session.TodayText = "12-21-90";  // the memory clock's day
  }

  void TearDown() override {
    session.Register.Close();
    Headless::TearDown();
  }

  // A fresh folder, platform and state for the next case of a table.
  void Fresh() {
    TearDown();
    platform = MemoryPlatform();
    SetUp();
  }

  static std::string Money(int64_t value) { return MoneyBytes(value); }
  static std::string Pad(const std::string& text, size_t width) { return PadTo(text, width); }

  // A 64-byte record.
  static std::string Rec(const std::string& date, const std::string& type, const std::string& description,
                         int64_t amount, int64_t balance) {
    return RecordBytes(date, type, description, amount, balance);
  }

  // A start record.
  static std::string Start(const std::string& date, int64_t balance) {
    return Rec(date, kDots, kStartText, balance, balance);
  }

  // A whole register: the start record and the transactions in the given
  // order, with balances chained from the starting balance.
  static std::string Build(const std::string& startDate, int64_t start, const std::vector<Tx>& txs) {
    return RegisterBytes(startDate, start, txs);
  }

  // A register of the start record (01-01-90, 100.00) and n - 1 purchases
  // "Item 2" .. "Item n" of one dollar each, dated within January 90.
  static std::string Numbered(int n) {
    std::vector<Tx> txs;
    for (int k = 2; k <= n; ++k) {
      char date[24];
      std::snprintf(date, sizeof date, "01-%02d-90", 1 + (k - 2) * 30 / std::max(n, 2));
      txs.push_back({date, "PURC", "Item " + std::to_string(k), -100});
    }
    return Build("01-01-90", 10000, txs);
  }

  void MakeRegister(const std::string& bytes) const { WriteFileBytes(kFile, bytes); }
  std::string File() const { return ReadFileBytes(kFile); }

  // Record n (1-based) of the register file as bytes.
  std::string FileRecord(int n) const { return File().substr(static_cast<size_t>(n - 1) * 64, 64); }

  // Runs the register screen on the key script already pressed.
  int RunScreen() {
    return Run([this] { RegisterScreen(tk(), session); });
  }

  // The description shown on a window row, without trailing blanks.
  std::string Shown(int row) const { return TrimRight(TextAt(row, 18, 36)); }
};
