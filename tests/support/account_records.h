// Account records written byte by byte for tests, independent of the code
// under test: what an index file holds, one 200-byte record a card.
#pragma once

#include <string>
#include <vector>

// A 200-byte account record: the Type Card, the register name, and the nine
// other fields (Issuing Bank ... Comment, in record order) from `others` or
// blank, each blank-padded or cut to its width.
std::string AccountRecordBytes(const std::string& typeCard, const std::string& registerName,
                               const std::vector<std::string>& others = {});
