// Code page 437, the character set of every screen cell, data file and
// printout, and its conversions to and from Unicode text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode glyph of a code page 437 code (code 0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);
// The code page 437 code (128..255) of a glyph, or 0 when it has none there;
// typed accented letters and symbols reach the program this way.
uint8_t UnicodeToCp437(char32_t glyph);
// Code page 437 bytes as UTF-8 text, each byte by the glyph it shows.
std::string Cp437ToUtf8(const std::string& bytes);
// Appends one code point (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// The code point of the UTF-8 sequence at `at`, advancing `at` past it; -1
// (and one byte) for a malformed, overlong, surrogate or cut-short sequence.
long DecodeUtf8(const std::string& text, size_t& at);
// True when the text is well-formed UTF-8 throughout.
bool IsUtf8(const std::string& text);
// UTF-8 text as code page 437 bytes: ASCII as it is, every other character
// by the code that shows it, and `replacement` for a character code page
// 437 lacks and for each byte of a malformed sequence.
std::string Utf8ToCp437(const std::string& text, char replacement = '?');
