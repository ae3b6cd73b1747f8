// The accounts the benchmarks put in their indexes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/settings.h"
#include "files/files.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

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

// A register of `count` records with chained balances, `perMonth` to a
// month (27 at most): purchases, and a payment every tenth record; 999
// records 27 to a month span three years and a month.
inline std::string BenchRegister(int count, int perMonth = 27) {
  TransactionRecord record;
  record.date = "01-01-90";
  record.type = kStartType;
  record.description = kStartDescription;
  record.amount = record.balance = -12550;
  std::string bytes = record.Encode();
  for (int k = 2; k <= count; ++k) {
    int day = k - 2;
    char date[40];
    int month = day / perMonth;
    std::snprintf(date, sizeof date, "%02d-%02d-%02d", month % 12 + 1, day % perMonth + 2,
                  (90 + month / 12) % 100);
    record.date = date;
    record.type = k % 10 == 0 ? "PAYM" : "PURC";
    record.description = k % 10 == 0 ? "PAYMENT - THANK YOU" : "SHOP NUMBER " + std::to_string(k);
    record.amount = k % 10 == 0 ? 25000 : -(1000 + (k * 37) % 9000);
    record.balance += record.amount;
    bytes += record.Encode();
  }
  return bytes;
}
