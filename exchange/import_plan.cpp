// Planning an import: which lines of a statement the register already
// holds, where the others go, and the whole new register with its balances
// chained. The plan is made in memory in one pass over the register, so
// the import costs one rewrite of the file and little around it.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "exchange/exchange.h"
#include "storage/register_file.h"

namespace {

constexpr size_t kRecordSize = kTransactionRecordSize;
constexpr size_t kDateWidth = 8, kDescriptionAt = 12, kAmountAt = 48, kBalanceAt = 56;

// What makes two transactions the same for the import: date, description
// and amount as stored, that is bytes 0..7 and 12..55 of a record.
struct SameTransaction {
  size_t operator()(const char* record) const {
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < 56; ++i) {
      if (i == kDateWidth) i = kDescriptionAt;
      hash = (hash ^ static_cast<unsigned char>(record[i])) * 1099511628211ull;
    }
    return static_cast<size_t>(hash);
  }
  bool operator()(const char* a, const char* b) const {
    return std::memcmp(a, b, kDateWidth) == 0 && std::memcmp(a + kDescriptionAt, b + kDescriptionAt, 44) == 0;
  }
};

int64_t MoneyAt(const char* record, size_t at) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(record[at + static_cast<size_t>(i)]);
  return static_cast<int64_t>(bits);
}

void StoreMoney(char* record, size_t at, int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) record[at + static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// The register's ordering key of a record's stored date as one number in
// the same order: the century (the key's first two characters, "19" or
// "20", told apart by the first alone), then the seven of year, month and
// day.
uint64_t KeyOf(const char* record) {
  std::string key = DateKey(std::string(record, kDateWidth));
  uint64_t packed = key[0] == '2' ? 1 : 0;
  for (size_t i = 2; i < key.size(); ++i) packed = (packed << 8) | static_cast<unsigned char>(key[i]);
  return packed;
}

}  // namespace

ImportPlan PlanImport(const std::string& registerBytes, const std::vector<StatementLine>& lines) {
  ImportPlan plan;
  const size_t count = registerBytes.size() / kRecordSize;
  if (count == 0) {
    plan.error = ExchangeError{"", 0, "the register has no start record yet; open it in the program first"};
    return plan;
  }
  const char* records = registerBytes.data();
  const uint64_t startKey = KeyOf(records);

  // The register's transactions by what they are, each counted once.
  std::unordered_map<const char*, int, SameTransaction, SameTransaction> held;
  held.reserve(count * 2);
  for (size_t n = 1; n < count; ++n) ++held[records + n * kRecordSize];

  // The new records in statement order, each built once.
  std::string fresh;
  fresh.reserve(lines.size() * kRecordSize);
  std::vector<const StatementLine*> freshLines;
  std::unordered_map<std::string, int> seenIds;
  plan.decisions.reserve(lines.size());
  TransactionRecord record;  // one for every line, its texts' room kept
  for (size_t index = 0; index < lines.size(); ++index) {
    const StatementLine& line = lines[index];
    record.date = StoredDateOf(line.year, line.month, line.day);
    record.type = line.type;
    record.description = line.description;
    record.amount = line.amount;
    std::string bytes = record.Encode();
    if (KeyOf(bytes.data()) < startKey) {
      plan.error = ExchangeError{"", line.line, "the date " + record.date + " is before the register's start " +
                                                    registerBytes.substr(0, kDateWidth)};
      return plan;
    }
    // A bank's id seen before in this file is one transaction listed twice;
    // any other line takes one equal record of the register, if one is left.
    bool duplicate = !line.id.empty() && seenIds[line.id]++ > 0;
    if (!duplicate) {
      auto found = held.find(bytes.data());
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
    if (count + freshLines.size() + 1 > static_cast<size_t>(kMaxRecords)) {
      plan.error = ExchangeError{"", line.line, "the register would pass " + std::to_string(kMaxRecords) + " records"};
      return plan;
    }
    fresh += bytes;
    freshLines.push_back(&line);
  }
  plan.added = static_cast<int>(freshLines.size());

  // Where each new record goes, as the add dialog would put them one after
  // the other: before the first record of a later date. In a register in
  // date order that is a merge of the new records (taken in date order,
  // equal dates in statement order) into the old ones.
  std::vector<uint64_t> oldKeys(count), freshKeys(freshLines.size());
  for (size_t n = 1; n < count; ++n) oldKeys[n] = KeyOf(records + n * kRecordSize);
  for (size_t i = 0; i < freshKeys.size(); ++i) freshKeys[i] = KeyOf(fresh.data() + i * kRecordSize);
  std::vector<size_t> order(freshLines.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return freshKeys[a] < freshKeys[b]; });
  bool sorted = true;
  for (size_t n = 2; n < count && sorted; ++n) sorted = oldKeys[n - 1] <= oldKeys[n];

  // Each slot of the new register: an old record (its number) or a new one
  // (its index, marked by the high bit).
  constexpr size_t kFresh = size_t{1} << 63;
  std::vector<size_t> slots;
  slots.reserve(count + order.size());
  slots.push_back(0);
  if (sorted) {
    size_t n = 1, k = 0;
    while (n < count || k < order.size()) {
      bool takeOld = k == order.size() || (n < count && oldKeys[n] <= freshKeys[order[k]]);
      slots.push_back(takeOld ? n++ : (order[k++] | kFresh));
    }
  } else {
    for (size_t n = 1; n < count; ++n) slots.push_back(n);
    for (size_t i = 0; i < freshLines.size(); ++i) {
      size_t at = 1;
      while (at < slots.size()) {
        uint64_t key = slots[at] & kFresh ? freshKeys[slots[at] & ~kFresh] : oldKeys[slots[at]];
        if (key > freshKeys[i]) break;
        ++at;
      }
      slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(at), i | kFresh);
    }
  }

  // The new file, balances chained from the first new record on.
  std::string& out = plan.registerBytes;
  out.resize(slots.size() * kRecordSize);
  int lastFreshLine = 0;
  bool chaining = false;
  for (size_t s = 0; s < slots.size(); ++s) {
    bool isFresh = (slots[s] & kFresh) != 0;
    const char* from = isFresh ? fresh.data() + (slots[s] & ~kFresh) * kRecordSize : records + slots[s] * kRecordSize;
    char* to = out.data() + s * kRecordSize;
    std::memcpy(to, from, kRecordSize);
    if (isFresh) {
      lastFreshLine = freshLines[slots[s] & ~kFresh]->line;
      chaining = true;
    }
    if (chaining) {
      int64_t balance;
      if (__builtin_add_overflow(MoneyAt(to - kRecordSize, kBalanceAt), MoneyAt(to, kAmountAt), &balance)) {
        plan.error = ExchangeError{"", lastFreshLine, "the running balance would not fit"};
        plan.registerBytes.clear();
        return plan;
      }
      StoreMoney(to, kBalanceAt, balance);
    }
  }
  return plan;
}
