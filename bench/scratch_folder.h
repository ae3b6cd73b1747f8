// A scratch working folder for a whole benchmark run, removed at the end.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

class ScratchFolder {
 public:
  // Makes the folder (named after `program`) and works in it.
  explicit ScratchFolder(const std::string& program) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (program + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr || ::chdir(buffer.data()) != 0) {
      std::perror((program + ": scratch folder").c_str());
      std::exit(1);
    }
    path_ = buffer.data();
  }
  // Leaves the folder and removes it with everything in it.
  ~ScratchFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

// The main of a benchmark program whose benchmarks work in a scratch folder
// of their own.
inline int RunBenchmarksInScratchFolder(const std::string& program, int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchFolder folder(program);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
