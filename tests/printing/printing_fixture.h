// A register prepared byte by byte under a stand-in register screen, and the
// expected printer bytes built by hand: lines, the page header and the
// listing's page parts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "printing/printing.h"
#include "storage/index_file.h"
#include "support/headless.h"
#include "support/register_files.h"

// A printed line: the text and carriage return, line feed.
inline std::string Line(const std::string& text) { return text + "\r\n"; }

// A money figure as the printout shows it: "$" and ten right-aligned places.
inline std::string Money(const std::string& figure) {
  return "$" + std::string(10 - figure.size(), ' ') + figure;
}

class PrintingTest : public Headless {
 protected:
  const std::string kStartType = std::string(4, '\xFA');
  const std::string kStartText = "*** Start of Electronic Register ***";
  const std::string kStars = std::string(78, '*');

  std::string registerBytes;
  TextScreen before;

  void SetUp() override {
    Headless::SetUp();
    PrinterStream::Reset(session);
    session.CurrentRecord.SetField(TypeCardField, "VISA");
    session.CurrentRecord.SetField(AccountNumberField, "4000");
  }

  // Writes the register (a start record dated `startDate` with `start`,
  // then `records`, balances summed), opens it and draws a stand-in register
  // screen with its function-key band on row 19.
  void OpenRegister(const std::vector<StoredRecord>& records, int64_t start = 0,
                    const std::string& startDate = "01-01-90") {
    registerBytes = OpenStandInRegister(tk(), session, startDate, start, records, false);
    before = tk().Console();
  }

  // `n` purchases "item 1".."item n" of 0.10, 0.20, ..., one a day from
  // 02-01-90 on (the day wraps after 28 into the next month).
  void OpenItems(int n) {
    std::vector<StoredRecord> records;
    for (int i = 1; i <= n; ++i)
      records.push_back({ItemDate(i), "PURC", "item " + std::to_string(i), -10 * i});
    OpenRegister(records);
  }
  static std::string ItemDate(int i) {
    int month = 2 + (i - 1) / 28, day = 1 + (i - 1) % 28;
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-90", month, day);
    return text;
  }
  // A debit of `cents` hundredths written out as the printout shows it.
  static std::string Debit(int cents) {
    char text[16];
    std::snprintf(text, sizeof text, "-%d.%02d", cents / 100, cents % 100);
    return Money(text);
  }
  // The listing line of item i, whose balance is minus the sum of 0.10 * 1..i.
  static std::string ItemLine(int i) {
    std::string description = "item " + std::to_string(i);
    return Line(ItemDate(i) + "  PURC  " + description + std::string(36 - description.size(), ' ') + "  " +
                Debit(10 * i) + "  " + Debit(5 * i * (i + 1)));
  }
  static std::string ItemLines(int first, int last) {
    std::string lines;
    for (int i = first; i <= last; ++i) lines += ItemLine(i);
    return lines;
  }

  // Runs the print dialog: -2 when it returned, -1 when it still waited for
  // a key at the end of the script, the exit status when the run ended.
  int RunPrint() {
    return Run([this] { PrintRegister(tk(), session); });
  }

  // The golden dump of the register screen as it was before the dialog.
  std::string BeforeDump() {
    TextScreen now = tk().Console();
    tk().Console() = before;
    std::string dump = Dump();
    tk().Console() = now;
    return dump;
  }

  // ---- Expected bytes.
  // The six header lines of `page` for VISA #4000 at the in-memory clock
  // (12-21-1990, 11:13:45).
  static std::string Header(int page) {
    std::string rule(78, '\xC4');
    std::string number = " ";
    number += std::to_string(page);
    number += ' ';
    return Line(rule) +
           Line("Pennyrol, v1.2" + std::string(14, ' ') + "Credit Card Account" + std::string(24, ' ') +
                "Page" + number) +
           Line(rule) + Line("VISA" + std::string(12, ' ') + " #4000" + std::string(14, ' ')) +
           Line("Date: 12-21-1990") + Line("Time: 11:13 hrs.");
  }
  // Header, rule, column heads, rule.
  std::string PageTop(int page) const {
    return Header(page) + Line(kStars) +
           Line("Date      Type  Description" + std::string(27, ' ') + "Amount" + std::string(7, ' ') +
                "Balance") +
           Line(kStars);
  }
  // The rule and form feed closing a page or the listing.
  std::string PageEnd() const { return Line(kStars) + "\f"; }
  // The start record's line for a start balance shown as `money`.
  std::string StartLine(const std::string& money, const std::string& date = "01-01-90") const {
    return Line(date + "  " + kStartType + "  " + kStartText + "  " + Money(money) + "  " + Money(money));
  }
  static std::string Cancelled() { return Line("") + Line("***  Printing Cancelled  ***") + "\f"; }
};
