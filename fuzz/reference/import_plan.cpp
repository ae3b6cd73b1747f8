// The statement readers and import plan as they stood before the plain
// rewrite, in a namespace of their own: the reference side of the
// differential fuzz target fuzz_readers_diff.cpp, built for nothing else.
// Planning an import: which lines of a statement the register already
// holds, where the others go, and the whole new register with its balances
// chained. The plan is made in memory in one pass over the register, so
// the import costs one rewrite of the file and little around it: records
// are compared as bytes through tables of their own, with no copy or
// allocation per line beyond the records themselves.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/reference/byte_scan.h"
#include "fuzz/reference/exchange.h"
#include "storage/record_file.h"
#include "storage/register_file.h"

namespace reference {

namespace {

constexpr size_t kRecordSize = kTransactionRecordSize;
constexpr RecordField kDate = kTransactionFields[DateField], kType = kTransactionFields[TypeField],
                      kDescription = kTransactionFields[DescriptionField],
                      kAmount = kTransactionFields[AmountField], kBalance = kTransactionFields[BalanceField];
constexpr size_t kDateWidth = static_cast<size_t>(kDate.width),
                 kDescriptionAt = static_cast<size_t>(kDescription.offset),
                 kBalanceAt = static_cast<size_t>(kBalance.offset);

// A text field cut or blank-padded to its width.
void StoreText(char* record, RecordField field, const std::string& text) {
  const size_t width = static_cast<size_t>(field.width);
  const size_t kept = std::min(text.size(), width);
  std::memcpy(record + field.offset, text.data(), kept);
  std::memset(record + field.offset + kept, ' ', width - kept);
}

// The 64 bytes of a statement line's record; its balance is chained later.
void StoreLine(char* record, const StatementLine& line) {
  WriteStoredDate(record + kDate.offset, line.year, line.month, line.day);
  StoreText(record, kType, line.type);
  StoreText(record, kDescription, line.description);
  StoreMoneyIn(record, kAmount, line.amount);
  StoreMoneyIn(record, kBalance, 0);
}

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
  return hash ^ (hash >> 29);
}

// What makes two transactions the same for the import: date, description
// and amount as stored, that is bytes 0..7 and 12..55 of a record.
uint64_t TransactionHash(const char* record) {
  uint64_t hash = Mix(0, byte_scan::Load(record));
  for (size_t at = kDescriptionAt; at + 8 <= kBalanceAt; at += 8) hash = Mix(hash, byte_scan::Load(record + at));
  uint32_t tail;
  std::memcpy(&tail, record + kBalanceAt - 4, sizeof tail);
  return Mix(hash, tail);
}

bool SameTransaction(const char* a, const char* b) {
  return std::memcmp(a, b, kDateWidth) == 0 &&
         std::memcmp(a + kDescriptionAt, b + kDescriptionAt, kBalanceAt - kDescriptionAt) == 0;
}

// A bank id's hash, eight bytes at a time; the last one to eight bytes
// are read in words that stay inside the text (its length is hashed too).
uint64_t TextHash(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t hash = Mix(0, n);
  size_t at = 0;
  for (; at + 8 < n; at += 8) hash = Mix(hash, byte_scan::Load(p + at));
  uint64_t last = 0;
  if (n >= 8) {
    last = byte_scan::Load(p + n - 8);
  } else if (n >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    last = low | uint64_t{high} << 32;
  } else if (n > 0) {
    last = static_cast<unsigned char>(p[0]) | uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
           uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
  }
  // Every byte reaches the low bits, which pick a table slot.
  hash = Mix(hash, last);
  hash = (hash ^ (hash >> 32)) * 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 32);
}

