// The accounts the benchmarks put in their indexes.
#pragma once

#include <cstdio>
#include <string>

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
