// The common harness of the fuzz targets: a private working folder inside a
// sandbox folder on a memory file system, the in-memory platform, a fresh
// program state for every input, and the checks that hold after any run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/memory_platform.h"
#include "platform/platform.h"
#include "screen/screen.h"
#include "session/session.h"

namespace fuzz {

// Prepares the sandbox, the working folder and the platform once per
// process; later calls do nothing.
void Setup();
MemoryPlatform& Platform();

// Empties the working folder, clears the platform and resets the program's
// shared state, so that every run starts like a new start of the program.
void FreshRun();
// The toolkit and the session of the run started last.
Toolkit& Tk();
Session& S();

// Writes a file of the working folder.
void WriteFile(const std::string& name, const std::string& bytes);

// Runs `procedure` until the key script is used up or the program ends.
// A fatal error report is written to stderr the first time its wording is
// seen, so a fuzzing session lists every kind of fatal end it reached.
void Drive(const std::function<void()>& procedure);

// One input of a reader-only target: `bytes` laid down as the file `name`
// of the working folder (whatever else it held is gone), the printer's
// output dropped, then `procedure` run. A fatal error report is a normal
// end; the first report of each kind is listed as by Drive. Much lighter
// than FreshRun: a reader sets up the state it reads into itself.
void ReaderRun(const std::string& name, const std::string& bytes, const std::function<void()>& procedure);
// Makes a reader's result count, so that the compiler keeps the work.
void Keep(size_t value);

// Aborts when anything outside the working folder appeared, went away or
// changed, or a temporary file of a rewrite was left behind after a run
// that ended between operations.
void CheckAfterRun();

// One key of a fuzzed key stream: the bytes 0..31 pick the keys the screens
// act on, 224..255 the extended keys from F1 on, every other byte is that
// character.
Key KeyFromByte(uint8_t byte);
// Presses the keys of a script: "\x1b" style characters, and extended keys
// written as "{Up}", "{F4}" and the like.
void PressScript(const std::string& script);

// A 200-byte account record: Type Card, register name, the other fields
// blank-padded.
std::string AccountBytes(const std::string& typeCard, const std::string& registerName);
// A 64-byte transaction record.
std::string TransactionBytes(const std::string& date, const std::string& type, const std::string& description,
                             int64_t amount, int64_t balance);
// The manual that ships with the program.
const std::string& ShippedManual();

}  // namespace fuzz
