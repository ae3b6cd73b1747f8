// The real terminal backend (ncursesw in a UTF-8 locale).
#pragma once

#include <memory>

#include "screen/platform/platform.h"

// Takes over the terminal; the terminal is given back by Exit, a fatal
// error, and SIGINT, SIGTERM and SIGHUP.
std::unique_ptr<Platform> MakeTerminalPlatform();
