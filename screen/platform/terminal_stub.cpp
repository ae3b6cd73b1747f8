// Placeholder until the terminal backend lands.
#include <cstdlib>
#include <cstdio>

#include "screen/platform/terminal_platform.h"

std::unique_ptr<Platform> MakeTerminalPlatform() {
  std::fprintf(stderr, "no terminal backend yet\n");
  std::exit(1);
}
