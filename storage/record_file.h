// A file of fixed-size records in the current folder: its whole records
// counted at opening, records read and written in place by number, and
// every change that moves records made by replacing the whole file through
// its temporary name, so a kill at any moment leaves it as it was or as it
// became. Failures are thrown as FatalFailure with the file's name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One field of a record layout: where it starts and how many bytes it has.
struct RecordField {
  int offset;
  int width;
};

class RecordFile {
 public:
  // The texts of the failures that name this kind of file.
  struct FailureTexts {
    std::string notOpen;  // e.g. "the index is not open"
    std::string shorter;  // e.g. "the index became shorter"
    std::string records;  // e.g. "accounts", in the report of too many
  };

  // A file of more than `mostRecords` whole records is never opened.
  RecordFile(std::string name, std::string tempName, int recordSize, int mostRecords, FailureTexts texts);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  int RecordSize() const { return recordSize_; }

  // Creates the file empty when missing, drops a temporary file that a
  // killed rewrite left (the file itself is whole) and counts the whole
  // records; bytes after the last one are not counted. A file of more
  // records than the most is refused first, untouched: the records past
  // the count would be lost, or left out of the balances, at the first
  // rewrite.
  void Open();
  // Counts the whole records of a file that is only read, as Open does,
  // but creates and drops nothing: an export or a report works in a
  // read-only folder and on write-protected files.
  void OpenToRead();
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }
  // Whole records counted at the last opening (or append), at most the most.
  int Count() const { return count_; }

  // Fails unless the file is open and 1 <= n <= last; `what` starts the
  // report ("cannot read", ...).
  void CheckRecord(int n, int last, const std::string& what) const;
  // Where record n (1-based) starts.
  size_t OffsetOf(int n) const { return static_cast<size_t>(n - 1) * static_cast<size_t>(recordSize_); }

  // Records first .. last (1 .. Count()) as they stand on disk, in one read.
  std::string ReadRecords(int first, int last) const;
  // The counted records in one read, and the bytes that follow them.
  struct Image {
    std::string records;
    std::string tail;
  };
  Image ReadImage() const;
  // Writes one record's bytes in place as record n (1 .. Count() + 1); the
  // one past the end appends over any incomplete tail. With `counted` an
  // append raises the count.
  void WriteRecord(int n, const std::string& bytes, bool counted);
  // The records of `records` (a buffer of whole records) at the listed
  // numbers, in that order; fails on a number outside the buffer.
  std::string Reordered(const std::string& records, const std::vector<int>& numbers) const;
  // Replaces the whole file by `bytes` in one step and opens it again.
  void Replace(const std::string& bytes);

 private:
  std::string name_;
  std::string tempName_;
  int recordSize_;
  int mostRecords_;
  FailureTexts texts_;
  bool open_ = false;
  int count_ = 0;
};
