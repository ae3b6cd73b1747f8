// Taking a statement out of a register again: each line takes out one
// record the import would have taken as its duplicate (equal date, stored
// description and amount), and the balances after the first record taken
// out are chained anew. The plan is the whole new register, so the undo
// is one crash-safe rewrite: all of it or nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "exchange/exchange.h"
#include "storage/record_file.h"
#include "storage/register_file.h"

namespace {

constexpr size_t kRecordSize = kTransactionRecordSize;
constexpr RecordField kDate = kTransactionFields[DateField],
                      kDescription = kTransactionFields[DescriptionField],
                      kAmount = kTransactionFields[AmountField], kBalance = kTransactionFields[BalanceField];

// What makes two transactions the same: the stored date, description and
// amount, that is bytes 0..7 and 12..55 of a record.
std::string SameKey(const char* record) {
  std::string key(record + kDate.offset, static_cast<size_t>(kDate.width));
  key.append(record + kDescription.offset, static_cast<size_t>(kBalance.offset - kDescription.offset));
  return key;
}

// The key of a statement line as the import would store it.
std::string LineKey(const StatementLine& line) {
  char record[kRecordSize];
  std::memset(record, ' ', sizeof record);
  std::memcpy(record + kDate.offset, StoredDateOf(line.year, line.month, line.day).data(),
              static_cast<size_t>(kDate.width));
  std::memcpy(record + kDescription.offset, line.description.data(),
              std::min(line.description.size(), static_cast<size_t>(kDescription.width)));
  StoreMoneyIn(record, kAmount, line.amount);
  return SameKey(record);
}

}  // namespace

UndoPlan PlanUndo(const std::string& registerBytes, const std::vector<StatementLine>& lines) {
  UndoPlan plan;
  const size_t count = registerBytes.size() / kRecordSize;
  if (count == 0) {
    plan.error = ExchangeError{"", 0, "the register has no start record yet; open it in the program first"};
    return plan;
  }
  // The records each key stands for, the last one first: an undo takes out
  // the latest of equal records, which the import placed last.
  std::unordered_map<std::string, std::vector<size_t>> held;
  for (size_t n = 1; n < count; ++n) held[SameKey(registerBytes.data() + n * kRecordSize)].push_back(n);
  std::vector<bool> removed(count, false);
  // A bank's id seen before in the statement is one transaction listed
  // twice, which the import took once.
  std::unordered_set<std::string> ids;
  for (size_t index = 0; index < lines.size(); ++index) {
    const StatementLine& line = lines[index];
    bool repeated = !line.id.empty() && !ids.insert(line.id).second;
    auto found = repeated ? held.end() : held.find(LineKey(line));
    bool taken = found != held.end() && !found->second.empty();
    if (taken) {
      removed[found->second.back()] = true;
      found->second.pop_back();
      ++plan.removed;
    } else {
      ++plan.missing;
    }
    plan.decisions.push_back(ImportDecision{line.line, index, taken});
  }
  if (plan.removed == 0) return plan;
  std::string& out = plan.registerBytes;
  out.reserve(registerBytes.size());
  size_t first = 0;  // the first record whose balance changes
  for (size_t n = 0; n < count; ++n) {
    if (removed[n]) {
      if (first == 0) first = out.size() / kRecordSize;
      continue;
    }
    out.append(registerBytes, n * kRecordSize, kRecordSize);
  }
  for (size_t n = first; n > 0 && n < out.size() / kRecordSize; ++n) {
    char* record = out.data() + n * kRecordSize;
    int64_t balance;
    if (__builtin_add_overflow(MoneyIn(record - kRecordSize, kBalance), MoneyIn(record, kAmount), &balance)) {
      plan.error = ExchangeError{"", 0, "the running balance would not fit without the records taken out"};
      out.clear();
      return plan;
    }
    StoreMoneyIn(record, kBalance, balance);
  }
  return plan;
}
