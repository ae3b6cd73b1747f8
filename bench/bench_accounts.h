// The accounts the benchmarks put in their indexes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/settings.h"
#include "files/files.h"
#include "storage/index_file.h"

// Account k: Type Card "CARD kkkk", naming its own register 1kkkkkkk.Dat.
inline std::string BenchAccount(int k) {
  char typeCard[24], registerName[16];
  std::snprintf(typeCard, sizeof typeCard, "CARD %04d", k);
  std::snprintf(registerName, sizeof registerName, "1%07d", k);
  AccountRecord record;
  record.SetField(TypeCardField, typeCard);
  record.SetField(IssuingBankField, "TrustMe Bank");
  record.SetField(CardHolderField, "A. N. Holder");
  record.SetField(AccountNumberField, "4000 1234 5678 9010");
  record.SetField(RegisterNameField, registerName);
  return record.bytes;
}

// An index of accounts 1 .. count in the current folder, each register
// holding `registerBytes`; the names of the registers.
inline std::vector<std::string> WriteBenchAccounts(int count, const std::string& registerBytes) {
  std::string index;
  std::vector<std::string> registers;
  for (int k = 1; k <= count; ++k) {
    index += BenchAccount(k);
    char name[16];
    std::snprintf(name, sizeof name, "1%07d.Dat", k);
    registers.push_back(name);
    ReplaceFile(name, "Temp.Dat", registerBytes);
  }
  ReplaceFile(IndexFileName, "Temp.Dex", index);
  return registers;
}
