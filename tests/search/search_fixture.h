// A register prepared byte by byte, opened over a stand-in register screen,
// for driving the search, the match list and its printout headlessly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/screen.h"
#include "search/matching.h"
#include "search/search.h"
#include "storage/index_file.h"
#include "support/headless.h"
#include "support/register_files.h"

class SearchTest : public Headless {
 protected:
  const std::string kStart = std::string(4, '\xFA');

  void SetUp() override {
    Headless::SetUp();
    session.TodayText = "12-21-90";  // the fixed clock of the in-memory platform
    session.CurrentRecord.SetField(TypeCardField, "VISA");
    session.CurrentRecord.SetField(AccountNumberField, "4000");
  }

  // Writes the register (a start record first, then `records`), opens it and
  // draws a stand-in register screen that the search must leave as it was.
  void OpenRegister(const std::vector<StoredRecord>& records, int64_t start = 0) {
    OpenStandInRegister(tk(), session, "01-01-90", start, records, true);
    before = tk().Console();
  }

  // `n` transactions "hit 1".."hit n" of -1.00, -2.00, ... dated in 1990.
  void OpenHits(int n) {
    std::vector<StoredRecord> records;
    for (int i = 1; i <= n; ++i) records.push_back({Date(i), "PURC", "hit " + std::to_string(i), -100 * i});
    OpenRegister(records);
  }

  // A distinct 1990 date for transaction i (days 1..28 of months 1..12).
  static std::string Date(int i) {
    int month = (i - 1) / 28 % 12 + 1, day = (i - 1) % 28 + 1;
    auto two = [](int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); };
    return two(month) + "-" + two(day) + "-90";
  }

  // Keys that move the menu from the criterion it offers to Description and
  // search for `text` (typed over the remembered one; empty keeps it).
  void SearchDescription(const std::string& text) {
    int offered = std::max(session.SearchMemory.criterionIndex, 1);
    for (int k = (CriterionDescription - offered + 6) % 6; k > 0; --k) Keys({Ext(KeyDown)});
    Keys({KeyEnter});
    platform.Type(text);
    Keys({KeyEnter});
  }

  // F6 on the stand-in register screen: a run of the search from its start,
  // until the key script is used up (-1) or the search returns (-2).
  int RunSearch() {
    tk().Console() = before;
    return Run([&] { SearchRegister(tk(), session); });
  }

  // True when the screen shows exactly what `screen` held.
  bool SameScreen(const TextScreen& screen) {
    return std::equal(&screen.cells[0][0], &screen.cells[0][0] + 2000, &tk().Console().cells[0][0]);
  }

  int Count(const std::string& sound) const {
    std::vector<std::string> names = SoundNames();
    return static_cast<int>(std::count(names.begin(), names.end(), sound));
  }

  TextScreen before;
};
