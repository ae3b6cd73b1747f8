// The printer of the real program: the printer file Pennyrol.Prn of the
// current folder, or a printer command that takes each printout whole.
#pragma once

#include <functional>
#include <string>

class Printer {
 public:
  // `command` is the text of PENNYROL_PRINTER; blank, the printer file.
  explicit Printer(const std::string& command);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Appends bytes to the printer file, or to the job for the command;
  // returns a PrinterStatus.
  int Send(const std::string& bytes);
  // Ends one printout: the command, if any, takes the job now in UTF-8.
  // Returns a PrinterStatus with `failure` saying what went wrong, or
  // kPrinterCommandInterrupted once `interrupted` said to stop.
  int EndJob(std::string& failure, const std::function<bool()>& interrupted);

 private:
  int fd_ = -1;          // the printer file, opened at the first byte
  std::string command_;  // empty: the printer file
  std::string job_;      // the printout so far, for the command
};
