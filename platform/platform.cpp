// The platform of the run.
#include "platform/platform.h"

#include <cstdlib>

namespace {
Platform* g_platform = nullptr;
}

// The platform set by the program entry; a run without one is a programming
// error that must not go on silently.
Platform& ThePlatform() {
  if (g_platform == nullptr) std::abort();
  return *g_platform;
}

// Sets the platform of this run.
void SetPlatform(Platform* platform) { g_platform = platform; }
