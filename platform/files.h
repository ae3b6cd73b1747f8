// The file layer: whole-file reads, fixed-offset record writes, the
// crash-safe replace that every rewrite goes through and the folder lock.
// Every failure is thrown as a FatalFailure with the file's name; nothing
// here returns an error. Files are created readable and writable by the
// owner only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// True when `name` names an existing file.
bool FileExists(const std::string& name);
// Length in bytes; -1 when the file does not exist.
int64_t FileLength(const std::string& name);
// The whole file, or nothing when it does not exist.
std::optional<std::string> ReadWholeFile(const std::string& name);
// Creates an empty file when none exists (owner-only).
void CreateIfMissing(const std::string& name);
// Writes `bytes` at `offset` (extending the file) and flushes them to disk.
void WriteAtOffset(const std::string& name, int64_t offset, const std::string& bytes);
// Reads up to `length` bytes at `offset`; fewer at the end of the file.
std::string ReadAtOffset(const std::string& name, int64_t offset, int64_t length);
// Replaces `name` by `bytes` in one atomic step: the bytes go to `tempName`,
// are flushed to disk and renamed over `name`; the folder is flushed too.
// A kill at any moment leaves `name` as before or as after.
void ReplaceFile(const std::string& name, const std::string& tempName,
                 const std::string& bytes);
// Why `name` cannot be opened for writing, as an errno (EROFS, EACCES,
// EPERM), or 0 when nothing forbids it: an existing file is opened for
// writing and closed again, unchanged; for a missing one the folder must
// let a file be made. Anything else in the way is left for the opening
// itself to report.
int WriteRefusal(const std::string& name);
// Removes a file; a missing file is no error.
void RemoveFile(const std::string& name);

// A plain name of the current folder: not empty, no "/", no "\", not "." or
// "..", no control characters or NUL.
bool IsPlainFileName(const std::string& name);

// Holds an exclusive lock on the current folder for the whole run, so that
// two copies never rewrite the same files at once; false when another
// process holds it.
bool LockFolder();

// Test hook: when set, called before every write with the file's name; a
// non-zero result is taken as the errno of a failed write.
void SetWriteFailureHook(std::function<int(const std::string&)> hook);
