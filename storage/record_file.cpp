// The record-file helper over the file layer.
#include "storage/record_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "files/files.h"

// Keeps the names, the record size and the failure texts.
RecordFile::RecordFile(std::string name, std::string tempName, int recordSize, int mostRecords,
                       FailureTexts texts)
    : name_(std::move(name)),
      tempName_(std::move(tempName)),
      recordSize_(recordSize),
      mostRecords_(mostRecords),
      texts_(std::move(texts)) {}

// Counts (refusing too many), drops the temporary file, creates when
// missing; each step checks that what it meets is a plain file before the
// next one changes anything.
void RecordFile::Open() {
  int records = CountRecords(name_, recordSize_, mostRecords_, texts_.records);
  RemoveFile(tempName_);
  CreateIfMissing(name_);
  count_ = records;
  open_ = true;
}

void RecordFile::OpenToRead() {
  count_ = CountRecords(name_, recordSize_, mostRecords_, texts_.records);
  open_ = true;
}

// The open file and a record number in range, or the failure.
void RecordFile::CheckRecord(int n, int last, const std::string& what) const {
  if (!open_) ThrowFatal(kErrDeviceIo, what + ": " + texts_.notOpen, name_);
  if (n < 1 || n > last) ThrowFatal(kErrReadPastEnd, what + " record " + std::to_string(n), name_);
}

// One read of the records first .. last.
std::string RecordFile::ReadRecords(int first, int last) const {
  CheckRecord(first, count_, "cannot read");
  CheckRecord(last, count_, "cannot read");
  size_t count = last >= first ? static_cast<size_t>(last - first + 1) : 0;
  size_t size = static_cast<size_t>(recordSize_);
  std::string bytes =
      ReadAtOffset(name_, static_cast<int64_t>(OffsetOf(first)), static_cast<int64_t>(count * size));
  if (bytes.size() != count * size)
    ThrowFatal(kErrReadPastEnd,
               "cannot read record " + std::to_string(first + static_cast<int>(bytes.size() / size)), name_);
  return bytes;
}

// The whole file split after the counted records.
RecordFile::Image RecordFile::ReadImage() const {
  if (!open_) ThrowFatal(kErrDeviceIo, texts_.notOpen, name_);
  std::string bytes = ReadWholeFile(name_).value_or(std::string());
  size_t whole = OffsetOf(count_ + 1);
  if (bytes.size() < whole) ThrowFatal(kErrReadPastEnd, texts_.shorter, name_);
  Image image;
  image.tail = bytes.substr(whole);
  bytes.resize(whole);
  image.records = std::move(bytes);
  return image;
}

// One record in place; an append may raise the count.
void RecordFile::WriteRecord(int n, const std::string& bytes, bool counted) {
  CheckRecord(n, count_ + 1, "cannot write");
  WriteAtOffset(name_, static_cast<int64_t>(OffsetOf(n)), bytes);
  if (counted && n == count_ + 1) ++count_;
}

// The listed records copied in order.
std::string RecordFile::Reordered(const std::string& records, const std::vector<int>& numbers) const {
  size_t size = static_cast<size_t>(recordSize_);
  int held = static_cast<int>(records.size() / size);
  for (int n : numbers) CheckRecord(n, held, "cannot copy");
  std::string rebuilt;
  rebuilt.reserve(numbers.size() * size);
  for (int n : numbers) rebuilt.append(records, OffsetOf(n), size);
  return rebuilt;
}

// The crash-safe rewrite, then the count of the new file.
void RecordFile::Replace(const std::string& bytes) {
  ReplaceFile(name_, tempName_, bytes);
  Open();
}
