// Write faults for tests: a disk that fails or stops a write when a test
// asks it to. The program itself has no such hook; the test programs stand
// in front of the system's pwrite instead, as a failing disk would.
#pragma once

#include <functional>
#include <string>

// Until reset with nullptr, `hook` is called before every pwrite of the
// test program with the written file's name (a bare name for a file of the
// current folder, the whole path otherwise); a non-zero result fails that
// write with it as errno.
void SetWriteFailureHook(std::function<int(const std::string&)> hook);