// A hash table of numbers 1..n standing for things told apart by the
// caller: open addressing at most half full, so it never fills and a probe
// is short. Each slot keeps the high half of its number's hash beside it,
// so that the caller compares only what hashes alike.
class NumberTable {
 public:
  explicit NumberTable(size_t entries) { slots_.assign(SizeFor(entries), 0); }
  // The number that `same` takes for the one sought, or 0 with `where` the
  // empty slot where it belongs.
  template <class Same>
  uint32_t Find(uint64_t hash, Same same, size_t& where) const {
    const size_t mask = slots_.size() - 1;
    const uint64_t tag = hash >> 32 << 32;
    for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
      const uint64_t slot = slots_[at];
      if (slot == 0) {
        where = at;
        return 0;
      }
      if ((slot & kTagBits) == tag && same(static_cast<uint32_t>(slot))) return static_cast<uint32_t>(slot);
    }
  }
  // Puts `number`, of that hash, in the empty slot Find gave.
  void Put(size_t where, uint64_t hash, uint32_t number) { slots_[where] = (hash & kTagBits) | number; }
  // Room for the numbers 1..hashes.size(), all different, put in again
  // by their hashes once the table would be more than half full.
  void Grow(const std::vector<uint64_t>& hashes) {
    if (hashes.size() * 2 <= slots_.size()) return;
    slots_.assign(SizeFor(hashes.size()), 0);
    for (size_t n = 1; n <= hashes.size(); ++n) {
      size_t where = 0;
      Find(hashes[n - 1], [](uint32_t) { return false; }, where);
      Put(where, hashes[n - 1], static_cast<uint32_t>(n));
    }
  }

 private:
  static constexpr uint64_t kTagBits = ~uint64_t{0} << 32;
  static size_t SizeFor(size_t entries) {
    size_t size = 16;
    while (size < entries * 2) size *= 2;
    return size;
  }
  std::vector<uint64_t> slots_;
};

// Each slot of the new register: an old record (its number) or a new one
// (its index, marked by the high bit).
constexpr size_t kFresh = size_t{1} << 63;

// The slots as the add dialog would fill them one new record after the
// other, in a register that is not in date order: each goes before the
// first record of a later date. That first record is always one later than
// every record before it, so only those "steps" are searched, kept by key;
// a new record that is later than all before it becomes a step itself.
std::vector<size_t> PlaceUnsorted(const std::vector<uint64_t>& oldKeys, const std::vector<uint64_t>& freshKeys) {
  const size_t count = oldKeys.size(), total = count + freshKeys.size();
  // The slots as a list: next[s] follows s; slot s < count is old record s
  // (0 the start record), slot count + i the new record i.
  std::vector<size_t> next(total + 1, total), previous(total + 1, 0);
  const size_t end = total;  // the list's end, linked before the first
  auto linkBefore = [&](size_t slot, size_t before) {
    size_t after = previous[before];
    next[after] = slot, previous[slot] = after;
    next[slot] = before, previous[before] = slot;
  };
  next[end] = previous[end] = end;
  std::map<uint64_t, size_t> steps;
  uint64_t highest = 0;
  for (size_t n = 1; n < count; ++n) {
    linkBefore(n, end);
    if (n == 1 || oldKeys[n] > highest) steps.emplace(oldKeys[n], n), highest = oldKeys[n];
  }
  for (size_t i = 0; i < freshKeys.size(); ++i) {
    const uint64_t key = freshKeys[i];
    auto later = steps.upper_bound(key);
    linkBefore(count + i, later == steps.end() ? end : later->second);
    if (later == steps.begin() || std::prev(later)->first < key) steps.emplace_hint(later, key, count + i);
  }
  std::vector<size_t> slots;
  slots.reserve(total);
  slots.push_back(0);
  for (size_t s = next[end]; s != end; s = next[s]) slots.push_back(s < count ? s : (s - count) | kFresh);
  return slots;
}

}  // namespace

struct ImportPlanner::State {
  const std::string& registerBytes;
  const char* const records;
  const size_t count;  // the register's whole records, the start record first
  const bool listing;
  ImportPlan plan;
  size_t index = 0;  // of the next line
  // The register's transactions by what they are: each distinct one by
  // the number of its first record, with how many of it are left to take.
  NumberTable held;
  std::vector<int> left;
  // The bank ids seen so far, one after the other, with their hashes.
  NumberTable ids{0};
  std::string idText;
  std::vector<size_t> idEnds;
  std::vector<uint64_t> idHashes;
  // The file lines of the new records, in statement order.
  std::vector<int> freshLines;
  uint64_t startKey;  // the date key of the start record
  // Each slot of the new register when the new records had to be placed
  // among the old ones; empty while they follow them.
  std::vector<size_t> slots;
  bool freshInOrder = true;
  uint64_t lastKey = 0;

