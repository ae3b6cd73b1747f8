// Planning an import: which lines of a statement the register already
// holds, where the others go, and the whole new register with its balances
// chained. The register's records are kept as their bytes; only the
// balances from the first new record on are written anew.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "exchange/exchange.h"
#include "storage/record_file.h"
#include "storage/register_file.h"

namespace {

constexpr size_t kRecordSize = kTransactionRecordSize;
constexpr RecordField kDate = kTransactionFields[DateField],
                      kDescription = kTransactionFields[DescriptionField],
                      kAmount = kTransactionFields[AmountField], kBalance = kTransactionFields[BalanceField];

// What makes two transactions the same for the import: date, description
// and amount as stored.
std::string SameKey(const std::string& record) {
  return record.substr(static_cast<size_t>(kDate.offset), static_cast<size_t>(kDate.width)) +
         record.substr(static_cast<size_t>(kDescription.offset),
                       static_cast<size_t>(kBalance.offset - kDescription.offset));
}

// The record of a statement line, its balance to be chained.
std::string RecordOf(const StatementLine& line) {
  TransactionRecord record;
  record.date = StoredDateOf(line.year, line.month, line.day);
  record.type = line.type.substr(0, 4);
  record.type.resize(4, ' ');
  record.description = line.description.substr(0, 36);
  record.description.resize(36, ' ');
  record.amount = line.amount;
  return record.Encode();
}

// One record of the new register: its bytes and, for a new one, the file
// line it comes from.
struct Slot {
  std::string bytes;
  uint64_t key = 0;   // its date, as PackedDateKey orders them
  int freshLine = 0;  // 0 for a record the register held
};

}  // namespace

ImportPlan PlanImport(const std::string& registerBytes, const std::vector<StatementLine>& lines) {
  ImportPlan plan;
  auto refuse = [&](int line, std::string message) {
    plan.registerBytes.clear();
    plan.added = 0;
    plan.error = ExchangeError{"", line, std::move(message)};
    return plan;
  };
  const size_t count = registerBytes.size() / kRecordSize;
  if (count == 0) return refuse(0, "the register has no start record yet; open it in the program first");
  std::vector<Slot> slots;
  std::unordered_map<std::string, int> held;  // each transaction of the register, with how many are left
  for (size_t n = 0; n < count; ++n) {
    Slot slot{registerBytes.substr(n * kRecordSize, kRecordSize)};
    slot.key = PackedDateKey(slot.bytes.data());
    if (n > 0) ++held[SameKey(slot.bytes)];
    slots.push_back(std::move(slot));
  }
  const std::string start = slots.front().bytes.substr(0, static_cast<size_t>(kDate.width));

  // A bank's id seen before in this file is one transaction listed twice;
  // any other line takes one equal record of the register, if one is left.
  std::unordered_set<std::string> ids;
  size_t firstFresh = slots.size();  // the first slot of a new record
  for (size_t index = 0; index < lines.size(); ++index) {
    const StatementLine& line = lines[index];
    Slot fresh{RecordOf(line)};
    fresh.key = PackedDateKey(fresh.bytes.data());
    fresh.freshLine = line.line;
    if (fresh.key < slots.front().key)
      return refuse(line.line, "the date " + fresh.bytes.substr(0, static_cast<size_t>(kDate.width)) +
                                   " is before the register's start " + start);
    bool duplicate = !line.id.empty() && !ids.insert(line.id).second;
    if (!duplicate) {
      auto found = held.find(SameKey(fresh.bytes));
      if (found != held.end() && found->second > 0) {
        --found->second;
        duplicate = true;
      }
    }
    plan.decisions.push_back(ImportDecision{line.line, index, !duplicate});
    if (duplicate) {
      ++plan.skipped;
      continue;
    }
    if (slots.size() + 1 > static_cast<size_t>(kMaxRecords))
      return refuse(line.line, "the register would pass " + std::to_string(kMaxRecords) + " records");
    // As the add dialog places it: before the first record of a later date.
    const auto later =
        std::find_if(slots.begin() + 1, slots.end(), [&](const Slot& slot) { return slot.key > fresh.key; });
    firstFresh = std::min(firstFresh, static_cast<size_t>(later - slots.begin()));
    slots.insert(later, std::move(fresh));
    ++plan.added;
  }

  // The balances, chained from the first new record on; a balance that
  // leaves the 64-bit range refuses the import at the new record last before.
  int lastFresh = 0;
  for (size_t s = firstFresh; s < slots.size(); ++s) {
    char* record = slots[s].bytes.data();
    if (slots[s].freshLine > 0) lastFresh = slots[s].freshLine;
    int64_t balance;
    if (__builtin_add_overflow(MoneyIn(slots[s - 1].bytes.data(), kBalance), MoneyIn(record, kAmount),
                               &balance))
      return refuse(lastFresh, "the running balance would not fit");
    StoreMoneyIn(record, kBalance, balance);
  }
  plan.registerBytes.reserve(slots.size() * kRecordSize);
  for (const Slot& slot : slots) plan.registerBytes += slot.bytes;
  return plan;
}
