// The fatal error value and its report.
#include "base/fatal_error.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/settings.h"

namespace {
// The report as plain printable text: a name taken from a data file may hold
// any byte, and none of them may reach the terminal as a control code.
std::string PrintableReport(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out;
}
}  // namespace

// Keeps the three parts of the failure.
FatalFailure::FatalFailure(int number, std::string what, std::string file)
    : number_(number), what_(std::move(what)), file_(std::move(file)) {}

// "Pennyrol: error N: what file", printable.
std::string FatalFailure::Report() const {
  std::string message = ProgName + ": error " + std::to_string(number_) + ": " + what_;
  if (!file_.empty()) message += " " + file_;
  return PrintableReport(message);
}

// Throws the failure value.
void ThrowFatal(int number, const std::string& what, const std::string& file) {
  throw FatalFailure(number, what, file);
}