  State(const std::string& bytes, bool keepDecisions)
      : registerBytes(bytes),
        records(bytes.data()),
        count(bytes.size() / kRecordSize),
        listing(keepDecisions),
        held(count),
        left(count, 0),
        startKey(count > 0 ? PackedDateKey(records) : 0) {}

  const char* Record(size_t n) const { return records + n * kRecordSize; }
  std::string_view Id(size_t n) const {
    size_t begin = n == 1 ? 0 : idEnds[n - 2];
    return std::string_view(idText).substr(begin, idEnds[n - 1] - begin);
  }
  bool Refuse(int line, std::string message) {
    plan.error = ExchangeError{"", line, std::move(message)};
    plan.registerBytes.clear();
    return false;
  }
  // A line refused: nothing is added.
  bool RefuseLine(int line, std::string message) {
    plan.added = 0;
    return Refuse(line, std::move(message));
  }
  // True when a line with this bank id came before; notes it if not.
  bool SeenBefore(const std::string& id) {
    if (idHashes.empty()) {
      // Room for as many ids as a register takes lines, made once.
      idText.reserve(16 * kMaxRecords);
      idEnds.reserve(kMaxRecords);
      idHashes.reserve(kMaxRecords);
      ids = NumberTable(kMaxRecords);
    }
    const uint64_t hash = TextHash(id);
    size_t where = 0;
    if (ids.Find(hash, [&](uint32_t n) { return Id(n) == id; }, where) != 0) return true;
    idText += id;
    idEnds.push_back(idText.size());
    idHashes.push_back(hash);
    ids.Put(where, hash, static_cast<uint32_t>(idHashes.size()));
    ids.Grow(idHashes);
    return false;
  }
  void Place();
  bool ChainBalances();
};

ImportPlanner::ImportPlanner(const std::string& registerBytes, bool listing)
    : state_(std::make_unique<State>(registerBytes, listing)) {
  State& s = *state_;
  if (s.count == 0) {
    s.Refuse(0, "the register has no start record yet; open it in the program first");
    return;
  }
  for (size_t n = 1; n < s.count; ++n) {
    const char* record = s.Record(n);
    const uint64_t hash = TransactionHash(record);
    size_t where = 0;
    uint32_t first = s.held.Find(hash, [&](uint32_t m) { return SameTransaction(s.Record(m), record); }, where);
    if (first == 0) s.held.Put(where, hash, first = static_cast<uint32_t>(n));
    ++s.left[first];
  }
  // The new file: the register as it is, then the new records in statement
  // order, each built once in place, with room for as many as it can take.
  const size_t most = std::max(s.count, static_cast<size_t>(kMaxRecords)) + 1;
  s.plan.registerBytes.reserve(most * kRecordSize);
  s.plan.registerBytes.append(registerBytes, 0, s.count * kRecordSize);
  s.freshLines.reserve(most - s.count);
}

ImportPlanner::~ImportPlanner() = default;

bool ImportPlanner::Add(const StatementLine& line) {
  State& s = *state_;
  if (s.plan.error) return false;
  const size_t index = s.index++;
  std::string& out = s.plan.registerBytes;
  const size_t at = out.size();
  out.resize(at + kRecordSize);
  char* record = out.data() + at;
  StoreLine(record, line);
  const uint64_t key = PackedDateKey(record);
  if (key < s.startKey)
    return s.RefuseLine(line.line, "the date " + std::string(record, kDateWidth) + " is before the register's start " +
                                   s.registerBytes.substr(0, kDateWidth));
  // A bank's id seen before in this file is one transaction listed twice;
  // any other line takes one equal record of the register, if one is left.
  bool duplicate = !line.id.empty() && s.SeenBefore(line.id);
  if (!duplicate && s.count > 1) {
    size_t where = 0;
    uint32_t found =
        s.held.Find(TransactionHash(record), [&](uint32_t m) { return SameTransaction(s.Record(m), record); }, where);
    if (found != 0 && s.left[found] > 0) {
      --s.left[found];
      duplicate = true;
    }
  }
  if (s.listing) s.plan.decisions.push_back(ImportDecision{line.line, index, !duplicate});
  if (duplicate) {
    out.resize(at);
    ++s.plan.skipped;
    return true;
  }
  if (s.count + s.freshLines.size() + 1 > static_cast<size_t>(kMaxRecords))
    return s.RefuseLine(line.line, "the register would pass " + std::to_string(kMaxRecords) + " records");
  s.freshInOrder = s.freshInOrder && key >= s.lastKey;
  s.lastKey = key;
  s.freshLines.push_back(line.line);
  ++s.plan.added;
  return true;
}

