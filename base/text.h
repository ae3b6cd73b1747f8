// The text forms every layer shares: fixed-width fields, the program's
// upper-casing, the money and number forms, and the numeric value of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An amount in hundredths through MoneyFormat: "$" and ten right-aligned
// places, or "$%" and the full figure when it does not fit.
std::string FormatMoney(int64_t hundredths);
// FormatMoney fitted to a screen column of `cells` cells: a figure too wide
// is cut on the right, keeping its "$%" so that it never passes for a whole
// one, and a short one is blank-padded so that every cell is written.
std::string MoneyInCells(int64_t hundredths, size_t cells);
// A whole number in the number form: blank or minus, digits, one blank.
std::string NumberForm(int64_t n);
// a-z and the seven code page 437 small letters upper-cased.
std::string UpperCase(const std::string& text);
// `text` cut or blank-padded to exactly `width` characters.
std::string PadTo(const std::string& text, size_t width);
// `text` without its trailing blanks.
std::string TrimRight(const std::string& text);
// Two digits with a leading zero, of the value modulo 100.
std::string TwoDigits(int64_t n);
// The number formed by the leading digits of `text` after leading blanks;
// 0 when there are none. Very long digit runs saturate instead of
// overflowing.
int64_t NumericValue(const std::string& text);
