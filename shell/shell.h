// The program shell: global settings, money and number forms, the start-up
// sequence, the fatal error report and the end of the run.
#pragma once

#include <cstdint>
#include <string>

// ---- Global settings ------------------------------------------------------

extern const std::string ProgName;            // "Pennyrol"
extern const std::string HelpFileName;        // "Pennyrol.Hlp"
extern const std::string IndexFileName;       // "Pennyrol.Dex"
extern const std::string VersionText;         // "v1.2"
extern const std::string MoneyFormat;         // "$###,###.##"
extern std::string TodayText;                 // mm-dd-yy, taken once at start-up
extern const std::string ShadeLine;           // 80 x character 177
extern const std::string PrintCancelledText;  // "***  Printing Cancelled  ***"

// The manual line that F1 opens; every screen sets it before it waits.
extern int16_t HelpLine;

// ---- Text forms -----------------------------------------------------------

// An amount in hundredths through MoneyFormat: "$" and ten right-aligned
// places, or "$%" and the full figure when it does not fit.
std::string FormatMoney(int64_t hundredths);
// A whole number in the number form: blank or minus, digits, one blank.
std::string NumberForm(int64_t n);
// a-z and the seven code page 437 small letters upper-cased.
std::string UpperCase(const std::string& text);
// `text` cut or blank-padded to exactly `width` characters.
std::string PadTo(const std::string& text, size_t width);
// `text` without its trailing blanks.
std::string TrimRight(const std::string& text);

// ---- The run --------------------------------------------------------------

// Runs the whole program on the current platform with the command-line
// text; ends through QuitProgram or a fatal error.
[[noreturn]] void StartupSequence(const std::string& commandLine);
void TitlePage();
// Closes the files, removes an empty index, restores the screen and ends.
[[noreturn]] void QuitProgram();

// Ends the run at once with the one-line error report: the error number,
// what failed and the file it concerns.
[[noreturn]] void FatalError(int number, const std::string& what, const std::string& file);

// Error numbers of the fatal error report.
enum ErrorNumbers : int {
  kErrDeviceTimeOut = 24, kErrOutOfPaper = 27, kErrBadFileName = 52,
  kErrFileNotFound = 53, kErrDeviceIo = 57, kErrDiskFull = 61,
  kErrReadPastEnd = 62, kErrPermission = 70, kErrPathAccess = 75,
  kErrNumberRange = 6,
};
