// The file layer: whole-file reads, fixed-offset record writes, the
// crash-safe replace that every rewrite goes through and the folder lock.
// Every failure is thrown as a FatalFailure with the file's name; nothing
// here returns an error. Files are created readable and writable by the
// owner only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Data files (the index, the registers, their temporary files, the
// printer file) are only ever regular files of the folder: where a link, a
// FIFO, a folder or a device stands in place of one, the operation ends the
// run with the report naming the file and what it is, before anything is
// read from it or written to it.

// True when `name` names anything in the folder, a dangling link included.
bool FileExists(const std::string& name);
// Length in bytes of a data file; -1 when the file does not exist.
int64_t FileLength(const std::string& name);
// The whole data file, or nothing when it does not exist.
std::optional<std::string> ReadWholeFile(const std::string& name);
// Creates an empty data file when none exists (owner-only).
void CreateIfMissing(const std::string& name);
// Writes `bytes` at `offset` (extending the file) and flushes them to disk.
void WriteAtOffset(const std::string& name, int64_t offset, const std::string& bytes);
// Reads up to `length` bytes at `offset`; fewer at the end of the file.
std::string ReadAtOffset(const std::string& name, int64_t offset, int64_t length);
// Replaces `name` by `bytes` in one atomic step: the bytes go to `tempName`,
// are flushed to disk and renamed over `name`; the folder is flushed too.
// A kill at any moment leaves `name` as before or as after. The new file
// keeps the mode of the one it replaces and, where the process may (as
// root), its owner and group; a new file is owner-only.
void ReplaceFile(const std::string& name, const std::string& tempName, const std::string& bytes);
// Removes a data file; a missing file is no error.
void RemoveFile(const std::string& name);
// Removes `name` only when it is a regular file of no bytes; anything else
// (a link, a FIFO, a file with bytes) is left alone.
void RemoveEmptyFile(const std::string& name);
// The whole records of `recordSize` bytes in data file `name`, 0 when it is
// missing. More than `most` ends the run with the report naming the file
// and its count: records past what the program counts would be lost, or
// left out of their balances, at the first rewrite, so such a file is
// never opened.
int CountRecords(const std::string& name, int recordSize, int most, const std::string& noun);
// The count of whole records of `recordSize` bytes in data file `name` and
// the last of them (empty when there is none), in one open and one read;
// nothing when the file does not exist.
struct LastRecord {
  int64_t count = 0;
  std::string bytes;
};
std::optional<LastRecord> ReadLastRecord(const std::string& name, int recordSize);
// Ends the run unless `name` is missing or a regular file.
void CheckPlainFile(const std::string& name);
// Opens a data file with open(2) `flags` for the caller to keep; -1 with
// errno for a missing file and ordinary failures.
int OpenPlainFile(const std::string& name, int flags);

// Why `name` cannot be opened for writing, as an errno (EROFS, EACCES,
// EPERM), or 0 when nothing forbids it: an existing file is opened for
// writing and closed again, unchanged; for a missing one the folder must
// let a file be made. Anything but a regular file in the way is left for
// the opening itself to report.
int WriteRefusal(const std::string& name);

// A text file that may be reached through links (an installed manual is
// one): its length, or -1 when no regular file is there; its bytes, or
// nothing. Only a regular file is ever read.
int64_t TextFileLength(const std::string& path);
std::optional<std::string> ReadTextFile(const std::string& path);

// A plain name of the current folder: not empty, no "/", no "\", not "." or
// "..", no control characters or NUL.
bool IsPlainFileName(const std::string& name);

// Holds an exclusive lock on the current folder for the whole run, so that
// two copies never rewrite the same files at once; false when another
// process holds it.
bool LockFolder();
