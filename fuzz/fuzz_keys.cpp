// Fuzz target: arbitrary bytes from a terminal. The first byte chooses
// UTF-8 or ISO 8859-1 and where the input pauses (the reads it arrives in);
// the rest is decoded as the terminal backend decodes it. Every decision
// takes at least one byte and no more than there are, a key is a key the
// program knows, and an unfinished start is decided once no more may come.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/platform.h"
#include "platform/terminal_keys.h"

namespace {

// Stops the run with a message when a rule is broken.
void Require(bool holds, const char* rule) {
  if (!holds) {
    __builtin_printf("broken: %s\n", rule);
    std::abort();
  }
}

// True for the keys the decoder may give: characters, and the extended
// keys F1-F10, Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del.
bool KnownKey(const Key& key) {
  if (!key.extended) return key.code != 0;
  return (key.code >= 59 && key.code <= 68) || key.code == 71 || key.code == 72 || key.code == 73 ||
         key.code == 75 || key.code == 77 || (key.code >= 79 && key.code <= 83);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  bool utf8 = (data[0] & 1) != 0;
  size_t pause = 1 + (data[0] >> 1);  // bytes that arrive before a pause
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t arrived = 0;  // the bytes at the front that have come so far
  while (!bytes.empty()) {
    if (arrived == 0) arrived = pause < bytes.size() ? pause : bytes.size();
    std::string_view now = bytes.substr(0, arrived);
    TerminalInput input = DecodeTerminalInput(now, utf8, false);
    if (input.kind == TerminalInput::kIncomplete) {
      if (arrived < bytes.size()) {
        arrived = arrived + pause < bytes.size() ? arrived + pause : bytes.size();
        continue;
      }
      input = DecodeTerminalInput(now, utf8, true);
      Require(input.kind != TerminalInput::kIncomplete, "decided once no more may come");
    }
    Require(input.length >= 1 && input.length <= now.size(), "takes at least one byte, no more than came");
    if (input.kind == TerminalInput::kKey) Require(KnownKey(input.key), "a key the program knows");
    bytes.remove_prefix(input.length);
    arrived -= input.length;
  }
  return 0;
}
