// The program the screen benchmarks drive, made once for the run (a
// benchmark function takes no arguments but its state): the in-memory
// platform, a toolkit over it and a session; and the run itself, in a
// scratch folder.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "bench/scratch_folder.h"
#include "platform/memory_platform.h"
#include "screen/screen.h"
#include "session/session.h"

struct BenchProgram {
  MemoryPlatform platform;
  Toolkit tk{platform};
  Session s;
};

inline BenchProgram& Program() {
  static BenchProgram program;
  return program;
}

// Runs the benchmarks of the command line in a scratch folder named after
// `program`, on a cleared console.
inline int RunScreenBenchmarks(int argc, char** argv, const std::string& program) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchFolder folder(program);
  Program().tk.InitConsole();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
