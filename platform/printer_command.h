// A printer that is a command: the text of PENNYROL_PRINTER split into words
// as a shell would split it, each printout converted to UTF-8 and handed to
// the command on its standard input as one job.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Splits a command line into words the way a shell does, without any
// expansion: blanks, tabs and newlines separate words; '...' keeps
// everything literally; "..." keeps everything but \" \\ \$ \` and a
// backslash-newline; a backslash outside quotes takes the next character
// literally. False, with `error` set, for an unterminated quote.
bool SplitCommandLine(const std::string& text, std::vector<std::string>& words, std::string& error);

// A printout for a printer that takes UTF-8: every code page 437 character
// as its glyph, the line ends and form feeds kept as they are.
std::string PrintoutAsUtf8(const std::string& printout);

// Runs the command with `input` as its standard input, its output thrown
// away, without a shell, in a process group of its own, for at most
// `timeLimitMs` to take the input and end; PENNYROL_JOB_TITLE in its
// environment holds `title`. Returns a PrinterStatus: ok when it took the
// whole input and exited with status 0, a time-out when it was stopped (with
// its process group) for taking too long, else an I/O error; `failure` then
// says what went wrong (it could not start, its exit status or signal and
// the first line it wrote on its error output, that it ended before reading
// its whole input, or that it hung). Only the first few kilobytes of its
// error output are kept. `interrupted`, when given, is asked every few
// milliseconds while the command runs; once it says yes the command is
// stopped and the result is kPrinterCommandInterrupted, so that a user's
// Ctrl-C is not held up by a printer that hangs.
constexpr int kPrinterCommandInterrupted = -1;
int RunPrinterCommand(const std::vector<std::string>& words, const std::string& input,
                      const std::string& title, int timeLimitMs, std::string& failure,
                      const std::function<bool()>& interrupted = {});
