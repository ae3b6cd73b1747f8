// Shared pieces of the report tests: account records made from the fields
// the reports read, and the figures as lines a test compares whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reports/card_figures.h"
#include "base/text.h"
#include "storage/index_file.h"
#include "storage/register_file.h"

// An account record with the fields the reports read.
inline AccountRecord Account(const std::string& typeCard, const std::string& number, const std::string& limit,
                             const std::string& registerName) {
  AccountRecord record;
  record.SetField(TypeCardField, typeCard);
  record.SetField(AccountNumberField, number);
  record.SetField(CreditLimitField, limit);
  record.SetField(RegisterNameField, registerName);
  return record;
}

// The records of a register's bytes.
inline std::vector<TransactionRecord> Records(const std::string& bytes) {
  std::vector<TransactionRecord> records;
  for (size_t at = 0; at + kTransactionRecordSize <= bytes.size(); at += kTransactionRecordSize)
    records.push_back(TransactionRecord::Decode(bytes.substr(at, kTransactionRecordSize)));
  return records;
}

// "3 STORE 4444 read -550000 02-01-24 2 limit 500000 available -50000 used 110":
// a card's line of the overview, every figure in hundredths.
inline std::string Shown(const CardFigures& card) {
  std::string line = std::to_string(card.index_record) + " " + card.type_card + " " + card.last_four + " ";
  switch (card.state) {
    case CardFigures::Register::Read:
      line += "read " + std::to_string(card.balance) + " " + card.last_date + " " +
              std::to_string(card.record_count);
      break;
    case CardFigures::Register::Missing: line += "missing"; break;
    case CardFigures::Register::Damaged: line += "damaged (" + card.damage + ")"; break;
  }
  line += " limit " + (card.limit ? std::to_string(*card.limit) : std::string("none"));
  if (card.available) line += " available " + std::to_string(*card.available);
  if (card.used_percent) line += " used " + std::to_string(*card.used_percent);
  return line;
}

// Each card's line, then "total BALANCE limit LIMIT available AVAILABLE".
inline std::vector<std::string> Shown(const CardsOverview& overview) {
  std::vector<std::string> lines;
  for (const CardFigures& card : overview.cards) lines.push_back(Shown(card));
  lines.push_back("total " + std::to_string(overview.total_balance) + " limit " +
                  std::to_string(overview.total_limit) + " available " +
                  std::to_string(overview.total_available));
  return lines;
}

// "2024-03 charges 310 credits 0 net -310 end 1348 types PURC 0 PAYM 0 ...":
// a month's figures, the type totals in the type table's order.
inline std::vector<std::string> Shown(const std::vector<MonthFigures>& months) {
  std::vector<std::string> lines;
  for (const MonthFigures& month : months) {
    std::string line = std::to_string(month.year) + "-" + (month.month < 10 ? "0" : "") +
                       std::to_string(month.month) + " charges " + std::to_string(month.charges) +
                       " credits " + std::to_string(month.credits) + " net " + std::to_string(month.net) +
                       " end " + std::to_string(month.end_balance) + " types";
    for (size_t t = 0; t < TransactionTypeTable.size(); ++t) {
      line += ' ';
      line += TrimRight(TransactionTypeTable[t].code);
      line += ' ';
      line += std::to_string(month.by_type[t]);
    }
    lines.push_back(line);
  }
  return lines;
}
