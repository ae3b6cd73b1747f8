// Money amounts typed the adding-machine way, and the checking of typed
// dates; also the numeric value of a text that both use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "base/text.h"

namespace {
// The most digits an amount can have: 99,999.99.
constexpr size_t kMaxAmountDigits = 7;
// The characters that may separate month, day and year.
const std::string kDateSeparators = "/\\-.,";

// Shows the amount in the money format in the 11 cells ending at `col`.
void ShowAmount(Toolkit& tk, int row, int col, int64_t hundredths) {
  tk.SetColor(ColorEntryField);
  tk.WriteAt(row, col - 10, FormatMoney(hundredths));
}

// Backspace drops the last digit; with none left it cannot act.
void DropDigit(Toolkit& tk, std::string& digits) {
  if (digits.empty()) tk.ClickSound();
  else digits.pop_back();
}

// A digit goes on the right unless the amount already has all its digits.
void AddDigit(Toolkit& tk, std::string& digits, char digit) {
  if (digits.size() < kMaxAmountDigits) digits += digit;
  else tk.ClickSound();
}

// Acts on one ordinary key of the amount entry; Enter and Esc end it.
void AmountKey(Toolkit& tk, std::string& digits, uint8_t code, int16_t& endKey) {
  switch (code) {
    case KeyBackspace: DropDigit(tk, digits); break;
    case KeyEnter:
    case KeyEsc: endKey = code; break;
    default:
      if (code >= '0' && code <= '9') AddDigit(tk, digits, static_cast<char>(code));
      break;
  }
}

// A one-character month or day gets a leading zero.
std::string PadPart(const std::string& part) { return part.size() == 1 ? "0" + part : part; }

// The last two digits of the year on the system clock.
std::string CurrentTwoDigitYear(Toolkit& tk) {
  int year = tk.Device().Now().year % 100;
  if (year < 0) year += 100;
  return std::string(1, static_cast<char>('0' + year / 10)) + static_cast<char>('0' + year % 10);
}

// A year part is accepted when it starts with a digit (after any blanks):
// only its last two digits are kept, and 00 (or 0) is the year 2000.
bool YearTyped(const std::string& year) {
  size_t first = year.find_first_not_of(' ');
  return first != std::string::npos && year[first] >= '0' && year[first] <= '9';
}

// Sounds the refusal of a date.
std::optional<std::string> RejectDate(Toolkit& tk) {
  tk.AlarmSound();
  return std::nullopt;
}
}  // namespace

// Takes an amount digit by digit from the right until Enter or Esc; the
// typed amount comes back with both.
EnteredAmount Toolkit::EnterNumber(int row, int col, int64_t amount) {
  int16_t endKey = 0;
  ShowAmount(*this, row, col, amount);
  std::string digits = amount > 0 ? std::to_string(amount) : "";
  FlushKeyboard();
  while (endKey == 0) {
    Locate(row, col);
    ShowCursor(true);
    Key key = ReadRawKey();
    if (!key.extended) AmountKey(*this, digits, key.code, endKey);
    ShowAmount(*this, row, col, NumericValue(digits));
  }
  SetColor(ColorAfterAmount);
  ShowCursor(false);
  return {endKey, NumericValue(digits)};
}

// Accepts month, day and an optional year split by any of "/\-.,", and
// returns them as month-day-year; the year stays as typed. There is no
// calendar check.
std::optional<std::string> Toolkit::ParseDate(const std::string& text) {
  if (text.size() < 3) return RejectDate(*this);
  size_t first = text.find_first_of(kDateSeparators);
  if (first == std::string::npos) return RejectDate(*this);
  std::string month = PadPart(text.substr(0, first));
  std::string rest = text.substr(first + 1);
  int64_t monthValue = NumericValue(month);
  if (monthValue < 1 || monthValue > 12) return RejectDate(*this);
  size_t second = rest.find_first_of(kDateSeparators);
  std::string day = PadPart(rest.substr(0, second));
  int64_t dayValue = NumericValue(day);
  if (dayValue < 1 || dayValue > 31) return RejectDate(*this);
  std::string year = CurrentTwoDigitYear(*this);
  if (second != std::string::npos) {
    year = rest.substr(second + 1);
    if (!YearTyped(year)) return RejectDate(*this);
  }
  return month + "-" + day + "-" + year;
}
