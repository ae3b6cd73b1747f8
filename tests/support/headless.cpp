// The headless test fixture.
#include "support/headless.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Unicode code points of code page 437, codes 0..255.
const char16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020,
    0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B,
    0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036,
    0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041,
    0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C,
    0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062,
    0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1,
    0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1,
    0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0};

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::string Cp437ToUtf8(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) AppendUtf8(out, c == 0 ? U' ' : kCp437[c]);
  return out;
}

void Headless::SetUp() {
  char cwd[4096];
  oldCwd_ = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  std::string pattern = (fs::temp_directory_path() / "pennyrol-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  ASSERT_NE(::mkdtemp(buffer.data()), nullptr);
  folder_ = buffer.data();
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  SetPlatform(&platform);
  InitConsole();
}

void Headless::TearDown() {
  SetPlatform(nullptr);
  if (::chdir(oldCwd_.c_str()) != 0) return;
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

int Headless::Run(const std::function<void()>& procedure) {
  try {
    procedure();
  } catch (const ScriptEnded&) {
    return -1;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return -2;
}

std::string Headless::RowText(int row) const { return TextAt(row, 1, 80); }

std::string Headless::TextAt(int row, int col, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(CellChar(row, col + i));
  return text;
}

int Headless::FgAt(int row, int col) const { return CellAttr(row, col) & 15; }
int Headless::BgAt(int row, int col) const { return (CellAttr(row, col) >> 4) & 7; }
bool Headless::BlinkAt(int row, int col) const { return (CellAttr(row, col) & 0x80) != 0; }

std::string Headless::Dump() const {
  std::ostringstream out;
  for (int row = 1; row <= kScreenRows; ++row) out << Cp437ToUtf8(RowText(row)) << "\n";
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", CellAttr(row, col));
      out << hex;
    }
    out << "\n";
  }
  return out.str();
}

std::vector<std::string> Headless::SoundNames() const {
  std::vector<std::string> names;
  for (const auto& sound : platform.sounds) {
    if (sound == std::vector<Tone>{{400, 0.2}}) names.push_back("click");
    else if (sound == std::vector<Tone>{{150, 1}, {32000, 2}, {110, 4}}) names.push_back("alarm");
    else if (sound == std::vector<Tone>{{4000, 0.01}}) names.push_back("tick");
    else names.push_back("tones");
  }
  return names;
}

std::vector<std::string> Headless::SoundsWithoutTicks() const {
  std::vector<std::string> names = SoundNames();
  names.erase(std::remove(names.begin(), names.end(), "tick"), names.end());
  return names;
}

void Headless::Keys(std::initializer_list<int> keys) {
  for (int k : keys) {
    if (k >= 1000) platform.PressExtended(k - 1000);
    else platform.PressChar(static_cast<char>(k));
  }
}

void Headless::WriteFileBytes(const std::string& name, const std::string& bytes) const {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Headless::ReadFileBytes(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool Headless::Exists(const std::string& name) const { return fs::exists(name); }

std::vector<std::string> Headless::FolderListing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