ImportPlan ImportPlanner::Finish() {
  State& s = *state_;
  if (!s.plan.error && s.plan.added > 0) {
    s.Place();
    s.ChainBalances();
  }
  return std::move(s.plan);
}

// Where each new record goes, as the add dialog would put them one after
// the other: before the first record of a later date. In a register in date
// order that is a merge of the new records (taken in date order, equal
// dates in statement order) into the old ones, and when they all come
// after its last record, as the next statement of an account does, they
// are in their places already.
void ImportPlanner::State::Place() {
  std::string& out = plan.registerBytes;
  const size_t added = freshLines.size();
  const char* fresh = out.data() + count * kRecordSize;
  bool sorted = true;
  for (size_t n = 2; n < count && sorted; ++n) sorted = PackedDateKey(Record(n - 1)) <= PackedDateKey(Record(n));
  if (sorted && freshInOrder && (count == 1 || PackedDateKey(Record(count - 1)) <= PackedDateKey(fresh))) return;
  std::vector<uint64_t> oldKeys(count), freshKeys(added);
  for (size_t n = 1; n < count; ++n) oldKeys[n] = PackedDateKey(Record(n));
  for (size_t i = 0; i < added; ++i) freshKeys[i] = PackedDateKey(fresh + i * kRecordSize);
  slots.clear();
  if (sorted) {
    std::vector<size_t> order(added);
    for (size_t i = 0; i < added; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return freshKeys[a] < freshKeys[b]; });
    slots.reserve(count + added);
    slots.push_back(0);
    size_t n = 1, k = 0;
    while (n < count || k < added) {
      bool takeOld = k == added || (n < count && oldKeys[n] <= freshKeys[order[k]]);
      slots.push_back(takeOld ? n++ : (order[k++] | kFresh));
    }
  } else {
    slots = PlaceUnsorted(oldKeys, freshKeys);
  }
  std::string placed(out.size(), '\0');
  for (size_t at = 0; at < slots.size(); ++at) {
    const size_t from = slots[at] & ~kFresh;
    std::memcpy(placed.data() + at * kRecordSize, slots[at] & kFresh ? fresh + from * kRecordSize : Record(from),
                kRecordSize);
  }
  out.swap(placed);
}

// The balances, chained from the first new record on; a balance that
// leaves the 64-bit range refuses the import at the new record last before.
bool ImportPlanner::State::ChainBalances() {
  std::string& out = plan.registerBytes;
  // The index among the new records of the one in slot s, if it is one.
  auto freshAt = [&](size_t s) -> std::optional<size_t> {
    if (slots.empty()) return s >= count ? std::optional<size_t>(s - count) : std::nullopt;
    return slots[s] & kFresh ? std::optional<size_t>(slots[s] & ~kFresh) : std::nullopt;
  };
  size_t s = 1;
  while (!freshAt(s)) ++s;
  size_t last = 0;
  for (const size_t total = out.size() / kRecordSize; s < total; ++s) {
    char* to = out.data() + s * kRecordSize;
    if (std::optional<size_t> i = freshAt(s)) last = *i;
    int64_t balance;
    if (__builtin_add_overflow(MoneyIn(to - kRecordSize, kBalance), MoneyIn(to, kAmount), &balance))
      return Refuse(freshLines[last], "the running balance would not fit");
    StoreMoneyIn(to, kBalance, balance);
  }
  return true;
}

ImportPlan PlanImport(const std::string& registerBytes, const std::vector<StatementLine>& lines) {
  ImportPlanner planner(registerBytes, true);
  for (const StatementLine& line : lines)
    if (!planner.Add(line)) break;
  return planner.Finish();
}

}  // namespace reference
