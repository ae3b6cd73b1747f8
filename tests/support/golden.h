// Golden files kept beside the tests: the expected screen dumps, read back
// as they were checked in.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The golden file `path` (under the source folder's tests/). With
// PENNYROL_UPDATE_GOLDEN=1 it is first written afresh from `shown`, for a
// reviewer to read in the diff.
inline std::string Golden(const std::string& path, const std::string& shown) {
  std::string file = std::string(PENNYROL_SOURCE_DIR) + "/tests/" + path;
  if (std::getenv("PENNYROL_UPDATE_GOLDEN")) std::ofstream(file, std::ios::binary) << shown;
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
