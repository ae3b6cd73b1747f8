// A file or device failure as a value: the error number, what failed and
// the file it concerns. The layer that meets the failure throws it; the
// program shell alone turns it into the one-line report and the exit
// status, so no lower layer ever needs to know how a run ends.
#pragma once

#include <exception>
#include <string>

// Error numbers of the fatal error report.
// clang-format off
enum ErrorNumbers : int {
  kErrDeviceTimeOut = 24, kErrOutOfPaper = 27, kErrBadFileName = 52,
  kErrFileNotFound = 53, kErrDeviceIo = 57, kErrDiskFull = 61,
  kErrReadPastEnd = 62, kErrPermission = 70, kErrPathAccess = 75,
  kErrNumberRange = 6,
};
// clang-format on

class FatalFailure : public std::exception {
 public:
  FatalFailure(int number, std::string what, std::string file);

  int Number() const { return number_; }
  const std::string& WhatFailed() const { return what_; }
  const std::string& File() const { return file_; }
  // The one-line report: program name, error number, what failed and the
  // file, every byte outside printable ASCII shown as an escape.
  std::string Report() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int number_;
  std::string what_;
  std::string file_;
};

// Throws the failure; for the places that end a run on a failed operation.
[[noreturn]] void ThrowFatal(int number, const std::string& what, const std::string& file);
