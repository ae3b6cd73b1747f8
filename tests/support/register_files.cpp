// Register files and screens prepared by hand for tests.
#include "support/register_files.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "screen/screen.h"
#include "session/session.h"

namespace {
// `text` blank-padded or cut to `width`.
std::string Pad(const std::string& text, size_t width) {
  // An overlong text is cut here, so the resize below only ever adds blanks; an empty text becomes
  // all blanks.
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}
}  // namespace

std::string MoneyBytes(int64_t value) {
  std::string bytes;
  // Shifting the unsigned copy brings in zeros rather than sign bits. The lowest byte goes first
  // whatever the host's byte order: 258 gives 02 01 and six 00, -2 gives FE and seven FF.
  uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

std::string RecordBytes(const std::string& date, const std::string& type, const std::string& description,
                        int64_t amount, int64_t balance) {
  // The widths add up to 64, which puts the amount at offset 48 and the balance at 56.
  return Pad(date, 8) + Pad(type, 4) + Pad(description, 36) + MoneyBytes(amount) + MoneyBytes(balance);
}

std::string RecordBytes(const StoredRecord& record, int64_t balance) {
  return RecordBytes(record.date, record.type, record.description, record.amount, balance);
}

std::string RegisterBytes(const std::string& startDate, int64_t start,
                          const std::vector<StoredRecord>& records) {
  // The start record holds `start` as both amount and balance, and its title fills the 36 bytes
  // exactly.
  std::string bytes =
      RecordBytes(startDate, std::string(4, '\xFA'), "*** Start of Electronic Register ***", start, start);
  int64_t balance = start;
  // The balance is raised before its record is built, so each record holds the balance after its
  // own amount: start 1000 with -300 and 50 gives 700, then 750.
  for (const StoredRecord& record : records) bytes += RecordBytes(record, balance += record.amount);
  return bytes;
}

std::string OpenStandInRegister(Toolkit& tk, Session& s, const std::string& startDate, int64_t start,
                                const std::vector<StoredRecord>& records, bool withSearchKey) {
  std::string bytes = RegisterBytes(startDate, start, records);
  s.RegisterFileName = "00000001.Dat";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open is called on it.
  std::ofstream(s.RegisterFileName, std::ios::binary | std::ios::trunc) << bytes;
  s.Register.Open(s.RegisterFileName);
  DrawStandInRegisterScreen(tk, withSearchKey);
  return bytes;
}

void DrawStandInRegisterScreen(Toolkit& tk, bool withSearchKey) {
  tk.DrawScreenFrame("VISA Account, #4000");
  tk.DrawBox(6, 3, 20, 78, Red, Black);
  tk.SetColor(Black, Cyan);
  tk.WriteAt(19, 5, " F2 ");
  tk.SetColor(Brown, Black);
  // The trailing blanks count: 22 characters from 9 end just where " F6 " starts, at 31.
  tk.WriteAt(19, 9, " Print Options        ");
  if (withSearchKey) {
    tk.SetColor(Black, Cyan);
    tk.WriteAt(19, 31, " F6 ");
  }
  tk.DrawKeyLabel(23, 59, "Esc", "Account Index");
}
